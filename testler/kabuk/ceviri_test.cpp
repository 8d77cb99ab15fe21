/*
 * Tests the lookup and filling of texts, the loading and listing of language files, the choice of
 * a language and the loading of Qt's own translations. The tests write small language folders and
 * load them with ceviri::ic::yukle, which sets the state that D, var_mi and etkin_dil then read.
 * That state is shared by the whole process, so a test that looks up texts must load its own
 * folder first. The choice from the system's languages runs in a helper process, with LANGUAGE set
 * for it alone.
 */
#include "kabuk/ceviri.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <optional>

#include "kabuk/yollar.h"
#include "testler/cekirdek/kucuk_yigin.h"
#include "testler/cekirdek/tuhaf_json.h"
#include "testler/kabuk/yardimci.h"

namespace vesikon {
namespace {

using ceviri::Alanlar;

// Starts from an empty folder, so a file left by an earlier call with the same name cannot change
// what is loaded or listed.
std::filesystem::path dil_klasoru(
    const std::string& ad, const std::vector<std::pair<std::string, std::string>>& dosyalar) {
    const auto klasor = deneme::test_klasoru() / ad;
    std::filesystem::remove_all(klasor);
    std::filesystem::create_directories(klasor);
    for (const auto& [dosya, icerik] : dosyalar) deneme::yaz(klasor / dosya, icerik);
    return klasor;
}

// Holds more keys than the Turkish text below, so that a lookup in Turkish has to fall back, and
// three texts whose braces cannot be formatted.
const char* const EN = R"({
  "selam": "Hello",
  "bos_tr": "English",
  "adet": "{adet} photos",
  "ayrac": "{{literal}} {adet}",
  "iki_alan": "{ad} and {soyad}",
  "acik": "a { b",
  "kapali": "a } b",
  "adsiz": "a {} b",
  "turler": "{m}|{n}|{r}"
})";
const char* const TR = R"({
  "selam": "Merhaba",
  "bos_tr": "",
  "adet": "{adet} fotoğraf"
})";

TEST(Ceviri, MetinBulmaVeDoldurma) {
    ceviri::ic::yukle("tr", dil_klasoru("diller_d", {{"en.json", EN}, {"tr.json", TR}}));
    struct Durum {
        const char* anahtar;
        Alanlar alanlar;
        const char* beklenen;  // null: a format error
    };
    // Without fields a text comes back untouched: "ayrac" keeps its double braces. With a field it
    // is formatted, so {{literal}} becomes {literal} and {adet} becomes -2. A field the text
    // doesn't use is ignored, while one it needs and doesn't get, such as soyad, is an error. A
    // double keeps its decimal part: 35.0 gives "35.0". An unknown key comes back as its own text.
    const Durum durumlar[] = {
        {"selam", {}, "Merhaba"},
        {"bos_tr", {}, "English"},      // an empty text counts as missing
        {"turler", {}, "{m}|{n}|{r}"},  // only in English
        {"olmayan.anahtar", {}, "olmayan.anahtar"},
        {"olmayan.anahtar", {{"adet", 1}}, "olmayan.anahtar"},
        {"adet", {{"adet", 3}}, "3 fotoğraf"},
        {"adet", {}, "{adet} fotoğraf"},
        {"adet", {{"adet", 3}, {"fazla", "x"}}, "3 fotoğraf"},
        {"ayrac", {{"adet", -2}}, "{literal} -2"},
        {"ayrac", {}, "{{literal}} {adet}"},
        {"turler", {{"m", "metin"}, {"n", 1234567}, {"r", 2.5}}, "metin|1234567|2.5"},
        {"turler", {{"m", std::string("ğ")}, {"n", 0}, {"r", 35.0}}, "ğ|0|35.0"},
        {"iki_alan", {{"ad", "Ali"}}, nullptr},
        {"acik", {{"x", 1}}, nullptr},
        {"kapali", {{"x", 1}}, nullptr},
        {"adsiz", {{"x", 1}}, nullptr},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.anahtar);
        if (d.beklenen)
            EXPECT_EQ(ceviri::D(d.anahtar, d.alanlar).toStdString(), d.beklenen);
        else
            EXPECT_THROW(ceviri::D(d.anahtar, d.alanlar), ceviri::BicimHatasi);
    }
    // A key counts as present when either language gives it a text: "bos_tr" is empty in Turkish
    // and "turler" is missing there, but English has both.
    EXPECT_TRUE(ceviri::var_mi("bos_tr"));
    EXPECT_TRUE(ceviri::var_mi("turler"));
    EXPECT_FALSE(ceviri::var_mi("olmayan.anahtar"));
    EXPECT_EQ(ceviri::etkin_dil(), "tr");
}

TEST(Ceviri, YuklemeDosyaYoksaIngilizceBozuksaHata) {
    // The broken tr.json does no harm while "fr" is loaded, as only the English file and that of
    // the chosen language matter.
    const auto klasor = dil_klasoru("diller_y", {{"en.json", EN}, {"tr.json", "{\"selam\": "}});
    ceviri::ic::yukle("fr", klasor);
    EXPECT_EQ(ceviri::etkin_dil(), "en");
    EXPECT_EQ(ceviri::D("selam").toStdString(), "Hello");
    EXPECT_THROW(ceviri::ic::yukle("tr", klasor), JsonSozdizimiHatasi);
    // The English file is required even when the chosen language has a sound one, because it
    // supplies the fallback texts.
    EXPECT_THROW(ceviri::ic::yukle("tr", dil_klasoru("diller_z", {{"tr.json", TR}})),
                 DosyaBulunamadi);
    EXPECT_THROW(ceviri::ic::yukle("en", dil_klasoru("diller_s", {{"en.json", "[]"}})), TurHatasi);
    // Valid JSON followed by spaces, so that the size alone can be the reason for the refusal.
    const std::string buyuk = TR + std::string(JSON_DOSYASI_SINIRI_BAYT, ' ');
    EXPECT_THROW(
        ceviri::ic::yukle("tr", dil_klasoru("diller_b", {{"en.json", EN}, {"tr.json", buyuk}})),
        DosyaCokBuyuk);
}

// A file nested far too deep, English or the chosen language, is refused as
// invalid JSON, also on a stack as small as Windows gives its main thread.
TEST(Ceviri, CokDerinDosyaGecersizJson) {
    // Each round opens one more object inside the last, and the closing braces match: 100000 for
    // the rounds and one for the outermost. The text is well formed, so only its depth can have it
    // refused.
    std::string derin_nesne = "{\"selam\": \"Hello\"";
    for (int i = 0; i < 100000; ++i) derin_nesne += ", \"a\": {\"b\": \"c\"";
    derin_nesne += std::string(100000, '}') + "}";
    const std::string derin_liste =
        R"({"selam": "Merhaba", "a": )" + deneme::ic_ice_liste(100000) + R"(, "b": "c"})";
    const auto ingilizce = dil_klasoru("diller_d1", {{"en.json", derin_nesne}});
    // English is sound here, so the error must come from the Turkish file.
    const auto turkce = dil_klasoru("diller_d2", {{"en.json", EN}, {"tr.json", derin_liste}});
    deneme::kucuk_yiginda([&] {
        EXPECT_THROW(ceviri::ic::yukle("en", ingilizce), JsonSozdizimiHatasi);
        EXPECT_THROW(ceviri::ic::yukle("tr", turkce), JsonSozdizimiHatasi);
    });
}

TEST(Ceviri, DillerKodSirasinda) {
    const auto klasor = dil_klasoru("diller_l", {{"tr.json", "{}"},
                                                 {"en.json", "{}"},
                                                 {"de.json", "{}"},
                                                 {"Zz.JSON", "{}"},
                                                 {"notlar.txt", ""}});
    // Codes sort by byte value, which puts the capital Z before every small letter. The ending is
    // matched in either case and dropped, and notlar.txt is left out.
    EXPECT_EQ(ceviri::ic::diller(klasor), (std::vector<std::string>{"Zz", "de", "en", "tr"}));
    // A folder that doesn't exist gives an empty list instead of an exception.
    EXPECT_TRUE(ceviri::ic::diller(klasor / "yok").empty());
}

TEST(Ceviri, DilSecimi) {
    struct Durum {
        Json tercih;
        QStringList sistem;
        std::vector<std::string> kodlar;
        const char* beklenen;
    };
    const std::vector<std::string> en_tr{"en", "tr"};
    // A preference counts only if it is one of the codes; otherwise the system's list is tried in
    // order. In the first row "de-DE" has no file, "tr-TR" shortens to "tr" and wins before
    // "en-US" is reached. System tags match in any case, so "TR-tr" gives "tr", though a
    // preference of "TR" does not. A preference that is no string, such as 5, is passed over.
    const Durum durumlar[] = {
        {"sistem", {"de-DE", "tr-TR", "en-US"}, en_tr, "tr"},
        {"tr", {"en-US"}, en_tr, "tr"},
        {"fr", {"fr-FR", "TR-tr"}, en_tr, "tr"},
        {"fr", {"de-DE"}, en_tr, "en"},
        {"TR", {"de-DE"}, en_tr, "en"},  // codes are compared exactly
        {5, {"tr"}, en_tr, "tr"},
        {"sistem", {"zh-Hans-CN"}, {"en", "zh"}, "zh"},
        {"sistem", {"de-DE"}, {"tr"}, "en"},  // "en" even without its file
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.tercih.dump() + " " + d.sistem.join(",").toStdString());
        EXPECT_EQ(ceviri::ic::dil_sec(d.tercih, d.sistem, d.kodlar), d.beklenen);
    }
}

// The system's languages as a fresh start sees them, with the program's own
// language files.
TEST(Ceviri, DilSecimiSistemDillerinden) {
    const auto yerel = deneme::test_klasoru() / "dil";
    // The helper prints the code it chose. German has no file here, so the second entry decides;
    // in the next call neither entry has one and English is left.
    EXPECT_EQ(deneme::yardimci_calistir("dil", yerel, {{"LANGUAGE", "de_DE:tr_TR:en_US"}}).cikti,
              "tr");
    EXPECT_EQ(deneme::yardimci_calistir("dil", yerel, {{"LANGUAGE", "fr_FR:de_DE"}}).cikti, "en");
}

TEST(Ceviri, QtCevirisi) {
    auto* uygulama = QCoreApplication::instance();
    const auto uyari_sayisi = [] {
        int n = 0;
        for (const auto& s : deneme::gunluk_satirlari()) n += s.find("qt translation") != s.npos;
        return n;
    };
    // Counted before the call, since earlier tests may have logged the same warning. English needs
    // no translator, so its null comes without a warning, unlike that of "xx" below.
    const int once = uyari_sayisi();
    EXPECT_EQ(ceviri::qt_ceviri_yukle(uygulama, "en"), nullptr);
    EXPECT_EQ(uyari_sayisi(), once);

    QTranslator* tr = ceviri::qt_ceviri_yukle(uygulama, "tr");
    ASSERT_NE(tr, nullptr);
    EXPECT_EQ(tr->parent(), uygulama);
    // Takes the translator out of use, so that later tests don't get Qt's texts in Turkish. The
    // object itself stays with its parent, the application.
    QCoreApplication::removeTranslator(tr);

    EXPECT_EQ(ceviri::qt_ceviri_yukle(uygulama, "xx"), nullptr);
    EXPECT_TRUE(deneme::gunluk_satirlari().back().ends_with(
        " WARNING  vesikon.ceviri: qt translation missing: xx"));

    // Found in the second folder when the first lacks it.
    const auto ikinci = deneme::test_klasoru() / "qt_ceviri";
    std::filesystem::create_directories(ikinci);
    // Needs Qt's own Turkish file on the machine: copy_file throws when the source is missing.
    std::filesystem::copy_file(
        std::filesystem::path(QLibraryInfo::path(QLibraryInfo::TranslationsPath).toStdString()) /
            "qtbase_tr.qm",
        ikinci / "qtbase_tr.qm", std::filesystem::copy_options::overwrite_existing);
    // The first folder, "bos", is not created by this test, so a folder that may not exist must
    // not end the search.
    tr = ceviri::ic::qt_ceviri_yukle(uygulama, "tr", {deneme::test_klasoru() / "bos", ikinci});
    ASSERT_NE(tr, nullptr);
    QCoreApplication::removeTranslator(tr);
}

}  // namespace
}  // namespace vesikon
