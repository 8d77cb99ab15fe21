/*
 * Tests the loading and validation of photo size templates. `hatalar` turns one JSON record into a
 * list of rule messages, `olcu_yap` builds a typed size from a record, and `yukle` applies both to
 * a whole file, returning the sizes in file order or raising. The rule tests take a valid record
 * from `belge` or `genel`, change it and compare the outcome. The file tests pass their input
 * through `yaz` to a temporary folder before loading it. The `GercekDosya` tests load the shipped
 * templates once, share that list and compare it with the quotes it carries.
 */
#include "cekirdek/olculer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <regex>

#include "cekirdek/hatalar.h"
#include "testler/cekirdek/gecici_klasor.h"
#include "testler/cekirdek/kucuk_yigin.h"
#include "testler/cekirdek/tuhaf_json.h"

namespace vesikon {
namespace {

using olculer_ic::tarih_mi;

// A document template that passes every rule.
Json belge() {
    // The fields lean on each other: the range 32 to 36 stays under the height of 45, and the one
    // note comes with its strength and its address. A case that empties the notes must therefore
    // also deal with the other two, or it gets a further message.
    return Json::parse(R"({
        "kod": "x", "tur": "belge", "genislik_mm": 35, "yukseklik_mm": 45,
        "bas_mm": [32, 36], "bas_hukum": "kural", "bas_tanimi": "tepe",
        "bas_kaynak_sozu": "soz", "kullanim_notu": ["not"], "kullanim_durumu": "uyari",
        "kullanim_tarama": "2026-12-17", "kullanim_kaynak_url": ["https://a.b/c"],
        "kaynak_url": "https://a.b", "kontrol_tarihi": "2026-12-17", "kaynak_alinti": "alinti"})");
}

// Holds no rule field, because on this kind the mere presence of one is refused, even when its
// value is null or an empty list. A name in `ad` is allowed.
Json genel() { return {{"kod", "g"}, {"tur", "genel"}, {"genislik_mm", 35}, {"yukseklik_mm", 45}}; }

std::filesystem::path klasor() { return deneme::gecici_klasor(); }

// A second call with the same name replaces the earlier file, so files needed side by side must
// have different names. Binary mode keeps the bytes exactly as given, which the inputs with a byte
// order mark or broken UTF-8 depend on.
std::filesystem::path yaz(const std::string& ad, const std::string& icerik) {
    const auto yol = klasor() / ad;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the caller reads it.
    std::ofstream(yol, std::ios::binary) << icerik;
    return yol;
}

// The message of the error `yukle` raises for a file holding `icerik`.
std::string red_mesaji(const std::string& icerik) {
    // Only `GecersizDeger` is turned into text; an error of another kind leaves the function and
    // fails the calling test.
    try {
        yukle(yaz("red.json", icerik));
    } catch (const GecersizDeger& e) {
        return e.what();
    }
    // An accepted file gives a text that no rule produces, so the caller's comparison fails with a
    // readable reason.
    return "(kabul edildi)";
}

// Compares whole message lists, so the order, the number and the key prefix of the messages are
// all fixed. Rewording a rule or moving it in the validation has to be followed here.
TEST(OlcuHatalari, KurallarSirasiylaVeAnahtarOnekiyle) {
    struct Satir {
        const char* ne;
        Json kayit;
        std::function<void(Json&)> degistir;
        std::vector<std::string> beklenen;
    };
    const Satir satirlar[] = {
        {"valid document", belge(), [](Json&) {}, {}},
        {"valid general with a name", genel(), [](Json& k) { k["ad"] = 5; }, {}},
        {"bad key hides every other fault",
         belge(),
         [](Json& k) {
             // Three faults go in and one message comes out. The other messages begin with the
             // key, so a bad key ends the check before they are made.
             k["kod"] = "Tr-1";
             k["tur"] = "x";
             k.erase("kaynak_url");
         },
         {"kod gecersiz: 'Tr-1'"}},
        {"missing key", belge(), [](Json& k) { k.erase("kod"); }, {"kod gecersiz: None"}},
        {"general with an empty note list",
         genel(),
         [](Json& k) { k["kullanim_notu"] = Json::array(); },
         {"g: genel olcude kullanim_notu bulunamaz"}},
        {"general: width first, then rule fields in their order",
         genel(),
         [](Json& k) {
             // `ek_kaynak_alinti` is added before `bas_mm` but reported after it: the order
             // follows the list of rule fields, not the record. Null counts as present here.
             k["genislik_mm"] = 0;
             k["ek_kaynak_alinti"] = nullptr;
             k["bas_mm"] = nullptr;
         },
         {"g: genislik_mm pozitif sayi olmali", "g: genel olcude bas_mm bulunamaz",
          "g: genel olcude ek_kaynak_alinti bulunamaz"}},
        {"unknown kind is checked as a document",
         belge(),
         [](Json& k) { k["tur"] = "ozel"; },
         {"x: tur 'belge' ya da 'genel' olmali"}},
        {"true is not a number",
         belge(),
         [](Json& k) { k["genislik_mm"] = true; },
         {"x: genislik_mm pozitif sayi olmali"}},
        {"a quote of another type passes", belge(), [](Json& k) { k["kaynak_alinti"] = 5; }, {}},
        {"a quote of white space fails",
         belge(),
         [](Json& k) { k["kaynak_alinti"] = " \t\u3000\u00a0"; },
         {"x: kaynak_alinti zorunlu"}},
        {"source must be https",
         belge(),
         [](Json& k) { k["kaynak_url"] = "HTTPS://a.b"; },
         {"x: kaynak_url zorunlu (https)"}},
        {"dates",
         belge(),
         [](Json& k) {
             // A day-first date is text but not an accepted form, and a missing date fails its own
             // rule. Both are reported, so one bad date does not hide the other.
             k["kontrol_tarihi"] = "17.12.2026";
             k.erase("kullanim_tarama");
         },
         {"x: kontrol_tarihi zorunlu (YYYY-AA-GG)",
          "x: kullanim_tarama zorunlu: kisit taramasinin tarihi"}},
        {"notes not a list",
         belge(),
         [](Json& k) { k["kullanim_notu"] = "not"; },
         {"x: kullanim_notu liste olmali (kisit bulunmadiysa bos liste)"}},
        {"a blank note",
         belge(),
         [](Json& k) {
             // U+2003 is an em space, so the second note is blank although it holds a character.
             // One blank note spoils the whole list.
             k["kullanim_notu"] = {"a", "\u2003"};
         },
         {"x: kullanim_notu liste olmali (kisit bulunmadiysa bos liste)"}},
        {"notes without their strength",
         belge(),
         [](Json& k) { k.erase("kullanim_durumu"); },
         {"x: kullanim_notu doluysa kullanim_durumu 'uyari' ya da 'bilgi' olmali"}},
        {"no notes, strength an empty text",
         belge(),
         [](Json& k) {
             // The strength rule is the target here. The address list is removed because without
             // notes it would add a message of its own.
             k["kullanim_notu"] = Json::array();
             k["kullanim_durumu"] = "";
             k.erase("kullanim_kaynak_url");
         },
         {"x: kullanim_notu bossa kullanim_durumu bos olmali"}},
        {"no notes, strength null",
         belge(),
         [](Json& k) {
             // Null stands for an absent strength, so nothing is left to report.
             k["kullanim_notu"] = Json::array();
             k["kullanim_durumu"] = nullptr;
             k.erase("kullanim_kaynak_url");
         },
         {}},
        {"usage addresses without notes",
         belge(),
         [](Json& k) {
             // The address list of the base record stays in place and is now the only fault, since
             // it may be given only together with notes.
             k["kullanim_notu"] = Json::array();
             k.erase("kullanim_durumu");
         },
         {"x: kullanim_kaynak_url yalniz kullanim_notu doluyken verilir"}},
        {"a repeated usage address, even without notes",
         belge(),
         [](Json& k) {
             // The list breaks two rules, being repeated and given without notes, but only the
             // first is reported: the form of the list is judged before its link to the notes.
             k["kullanim_notu"] = Json::array();
             k.erase("kullanim_durumu");
             k["kullanim_kaynak_url"] = {"https://a.b/c", "https://a.b/c"};
         },
         {"x: kullanim_kaynak_url https adreslerinin listesi olmali (bos ve tekrarli adres "
          "olmaz)"}},
        {"extra source without its quote",
         belge(),
         [](Json& k) { k["ek_kaynak_url"] = nullptr; },
         {"x: ek_kaynak_url ve ek_kaynak_alinti birlikte verilir"}},
        {"empty range still checks its companions",
         belge(),
         [](Json& k) {
             // 30 is not less than 30, so the range is refused. It still counts as given, which is
             // why the strength is judged too and `rule` draws a second message.
             k["bas_mm"] = {30, 30};
             k["bas_hukum"] = "rule";
         },
         {"x: bas_mm [alt, ust] olmali, alt < ust", "x: bas_hukum 'kural' ya da 'bilgi' olmali"}},
        {"range reaching the photo height",
         belge(),
         [](Json& k) {
             // The limit is exclusive: an upper bound of 45 on a photo 45 mm high is already too
             // large. The range is otherwise well formed, so this message replaces the one about
             // its shape.
             k["bas_mm"] = {10, 45};
             k["bas_tanimi"] = "cene";
             k["bas_kaynak_sozu"] = "  ";
         },
         {"x: bas_mm fotograf yuksekliginden kucuk olmali",
          "x: bas_tanimi kaynagin olctugu seyi soylemeli",
          "x: bas_kaynak_sozu zorunlu: kaynagin kendi sozu"}},
        {"range with a boolean",
         belge(),
         [](Json& k) {
             k["bas_mm"] = {32, true};
         },
         {"x: bas_mm [alt, ust] olmali, alt < ust"}},
        {"no range, empty companions",
         belge(),
         [](Json& k) {
             // Without a range its companions must be empty, and emptiness is judged across JSON
             // types: `false` and 0 count as not given.
             k["bas_mm"] = nullptr;
             k["bas_hukum"] = "";
             k["bas_tanimi"] = false;
             k["bas_kaynak_sozu"] = 0;
         },
         {}},
        {"no range, companions given",
         belge(),
         [](Json& k) {
             // A list with one element is not empty, whatever the element holds, so this companion
             // counts as given. The other two come from the base record, which makes three
             // messages.
             k.erase("bas_mm");
             k["bas_kaynak_sozu"] = Json::array({""});
         },
         {"x: bas_mm yokken bas_hukum verilemez", "x: bas_mm yokken bas_tanimi verilemez",
          "x: bas_mm yokken bas_kaynak_sozu verilemez"}},
        {"every rule at once, in rule order",
         Json{{"kod", "z"}},
         [](Json& k) {
             // An empty list is a range that is present but malformed, so its three companions are
             // required as well. The quote lacks its address and breaks the pair rule. No message
             // mentions the strength of the notes, as the note list itself is already missing.
             k["ek_kaynak_alinti"] = "a";
             k["bas_mm"] = Json::array();
         },
         {"z: tur 'belge' ya da 'genel' olmali", "z: genislik_mm pozitif sayi olmali",
          "z: yukseklik_mm pozitif sayi olmali", "z: kaynak_url zorunlu (https)",
          "z: kontrol_tarihi zorunlu (YYYY-AA-GG)", "z: kaynak_alinti zorunlu",
          "z: kullanim_tarama zorunlu: kisit taramasinin tarihi",
          "z: kullanim_notu liste olmali (kisit bulunmadiysa bos liste)",
          "z: ek_kaynak_url ve ek_kaynak_alinti birlikte verilir",
          "z: bas_mm [alt, ust] olmali, alt < ust", "z: bas_hukum 'kural' ya da 'bilgi' olmali",
          "z: bas_tanimi kaynagin olctugu seyi soylemeli",
          "z: bas_kaynak_sozu zorunlu: kaynagin kendi sozu"}},
    };
    for (const Satir& s : satirlar) {
        // The table is const, so the change is applied to a copy.
        Json kayit = s.kayit;
        s.degistir(kayit);
        EXPECT_EQ(hatalar(kayit), s.beklenen) << s.ne;
    }
}

// Only the address list differs from a valid record, so an empty message list means that the
// addresses were accepted. An empty list is refused even though there are notes, and repeats are
// found by comparing the exact text.
TEST(OlcuHatalari, KullanimAdresleri) {
    struct Satir {
        Json adresler;
        bool gecerli;
    };
    const Satir satirlar[] = {
        {{"https://a.b"}, true},
        {{"https://www.a.gov.tr/x?y=1&z=%C3%BC"}, true},
        {{"https://a.b/", "https://a.b"}, true},  // differ by one slash
        {Json::array(), false},
        {"https://a.b", false},            // not a list
        {{"http://a.b"}, false},           // not https
        {{"https://ab/c"}, false},         // host without a dot
        {{"https://.ab"}, false},          // dot first
        {{"https://ab./c"}, false},        // dot last
        {{"https://a.b/c d"}, false},      // white space in the path
        {{"https://a\u3000.b"}, false},    // ideographic space in the host
        {{"https://a.b/c\u0085"}, false},  // next line, Unicode white space
        {{"https://a.b", 1}, false},
    };
    for (const Satir& s : satirlar) {
        Json k = belge();
        k["kullanim_kaynak_url"] = s.adresler;
        EXPECT_EQ(hatalar(k).empty(), s.gecerli) << s.adresler.dump();
    }
}

// The refused key is written as Python's `repr` would write it. Text takes single quotes, or
// double quotes if it holds a single quote and no double one: `it's` becomes "it's", while a text
// with both keeps single quotes and escapes the inner one. Printable letters such as Ö stay,
// whereas U+00A0 and U+200B are escaped. A float keeps its point, so 35.0 is not shown as 35.
TEST(OlcuHatalari, KodLiterali) {
    struct Satir {
        Json kod;
        const char* literal;
    };
    const Satir satirlar[] = {
        {"", "''"},
        {"it's", "\"it's\""},
        {"a'b\"c", "'a\\'b\"c'"},
        {"a\\b", "'a\\\\b'"},
        {"a\nb\t\x01", "'a\\nb\\t\\x01'"},
        {"Öğe İ", "'Öğe İ'"},
        {"\u00a0\u200b", "'\\xa0\\u200b'"},
        {nullptr, "None"},
        {true, "True"},
        {false, "False"},
        {-12, "-12"},
        {std::numeric_limits<std::uint64_t>::max(), "18446744073709551615"},
        {35.0, "35.0"},
        {1.5, "1.5"},
        {1e16, "1e+16"},
        {std::nan(""), "nan"},
        {Json::array({1, "a", nullptr}), "[1, 'a', None]"},
        {Json{{"k", true}}, "{'k': True}"},
    };
    for (const Satir& s : satirlar) {
        Json k = belge();
        k["kod"] = s.kod;
        // The rest of the record is valid and a bad key stops the check, so exactly one message is
        // expected.
        EXPECT_EQ(hatalar(k), std::vector<std::string>{std::string("kod gecersiz: ") + s.literal});
    }
}

// The forms are the ISO 8601 calendar date, week date and week, each with all its hyphens or with
// none; a mixture such as `2026-1217` is refused. A year has a week 53 if it begins on a Thursday,
// or is a leap year beginning on a Wednesday. 2025 begins on a Wednesday but is no leap year, so
// its week 53 fails. The last day of 9999 is a Friday, W52-5, which puts W52-7 two days past the
// supported years.
TEST(TarihMi, AltiBicimVeGercekGunler) {
    struct Satir {
        Json deger;
        bool tarih;
    };
    const Satir satirlar[] = {
        {"2026-12-17", true},
        {"20261217", true},
        {"2026-W51-4", true},
        {"2026W514", true},
        {"2026-W51", true},
        {"2026W51", true},
        {"2024-02-29", true},
        {"0001-01-01", true},
        {"9999-12-31", true},
        {"2026-W53", true},    // 2026 begins on a Thursday
        {"2020-W53-7", true},  // a leap year beginning on a Wednesday
        {"2025-W53", false},
        {"2021-W53", false},
        {"9999-W52-7", false},  // falls in 10000
        {"2026-02-29", false},
        {"2026-04-31", false},
        {"2026-13-01", false},
        {"2026-00-10", false},
        {"0000-01-01", false},
        {"2026-W00", false},
        {"2026-W01-0", false},
        {"2026-W01-8", false},
        {"2026-12-1", false},
        {"2026-1217", false},
        {"2026W01-1", false},
        {"2026-W011", false},
        {"20261217ab", false},
        {"2026-12-17T10:00", false},
        {" 2026-12-17", false},
        {"+2026-12-17", false},
        {"２０２６-12-17", false},
        {"", false},
        {nullptr, false},
        {20261217, false},
        {Json::array({"2026-12-17"}), false},
    };
    // Values that are not text, such as null or the number 20261217, must give false and not
    // raise.
    for (const Satir& s : satirlar) EXPECT_EQ(tarih_mi(s.deger), s.tarih) << s.deger.dump();
}

TEST(Yukle, GecerliDosyaSirasiylaKurulur) {
    Json dosya = Json::array({belge(), genel()});
    // The extra source may use plain http; the https rule applies to `kaynak_url`.
    dosya[0]["ek_kaynak_url"] = "http://eski.adres";
    dosya[0]["ek_kaynak_alinti"] = "ek";
    dosya[1]["ad"] = "Kendi adı";
    const auto olculer = yukle(yaz("gecerli.json", dosya.dump()));
    ASSERT_EQ(olculer.size(), 2u);
    const Olcu& b = olculer[0];
    EXPECT_EQ(b.kod, "x");
    // The file holds the integers 32 and 36, which are stored as doubles.
    EXPECT_EQ(b.bas_mm, (std::pair{32.0, 36.0}));
    EXPECT_EQ(b.bas_hukum, "kural");
    EXPECT_EQ(b.kullanim_notu, std::vector<std::string>{"not"});
    EXPECT_EQ(b.kullanim_kaynak_url, std::vector<std::string>{"https://a.b/c"});
    EXPECT_EQ(b.ek_kaynak_url, "http://eski.adres");
    // Fields not named here keep their defaults, so the comparison also shows that loading left
    // every other field of a general size untouched.
    const Olcu g{
        .kod = "g", .tur = "genel", .genislik_mm = 35, .yukseklik_mm = 45, .ad = "Kendi adı"};
    EXPECT_EQ(olculer[1], g);

    // An empty list is a valid file, not an error.
    EXPECT_TRUE(yukle(yaz("bos.json", "[]")).empty());
}

// A name repeated inside one object is no error: the later 35 replaces the 1. A `kod` repeated
// across records is refused instead.
TEST(Yukle, TekrarlananAnahtarSonDegeriyleSayilir) {
    const auto olculer = yukle(yaz("cift.json", R"([{"kod": "g", "tur": "genel",
        "genislik_mm": 1, "genislik_mm": 35, "yukseklik_mm": 45}])"));
    EXPECT_EQ(olculer.at(0).genislik_mm, 35.0);
}

TEST(Yukle, HataliDosyaButunuyleReddedilir) {
    Json a = genel(), b = genel();
    a["kod"] = "a";
    b["kod"] = "b";
    // Each repeated key is reported once and the keys are sorted: `b` comes first in the file, yet
    // `a` leads the message.
    EXPECT_EQ(red_mesaji(Json::array({b, a, b, a}).dump()),
              "a: kod tekrar ediyor; b: kod tekrar ediyor");

    Json bozuk = genel();
    bozuk["genislik_mm"] = -1;
    Json kodsuz = genel();
    kodsuz.erase("kod");
    // Rule messages come first, in record order, and repeated keys last, joined by "; ". The key
    // `g` occurs three times but gives one message, and the faulty record counts as one of its
    // uses.
    EXPECT_EQ(red_mesaji(Json::array({genel(), bozuk, kodsuz, genel()}).dump()),
              "g: genislik_mm pozitif sayi olmali; kod gecersiz: None; g: kod tekrar ediyor");
}

TEST(Yukle, OkumaVeYapiHatalari) {
    EXPECT_THROW(yukle(klasor() / "yok.json"), DosyaBulunamadi);
    EXPECT_THROW(yukle(yaz("bom.json", "\xEF\xBB\xBF[]")), JsonSozdizimiHatasi);
    // The byte C3 opens a two-byte UTF-8 sequence, but a quotation mark follows. The file is
    // refused as undecodable text, an error kind apart from broken JSON.
    EXPECT_THROW(yukle(yaz("utf8.json", "[{\"kod\": \"\xC3\"}]")), KodCozmeHatasi);
    EXPECT_THROW(yukle(yaz("yarim.json", "[{")), JsonSozdizimiHatasi);
    EXPECT_THROW(yukle(yaz("nesne.json", "{}")), TurHatasi);
    // One element of the wrong type rejects the whole file, although the first record is valid.
    EXPECT_THROW(yukle(yaz("oge.json", "[" + genel().dump() + ", 1]")), TurHatasi);
    // The two brackets plus as many spaces as the limit put the file two bytes over it. The
    // content would parse as an empty list, so only the size can cause the refusal.
    EXPECT_THROW(yukle(yaz("buyuk.json", "[]" + std::string(JSON_DOSYASI_SINIRI_BAYT, ' '))),
                 DosyaCokBuyuk);

    // An unknown key passes the validation; building refuses it by name.
    Json fazla = genel();
    // A key different from `g` keeps the repeated-key rule from refusing the file before the
    // unknown field is reached.
    fazla["kod"] = "h";
    fazla["renk"] = "mavi";
    try {
        yukle(yaz("fazla.json", Json::array({genel(), fazla}).dump()));
        FAIL() << "accepted an unknown key";
    } catch (const TurHatasi& e) {
        EXPECT_NE(std::string(e.what()).find("renk"), std::string::npos);
    }
}

TEST(OlcuYap, TurleriDenetler) {
    Json k = belge();
    k["bas_hukum"] = false;  // an empty value leaves the default
    k["ad"] = nullptr;
    const Olcu o = olcu_yap(k);
    EXPECT_FALSE(o.bas_hukum);
    EXPECT_EQ(o.ad, "");

    // `olcu_yap` checks types itself and does not count on an earlier validation. The number 5 as
    // `kaynak_alinti` shows why: `hatalar` lets it pass, and it is stopped only here.
    const std::pair<const char*, Json> yanlislar[] = {
        {"kaynak_alinti", 5},  {"ad", Json::array({"a"})}, {"bas_mm", Json::array({1})},
        {"genislik_mm", "35"}, {"kullanim_notu", {1}},     {"kod", 1},
    };
    for (const auto& [alan, deger] : yanlislar) {
        Json y = belge();
        y[alan] = deger;
        EXPECT_THROW(olcu_yap(y), TurHatasi) << alan;
    }
    Json eksik = genel();
    eksik.erase("tur");
    EXPECT_THROW(olcu_yap(eksik), TurHatasi);
    EXPECT_THROW(olcu_yap(Json::array()), TurHatasi);
}

// Odd values of every JSON type, in every field and as whole files: the
// validation always answers, and loading either succeeds or raises one of our
// own error kinds.
TEST(Yukle, TuhafDegerlerleCokmez) {
    const std::vector<Json> tuhaflar = deneme::tuhaf_degerler();
    std::vector<std::string> alanlar(KURAL_ALANLARI.begin(), KURAL_ALANLARI.end());
    // `KURAL_ALANLARI` holds only the rule fields, so the fields common to both kinds are added by
    // hand.
    for (const char* a : {"kod", "tur", "genislik_mm", "yukseklik_mm", "ad", ""})
        alanlar.emplace_back(a);
    for (const Json& taban : {belge(), genel()}) {
        for (const std::string& alan : alanlar) {
            for (const Json& deger : tuhaflar) {
                Json kayit = taban;
                kayit[alan] = deger;
                std::vector<std::string> mesajlar;
                ASSERT_NO_THROW(mesajlar = hatalar(kayit)) << alan << " " << deger.type_name();
                // Building is tried only on records the validation accepts. A `TurHatasi` is still
                // a valid answer there, because the validation lets some wrong types through; any
                // other exception escapes and fails the test.
                if (!mesajlar.empty()) continue;
                try {
                    olcu_yap(kayit);
                } catch (const TurHatasi&) {
                }
            }
        }
    }
    for (const Json& deger : tuhaflar) {
        // A record that is no object has no fields to report on, so the validation raises instead
        // of returning messages.
        if (!deger.is_object()) {
            EXPECT_THROW(hatalar(deger), TurHatasi);
        }
        try {
            // With its default handler `dump` raises on text that is not valid UTF-8. The
            // replacing handler writes U+FFFD instead, so such a value still reaches the loader as
            // a file.
            yukle(yaz("tuhaf.json",
                      Json::array({deger}).dump(-1, ' ', false, Json::error_handler_t::replace)));
        } catch (const Hata&) {
        }
    }
    // On a small stack: nesting beyond what a file may hold is refused as
    // invalid JSON before anything recurses over it.
    for (const std::string& icerik : deneme::tuhaf_dosyalar()) {
        const auto dosya = yaz("tuhaf.json", icerik);
        // The call joins its thread before returning, so capturing `dosya` by reference is enough.
        // An exception other than `Hata` is raised again on this thread and fails the test.
        deneme::kucuk_yiginda([&] {
            try {
                yukle(dosya);
            } catch (const Hata&) {
            }
        });
    }
    // One stack frame for each of 100000 levels would leave about 10 bytes a frame in 1 MB, so a
    // recursive parse could not survive this input.
    const auto derin = yaz("derin.json", deneme::ic_ice_liste(100000));
    deneme::kucuk_yiginda([&] { EXPECT_THROW(yukle(derin), JsonSozdizimiHatasi); });
}

// The templates file that ships with the program.
class GercekDosya : public ::testing::Test {
protected:
    // Runs once before the first test of the class. The tests share the list, so none of them may
    // change it.
    static void SetUpTestSuite() { _olculer = yukle(); }
    static std::vector<Olcu> _olculer;
};
std::vector<Olcu> GercekDosya::_olculer;

TEST_F(GercekDosya, YuklenirVeSablonlarYerinde) {
    // Stops the test here, since `front()` on an empty vector is undefined.
    ASSERT_FALSE(_olculer.empty());
    EXPECT_EQ(_olculer.front().kod, "tr_biyometrik");
    const auto icao = std::ranges::find(_olculer, std::string("icao_genel"), &Olcu::kod);
    // The iterator is dereferenced below, so a missing template must end the test at this point.
    ASSERT_NE(icao, _olculer.end());
    EXPECT_EQ(icao->tur, "genel");
    EXPECT_EQ(icao->genislik_mm, 35.0);
    EXPECT_EQ(icao->yukseklik_mm, 45.0);
    // The source file is the one copied beside the program.
    EXPECT_EQ(yukle(std::filesystem::path(VESIKON_KAYNAK_KOKU) / DOSYA), _olculer);
}

// A number of millimetres as the sources write it: "35", or "3,5"/"3.5" in cm.
bool sayi_geciyor(const std::string& metin, double mm) {
    const int n = static_cast<int>(mm);
    const std::string tam = std::to_string(n);
    // The number must stand alone: 35 is found in "35x45" but not in "135" or "350".
    if (std::regex_search(metin, std::regex("(^|[^0-9])" + tam + "([^0-9]|$)"))) return true;
    // Multiples of ten and single digits have no centimetre form to look for: 45 becomes "4,5" or
    // "4.5", while 40 has to appear as "40".
    if (n % 10 == 0 || n < 10) return false;
    const std::string on = std::to_string(n / 10), kalan = std::to_string(n % 10);
    return metin.find(on + "," + kalan) != std::string::npos ||
           metin.find(on + "." + kalan) != std::string::npos;
}

TEST_F(GercekDosya, BelgelerKanitlariylaUyusur) {
    for (const Olcu& o : _olculer) {
        if (o.tur != "belge") continue;
        // The dimensions may be spread over both quotes. The space keeps a digit ending the first
        // from joining a digit that starts the second, as 3 and 5 would make 35.
        const std::string boyut_sozu = o.kaynak_alinti + " " + o.ek_kaynak_alinti;
        EXPECT_TRUE(sayi_geciyor(boyut_sozu, o.genislik_mm)) << o.kod;
        EXPECT_TRUE(sayi_geciyor(boyut_sozu, o.yukseklik_mm)) << o.kod;
        if (o.bas_mm) {
            // The head range is looked up only in its own quote, so a matching number in the quote
            // on dimensions does not count as proof.
            EXPECT_TRUE(sayi_geciyor(o.bas_kaynak_sozu, o.bas_mm->first)) << o.kod;
            EXPECT_TRUE(sayi_geciyor(o.bas_kaynak_sozu, o.bas_mm->second)) << o.kod;
        }
        EXPECT_TRUE(o.kaynak_url.starts_with("https://")) << o.kod;
        // The strength must be present exactly when there are notes; either one alone fails.
        EXPECT_EQ(o.kullanim_durumu.has_value(), !o.kullanim_notu.empty()) << o.kod;
    }
}

}  // namespace
}  // namespace vesikon
