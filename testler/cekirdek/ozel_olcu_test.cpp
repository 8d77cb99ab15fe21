/*
 * Tests sizes defined by the user: `ozel_olcu` builds one from a key and a JSON record, and
 * `ozel_kayit` turns it back into a record for storage. A refused value raises `GecersizDeger`
 * with a short code as its text, which `kod_of` returns for comparison, while a key or record of
 * the wrong JSON type raises `TurHatasi`. The record is judged in the order name, size, range,
 * definition, and the first fault decides the code. The last test takes sizes through both
 * functions and expects them back unchanged.
 */
#include "cekirdek/ozel_olcu.h"

#include <gtest/gtest.h>

#include <functional>

#include "cekirdek/hatalar.h"

namespace vesikon {
namespace {

// A valid record for the cases to damage. The key is not part of it, because `ozel_olcu` takes the
// key as its own argument.
Json kayit() {
    return {{"ad", "Kulüp kartı"},
            {"genislik_mm", 35},
            {"yukseklik_mm", 45},
            {"bas_mm", {32, 36}},
            {"bas_tanimi", "tepe"}};
}

// The code of the refusal, or "" when the size is built.
std::string kod_of(const Json& kod, const Json& k) {
    try {
        ozel_olcu(kod, k);
        return "";
    } catch (const GecersizDeger& e) {
        return e.what();
    }
}

// A key is `ozel_` in lower case followed by digits and nothing else; a leading space or a final
// line feed is refused, not trimmed. Text of the wrong form gives the code `kod`, whereas a number
// or null as key is a type error.
TEST(OzelOlcu, Anahtar) {
    for (const char* kod : {"ozel_0", "ozel_12"}) EXPECT_EQ(kod_of(kod, kayit()), "") << kod;
    for (const char* kod : {"ozel_", "ozel_1a", "Ozel_1", "ozel_-1", " ozel_1", "ozel_1\n", ""})
        EXPECT_EQ(kod_of(kod, kayit()), "kod") << kod;
    EXPECT_THROW(ozel_olcu(1, kayit()), TurHatasi);
    EXPECT_THROW(ozel_olcu(nullptr, kayit()), TurHatasi);
    EXPECT_THROW(ozel_olcu("ozel_1", Json::array()), TurHatasi);
}

TEST(OzelOlcu, KayitAlanlari) {
    struct Satir {
        const char* ne;
        std::function<void(Json&)> degistir;
        const char* kod;
    };
    const Satir satirlar[] = {
        {"40 code points after stripping",
         [](Json& k) {
             // White space at both ends, U+3000 included, is removed before counting. What remains
             // is 20 + 20 = 40 code points in 20 + 40 = 60 bytes, so a limit counted in bytes
             // would refuse this name.
             std::string ad = "\u3000 " + std::string(20, 'a');
             for (int i = 0; i < 20; ++i) ad += "ş";  // two bytes, one code point
             k["ad"] = ad + " \t";
         },
         ""},
        {"41 code points", [](Json& k) { k["ad"] = std::string(41, 'a'); }, "ad"},
        {"blank name", [](Json& k) { k["ad"] = " \u2003\n"; }, "ad"},
        {"empty name", [](Json& k) { k["ad"] = ""; }, "ad"},
        {"missing name", [](Json& k) { k.erase("ad"); }, "ad"},
        {"name as a number", [](Json& k) { k["ad"] = 5; }, "ad"},
        {"both bounds, integers",
         [](Json& k) {
             // 10 and 200 are themselves allowed; the two cases below step just outside them.
             k["genislik_mm"] = 10;
             k["yukseklik_mm"] = 200;
         },
         ""},
        {"below the bound", [](Json& k) { k["genislik_mm"] = 9.99; }, "boyut"},
        {"above the bound", [](Json& k) { k["yukseklik_mm"] = 200.01; }, "boyut"},
        {"true is not a number", [](Json& k) { k["genislik_mm"] = true; }, "boyut"},
        {"a number as text", [](Json& k) { k["genislik_mm"] = "35"; }, "boyut"},
        {"a missing side", [](Json& k) { k.erase("yukseklik_mm"); }, "boyut"},
        {"name before size",
         [](Json& k) {
             // Two faults at once show which check runs first. The next two cases do the same for
             // size against range and range against definition.
             k["ad"] = "";
             k["genislik_mm"] = 0;
         },
         "ad"},
        {"size before range",
         [](Json& k) {
             k["genislik_mm"] = 0;
             k["bas_mm"] = {36, 32};
         },
         "boyut"},
        {"range before definition",
         [](Json& k) {
             k["bas_mm"] = {36, 32};
             k["bas_tanimi"] = "cene";
         },
         "bas"},
        {"lower bound 0",
         [](Json& k) {
             // The lower bound must be greater than 0, even though 0 is less than 36.
             k["bas_mm"] = {0, 36};
         },
         "bas"},
        {"equal bounds",
         [](Json& k) {
             k["bas_mm"] = {32, 32};
         },
         "bas"},
        {"upper bound at the height",
         [](Json& k) {
             // The upper bound must stay below the photo height, so 45 on a height of 45 is
             // refused.
             k["bas_mm"] = {32, 45};
         },
         "bas"},
        {"three numbers",
         [](Json& k) {
             k["bas_mm"] = {30, 32, 36};
         },
         "bas"},
        {"a boolean bound",
         [](Json& k) {
             k["bas_mm"] = {32, true};
         },
         "bas"},
        {"a text range", [](Json& k) { k["bas_mm"] = "ab"; }, "bas"},
        {"no range, bad definition",
         [](Json& k) {
             // Without a range the definition is not looked at, so even a number passes here.
             k["bas_mm"] = nullptr;
             k["bas_tanimi"] = 3;
         },
         ""},
        {"no range, no definition",
         [](Json& k) {
             k.erase("bas_mm");
             k.erase("bas_tanimi");
         },
         ""},
        {"range without definition", [](Json& k) { k.erase("bas_tanimi"); }, "tanim"},
        {"definition outside the set", [](Json& k) { k["bas_tanimi"] = "kural"; }, "tanim"},
    };
    for (const Satir& s : satirlar) {
        Json k = kayit();
        s.degistir(k);
        EXPECT_EQ(kod_of("ozel_1", k), s.kod) << s.ne;
    }
}

TEST(OzelOlcu, KurulanOlcuVeKaydi) {
    Json k = kayit();
    k["ad"] = "  Kulüp kartı\t";
    const Olcu o = ozel_olcu("ozel_4", k);
    // The kind `ozel` and the strength `kural` are not in the record; `ozel_olcu` supplies them.
    // The name is expected without its outer white space.
    const Olcu beklenen{.kod = "ozel_4",
                        .tur = "ozel",
                        .genislik_mm = 35.0,
                        .yukseklik_mm = 45.0,
                        .bas_mm = std::pair{32.0, 36.0},
                        .bas_hukum = "kural",
                        .bas_tanimi = "tepe",
                        .ad = "Kulüp kartı"};
    EXPECT_EQ(o, beklenen);

    const Json kayitli = ozel_kayit(o);
    // Comparing the text fixes the order of the fields and the decimal form of the numbers. The
    // kind and the strength are not stored, since building sets them again.
    EXPECT_EQ(kayitli.dump(),
              R"({"kod":"ozel_4","ad":"Kulüp kartı","genislik_mm":35.0,"yukseklik_mm":45.0,)"
              R"("bas_mm":[32.0,36.0],"bas_tanimi":"tepe"})");
    // The stored record carries its key as a field too, and that extra field must not disturb the
    // reading.
    EXPECT_EQ(ozel_olcu(kayitli["kod"], kayitli), o);

    Json araliksiz = kayit();
    // The definition stays in the record, but without a range it must not reach the built size.
    araliksiz.erase("bas_mm");
    const Olcu a = ozel_olcu("ozel_5", araliksiz);
    EXPECT_FALSE(a.bas_mm);
    EXPECT_FALSE(a.bas_hukum);
    EXPECT_FALSE(a.bas_tanimi);
    // Absent values are left out of the record, not written as null.
    EXPECT_EQ(ozel_kayit(a).dump(),
              R"({"kod":"ozel_5","ad":"Kulüp kartı","genislik_mm":35.0,"yukseklik_mm":45.0})");
    EXPECT_EQ(ozel_olcu("ozel_5", ozel_kayit(a)), a);
}

}  // namespace
}  // namespace vesikon
