#include "kabuk/ayarlar.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <set>

#include "cekirdek/hatalar.h"
#include "kabuk/yollar.h"
#include "testler/cekirdek/kucuk_yigin.h"
#include "testler/cekirdek/sinirli_surec.h"
#include "testler/cekirdek/tuhaf_json.h"
#include "testler/kabuk/yardimci.h"

namespace vesikon {
namespace {

const std::string VARSAYILAN_DOSYA =
    "{\r\n"
    "  \"dil\": \"sistem\",\r\n"
    "  \"tema\": \"sistem\",\r\n"
    "  \"sablon\": \"tr_biyometrik\",\r\n"
    "  \"dpi\": 300,\r\n"
    "  \"pencere\": null,\r\n"
    "  \"ozel_olculer\": []\r\n"
    "}";

class Ayarlar : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::remove_all(dosya());
        ayarlar::yukle();
    }
    static const std::filesystem::path& dosya() { return yollar::ayarlar_dosyasi(); }
    static int ayar_satiri_sayisi() {
        int n = 0;
        for (const auto& s : deneme::gunluk_satirlari()) n += s.find("vesikon.ayarlar:") != s.npos;
        return n;
    }
};

TEST_F(Ayarlar, DosyaYokkenVarsayilanlarSessizce) {
    const int once = ayar_satiri_sayisi();
    ayarlar::ata("dpi", 600);
    ayarlar::yukle();
    EXPECT_EQ(ayarlar::al("dil"), "sistem");
    EXPECT_EQ(ayarlar::al("tema"), "sistem");
    EXPECT_EQ(ayarlar::al("sablon"), "tr_biyometrik");
    EXPECT_EQ(ayarlar::al("dpi"), 300);
    EXPECT_TRUE(ayarlar::al("pencere").is_null());
    EXPECT_EQ(ayarlar::al("ozel_olculer"), Json::array());
    EXPECT_FALSE(std::filesystem::exists(dosya()));
    EXPECT_EQ(ayar_satiri_sayisi(), once);

    ayarlar::kaydet();
    EXPECT_EQ(deneme::oku(dosya()), VARSAYILAN_DOSYA);
}

TEST_F(Ayarlar, BilinmeyenAnahtarDuserEksiklerVarsayilan) {
    deneme::yaz(dosya(), R"({"baska": [1], "dpi": 600})");
    ayarlar::yukle();
    EXPECT_EQ(ayarlar::al("dpi"), 600);
    EXPECT_EQ(ayarlar::al("tema"), "sistem");
    EXPECT_TRUE(ayarlar::al("baska").is_null());
    ayarlar::kaydet();
    std::string beklenen = VARSAYILAN_DOSYA;
    beklenen.replace(beklenen.find("300"), 3, "600");
    EXPECT_EQ(deneme::oku(dosya()), beklenen);
}

TEST_F(Ayarlar, DosyaBicimiVeGeriOkuma) {
    const Json olculer = Json::parse(
        R"([{"kod": "ozel_1", "ad": "Çocuk vizesi", "genislik_mm": 35.0, "yukseklik_mm": 45.5}])");
    ayarlar::ata("pencere", Json::array({10, 20, 800, 600}));
    ayarlar::ata("ozel_olculer", olculer);
    ayarlar::ata("dil", "tr");
    ayarlar::kaydet();
    EXPECT_EQ(deneme::oku(dosya()),
              "{\r\n"
              "  \"dil\": \"tr\",\r\n"
              "  \"tema\": \"sistem\",\r\n"
              "  \"sablon\": \"tr_biyometrik\",\r\n"
              "  \"dpi\": 300,\r\n"
              "  \"pencere\": [\r\n"
              "    10,\r\n"
              "    20,\r\n"
              "    800,\r\n"
              "    600\r\n"
              "  ],\r\n"
              "  \"ozel_olculer\": [\r\n"
              "    {\r\n"
              "      \"kod\": \"ozel_1\",\r\n"
              "      \"ad\": \"Çocuk vizesi\",\r\n"
              "      \"genislik_mm\": 35.0,\r\n"
              "      \"yukseklik_mm\": 45.5\r\n"
              "    }\r\n"
              "  ]\r\n"
              "}");
    ayarlar::ata("ozel_olculer", Json::array());
    ayarlar::yukle();
    EXPECT_EQ(ayarlar::al("ozel_olculer"), olculer);
    EXPECT_EQ(ayarlar::al("pencere"), Json::array({10, 20, 800, 600}));
}

TEST_F(Ayarlar, AyarOlmayanAnahtar) {
    EXPECT_TRUE(ayarlar::al("yok").is_null());
    ayarlar::ata("yok", 5);
    EXPECT_EQ(ayarlar::al("yok"), 5);
    ayarlar::kaydet();
    EXPECT_TRUE(deneme::oku(dosya()).ends_with("  \"ozel_olculer\": [],\r\n  \"yok\": 5\r\n}"));
}

// A broken file: one warning with the error's kind, every key at its default,
// nothing of the file taken.
TEST_F(Ayarlar, BozukDosyaUyariVeVarsayilanlar) {
    struct Durum {
        const char* ad;
        std::string icerik;  // empty: a folder in the file's place
        const char* tur;
    };
    const Durum durumlar[] = {
        {"dizi", R"([{"dpi": 600}])", "TurHatasi"},
        {"yarim", R"({"dpi": 600, "dil": "t)", "JsonSozdizimiHatasi"},
        {"utf8 degil", "{\"dil\": \"t\xfcrk\"}", "KodCozmeHatasi"},
        {"bayt sirasi isareti", "\xEF\xBB\xBF{\"dpi\": 600}", "JsonSozdizimiHatasi"},
        {"klasor", "", "DosyaHatasi"},
        {"bilinmeyen anahtarda derin liste",
         "{\"baska\": " + deneme::ic_ice_liste(100000) + ", \"dpi\": 600}", "JsonSozdizimiHatasi"},
        {"derinligi sinirin bir ustunde",
         "{\"pencere\": " + deneme::ic_ice_liste(JSON_DERINLIGI) + "}", "JsonSozdizimiHatasi"},
        {"sinirdan buyuk", "{\"dpi\": 600}" + std::string(JSON_DOSYASI_SINIRI_BAYT, ' '),
         "DosyaCokBuyuk"},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        std::filesystem::remove_all(dosya());
        if (d.icerik.empty())
            std::filesystem::create_directories(dosya());
        else
            deneme::yaz(dosya(), d.icerik);
        ayarlar::ata("dpi", 600);
        ayarlar::ata("dil", "tr");
        deneme::kucuk_yiginda(ayarlar::yukle);
        EXPECT_EQ(ayarlar::al("dpi"), 300);
        EXPECT_EQ(ayarlar::al("dil"), "sistem");
        EXPECT_TRUE(deneme::gunluk_satirlari().back().ends_with(
            std::string(" WARNING  vesikon.ayarlar: ayarlar okunamadi: ") + d.tur));
    }
}

// The user's own sizes in a file that no longer reads are not written over:
// the first write keeps the old file beside the new one, replacing an older
// keeping, and says so; later writes leave that copy alone.
TEST_F(Ayarlar, OkunamayanDosyaIlkYazmadanOnceSaklanir) {
    const auto bozuk = std::filesystem::path(dosya()) += ".bozuk";
    const std::string eski =
        R"({"ozel_olculer": [{"kod": "ozel_1", "ad": "Vize", "genislik_mm": 35.0)";
    deneme::yaz(bozuk, "daha eski");
    deneme::yaz(dosya(), eski);
    ayarlar::yukle();
    EXPECT_EQ(ayarlar::al("ozel_olculer"), Json::array());

    ayarlar::ata("dil", "tr");
    ayarlar::kaydet();
    EXPECT_EQ(deneme::oku(bozuk), eski);
    EXPECT_EQ(Json::parse(deneme::oku(dosya()))["dil"], "tr");
    EXPECT_TRUE(deneme::gunluk_satirlari().back().ends_with(
        " WARNING  vesikon.ayarlar: okunamayan ayarlar dosyasi saklandi"));

    ayarlar::ata("dil", "en");
    ayarlar::kaydet();
    EXPECT_EQ(deneme::oku(bozuk), eski);
    EXPECT_EQ(Json::parse(deneme::oku(dosya()))["dil"], "en");

    // A file that reads, or none at all, is never kept aside.
    std::filesystem::remove(bozuk);
    ayarlar::yukle();
    ayarlar::kaydet();
    std::filesystem::remove(dosya());
    ayarlar::yukle();
    ayarlar::kaydet();
    EXPECT_FALSE(std::filesystem::exists(bozuk));
}

// A named pipe or a device in the settings file's place is a file that
// cannot be read: the start goes on at once with the defaults and the
// warning, instead of waiting for a writer or filling the memory.
TEST_F(Ayarlar, DuzenliDosyaOlmayanOkunamaz) {
    const std::pair<const char*, std::function<void()>> durumlar[] = {
        {"boru", [] { ASSERT_EQ(::mkfifo(dosya().c_str(), 0600), 0); }},
        {"/dev/zero", [] { std::filesystem::create_symlink("/dev/zero", dosya()); }},
    };
    for (const auto& [ad, kur] : durumlar) {
        SCOPED_TRACE(ad);
        std::filesystem::remove_all(dosya());
        kur();
        const int kod = deneme::sinirli_cocukta([] {
            ayarlar::ata("dpi", 600);
            ayarlar::yukle();
            return ayarlar::al("dpi") == 300 ? 0 : 1;
        });
        EXPECT_EQ(kod, 0);
        const auto satirlar = deneme::gunluk_satirlari();
        EXPECT_TRUE(
            !satirlar.empty() &&
            satirlar.back().ends_with(" WARNING  vesikon.ayarlar: ayarlar okunamadi: DosyaHatasi"));
    }
    std::filesystem::remove_all(dosya());
}

// Odd values under every key, and odd whole files, read on a stack as small
// as Windows gives its main thread: a known key takes the file's value as it
// is and writes it back, or the whole file is refused with the warning.
TEST_F(Ayarlar, TuhafDegerlerleCokmez) {
    std::vector<std::string> anahtarlar(ayarlar::ANAHTARLAR.begin(), ayarlar::ANAHTARLAR.end());
    anahtarlar.emplace_back("baska");
    std::vector<std::pair<std::string, std::string>> dosyalar;  // key ("" for none), content
    for (const std::string& anahtar : anahtarlar) {
        for (const Json& deger : deneme::tuhaf_degerler())
            dosyalar.emplace_back(anahtar, Json{{anahtar, deger}}.dump(
                                               -1, ' ', false, Json::error_handler_t::replace));
        dosyalar.emplace_back(anahtar,
                              "{\"" + anahtar + "\": " + deneme::ic_ice_liste(100000) + "}");
    }
    for (const std::string& icerik : deneme::tuhaf_dosyalar()) dosyalar.emplace_back("", icerik);

    for (const auto& [anahtar, icerik] : dosyalar) {
        SCOPED_TRACE(anahtar + " " + icerik.substr(0, 40));
        Json kok;
        bool reddedilir = false;
        try {
            kok = json_coz(icerik);
            reddedilir = !kok.is_object();
        } catch (const JsonSozdizimiHatasi&) {
            reddedilir = true;
        }
        deneme::yaz(dosya(), icerik);
        const auto satir_sayisi = reddedilir ? deneme::gunluk_satirlari().size() : 0;
        deneme::kucuk_yiginda([] {
            ayarlar::yukle();
            ayarlar::kaydet();
            ayarlar::yukle();
        });
        Json beklenen = Json::parse(VARSAYILAN_DOSYA);
        if (!reddedilir && beklenen.contains(anahtar)) beklenen[anahtar] = kok[anahtar];
        for (const auto a : ayarlar::ANAHTARLAR)
            EXPECT_EQ(ayarlar::al(a), beklenen[std::string(a)]) << a;
        if (reddedilir) {
            const auto satirlar = deneme::gunluk_satirlari();
            ASSERT_GT(satirlar.size(), satir_sayisi);
            EXPECT_NE(satirlar[satir_sayisi].find(" WARNING  vesikon.ayarlar: ayarlar okunamadi: "),
                      std::string::npos);
            EXPECT_EQ(deneme::oku(dosya()), VARSAYILAN_DOSYA);
        }
    }
}

// Through the user's own link (a dotfiles manager's) the settings are read
// from the file it leads to and written whole beside that file, then renamed
// over it: the link stays and nothing else is left, in either folder. A
// link that leads nowhere yet gets its file.
TEST_F(Ayarlar, KullanicininBagindanOkunurVeYazilir) {
    namespace fs = std::filesystem;
    const auto depo = deneme::test_klasoru() / "depo";
    const auto dis = depo / "ayar.json";
    const auto adlar = [](const fs::path& klasor) {
        std::set<fs::path> adlar;
        for (const auto& g : fs::directory_iterator(klasor)) adlar.insert(g.path());
        return adlar;
    };
    for (const bool hedef_var : {true, false}) {
        SCOPED_TRACE(hedef_var ? "hedef var" : "bos bag");
        fs::remove_all(depo);
        fs::create_directories(depo);
        if (hedef_var) deneme::yaz(dis, R"({"dpi": 600})");
        fs::create_symlink(dis, dosya());
        ayarlar::yukle();
        EXPECT_EQ(ayarlar::al("dpi"), hedef_var ? 600 : 300);
        const auto once = adlar(dosya().parent_path());
        ayarlar::ata("dpi", 300);
        ayarlar::kaydet();
        EXPECT_TRUE(fs::is_symlink(dosya()));
        EXPECT_EQ(deneme::oku(dis), VARSAYILAN_DOSYA);
        EXPECT_EQ(fs::status(dis).permissions(), fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(adlar(dosya().parent_path()), once);
        EXPECT_EQ(adlar(depo), std::set<fs::path>{dis});
        fs::remove(dosya());
    }
}

// What another user placed at the settings file's name, their link or their
// file, is neither read nor written: the warning names the refusal, and the
// first write keeps it aside and writes the user's own file.
TEST_F(Ayarlar, BaskasininDosyasiYaDaBagiKullanilmaz) {
    namespace fs = std::filesystem;
    if (::geteuid() != 0) GTEST_SKIP() << "needs root";
    const auto dis = deneme::test_klasoru() / "baskasinin_ayari.json";
    for (const bool bag : {true, false}) {
        SCOPED_TRACE(bag ? "bag" : "dosya");
        deneme::yaz(dis, R"({"dpi": 600})");
        if (bag)
            fs::create_symlink(dis, dosya());
        else
            fs::rename(dis, dosya());
        ASSERT_EQ(::lchown(dosya().c_str(), 65534, 65534), 0);
        ayarlar::yukle();
        EXPECT_EQ(ayarlar::al("dpi"), 300);
        EXPECT_TRUE(deneme::gunluk_satirlari().back().ends_with(
            " WARNING  vesikon.ayarlar: ayarlar okunamadi: DosyaReddedildi"));
        ayarlar::kaydet();
        EXPECT_EQ(deneme::oku(dosya()), VARSAYILAN_DOSYA);
        EXPECT_FALSE(fs::is_symlink(dosya()));
        const auto bozuk = fs::path(dosya()) += ayarlar::BOZUK_EKI;
        EXPECT_EQ(fs::is_symlink(bozuk), bag);
        EXPECT_EQ(deneme::oku(bozuk), R"({"dpi": 600})");
        fs::remove(bozuk);
        fs::remove(dis);
    }
    // Written without a read first: refused too.
    fs::remove(dosya());
    deneme::yaz(dis, "baskasinin");
    fs::create_symlink(dis, dosya());
    ASSERT_EQ(::lchown(dosya().c_str(), 65534, 65534), 0);
    ayarlar::kaydet();
    EXPECT_TRUE(deneme::gunluk_satirlari().back().ends_with(
        " WARNING  vesikon.ayarlar: ayarlar yazilamadi: DosyaReddedildi"));
    EXPECT_EQ(deneme::oku(dis), "baskasinin");
    fs::remove(dosya());
}

TEST_F(Ayarlar, YazilamayinceUyariProgramSurer) {
    std::filesystem::create_directories(dosya() / "icerik");
    ayarlar::kaydet();
    EXPECT_TRUE(deneme::gunluk_satirlari().back().ends_with(
        " WARNING  vesikon.ayarlar: ayarlar yazilamadi: DosyaHatasi"));
    EXPECT_TRUE(std::filesystem::is_directory(dosya() / "icerik"));
}

// A write that fails midway (here: no file may grow past 4 KiB, as on a full
// disk) leaves the last good file whole, with the user's own sizes in it.
TEST_F(Ayarlar, YarimKalanYazmaEskiDosyayiKorur) {
    const auto yerel = deneme::test_klasoru() / "disk_dolu";
    const auto sonuc = deneme::yardimci_calistir("ayarlar_disk_dolu", yerel);
    ASSERT_FALSE(sonuc.sinyalle);
    ASSERT_EQ(sonuc.kod, 0);
    const auto ayar = yerel / "Vesikon" / "ayarlar.json";
    const Json okunan = Json::parse(deneme::oku(ayar));
    EXPECT_EQ(okunan["dil"], "sistem");
    EXPECT_EQ(okunan["ozel_olculer"].size(), 200u);
    const auto satirlar = deneme::gunluk_satirlari(yerel / "Vesikon" / "log" / "vesikon.log");
    ASSERT_FALSE(satirlar.empty());
    EXPECT_TRUE(satirlar.back().ends_with("ayarlar yazilamadi: DosyaHatasi"));
    int dosya_sayisi = 0;
    for ([[maybe_unused]] const auto& g : std::filesystem::directory_iterator(yerel / "Vesikon"))
        ++dosya_sayisi;
    EXPECT_EQ(dosya_sayisi, 3);  // ayarlar.json, cokme.log, log/: no leftover
}

TEST_F(Ayarlar, SaltOkunurDosyaYazilmazUyariVerilir) {
    const auto yerel = deneme::test_klasoru() / "salt_okunur";
    const auto sonuc = deneme::yardimci_calistir("ayarlar_salt_okunur", yerel);
    ASSERT_FALSE(sonuc.sinyalle);
    ASSERT_EQ(sonuc.kod, 0);
    EXPECT_EQ(deneme::oku(yerel / "Vesikon" / "ayarlar.json"), VARSAYILAN_DOSYA);
    const auto satirlar = deneme::gunluk_satirlari(yerel / "Vesikon" / "log" / "vesikon.log");
    ASSERT_FALSE(satirlar.empty());
    EXPECT_TRUE(
        satirlar.back().ends_with(" WARNING  vesikon.ayarlar: ayarlar yazilamadi: DosyaHatasi"));
}

// The folder and the file are the user's alone, also a file that an older
// version left readable to everyone.
TEST_F(Ayarlar, IlkYazmaVeriKlasorunuOlusturur) {
    namespace fs = std::filesystem;
    const auto yerel = deneme::test_klasoru() / "klasorsuz";
    const auto sonuc = deneme::yardimci_calistir("ayarlar_klasorsuz", yerel);
    ASSERT_EQ(sonuc.kod, 0);
    EXPECT_EQ(deneme::oku(yerel / "Vesikon" / "ayarlar.json"), VARSAYILAN_DOSYA);
    const auto izin = [](const fs::path& yol) {
        return static_cast<int>(fs::status(yol).permissions());
    };
    EXPECT_EQ(izin(yerel / "Vesikon"), 0700);
    EXPECT_EQ(izin(yerel / "Vesikon" / "ayarlar.json"), 0600);

    ayarlar::kaydet();
    fs::permissions(dosya(), static_cast<fs::perms>(0644));
    ayarlar::kaydet();
    EXPECT_EQ(izin(dosya()), 0600);
}

}  // namespace
}  // namespace vesikon
