// The self-test as the installed program runs it: `vesikon --oz-denetim DIR`.
// Broken packages are made on a copy of the program and its data files.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <functional>

#include "cekirdek/birim.h"
#include "cekirdek/kok.h"
#include "cekirdek/olculer.h"
#include "cekirdek/sayfa.h"
#include "kabuk/derleme.h"
#include "testler/ornekler.h"
#include "testler/uygulama/calistirma.h"

namespace vesikon {
namespace {

namespace fs = std::filesystem;
using deneme::Satir;

const fs::path YUZ = fs::path(VESIKON_ORNEKLER) / "obama.jpg";

std::vector<std::string> anahtarlar(const Json& j) {
    std::vector<std::string> sonuc;
    for (auto i = j.begin(); i != j.end(); ++i) sonuc.push_back(i.key());
    return sonuc;
}

Json rapor(const fs::path& klasor) { return Json::parse(deneme::oku(klasor / "oz_denetim.json")); }

Olcu icao_genel() {
    for (const auto& o : yukle())
        if (o.kod == "icao_genel") return o;
    throw std::runtime_error("icao_genel yok");
}

TEST(OzDenetim, KurulanProgramdaGecerVeRaporuTamYazar) {
    ORNEKLER_GEREKIR();
    const fs::path calisma = deneme::calisma_klasoru("gecer");
    // Parents that do not exist yet are made.
    const fs::path klasor = calisma / "a" / "b";
    fs::create_directories(klasor);
    fs::copy_file(YUZ, klasor / "yuz.jpg");
    // Outputs of an earlier run are replaced.
    for (const char* eski : {"oz_denetim.json", "tek.jpg", "sayfa.jpg"})
        deneme::yaz(klasor / eski, "eski");

    const auto bitis = deneme::calistir(calisma / "veri", {"--oz-denetim", deneme::q(klasor)});
    ASSERT_TRUE(bitis.bitti);
    EXPECT_EQ(bitis.kod, 0);

    const std::string metin = deneme::oku(klasor / "oz_denetim.json");
    const Json r = Json::parse(metin);
    EXPECT_EQ(anahtarlar(r),
              (std::vector<std::string>{"surum", "derlenmis", "olcu_sayisi", "paket_eksik", "paket",
                                        "bos_goruntude_yuz", "yuz_sayisi", "model", "tek", "sayfa",
                                        "dpi", "ucretsiz", "tamam"}));
    // One blank per level, "[]" for the empty list, no line end after the brace.
    EXPECT_EQ(metin, r.dump(1));
    EXPECT_NE(metin.find("\"paket_eksik\": [],"), std::string::npos);
    EXPECT_EQ(r["surum"], "1.0.0");
    EXPECT_EQ(r["derlenmis"], derlenmis());
    EXPECT_EQ(r["olcu_sayisi"], yukle().size());
    EXPECT_EQ(r["bos_goruntude_yuz"], false);
    EXPECT_EQ(r["yuz_sayisi"], 1);
    for (const char* adim : {"paket", "model", "ucretsiz"}) {
        EXPECT_EQ(anahtarlar(r[adim]), (std::vector<std::string>{"tamam", "ms"})) << adim;
        EXPECT_EQ(r[adim]["tamam"], true) << adim;
        EXPECT_TRUE(r[adim]["ms"].is_number_integer()) << adim;
    }
    const Olcu o = icao_genel();
    const Sayfa s = yerlesim(o.genislik_mm, o.yukseklik_mm);
    EXPECT_EQ(r["tek"], Json::array({mm_px(o.genislik_mm, 300), mm_px(o.yukseklik_mm, 300)}));
    EXPECT_EQ(r["sayfa"], Json::array({mm_px(s.genislik_mm, 300), mm_px(s.yukseklik_mm, 300)}));
    EXPECT_EQ(r["dpi"], Json::array({300, 300}));
    EXPECT_EQ(r["tamam"], true);
    for (const char* cikti : {"tek.jpg", "sayfa.jpg"})
        EXPECT_TRUE(deneme::oku(klasor / cikti).starts_with("\xFF\xD8")) << cikti;

    const auto satirlar = deneme::gunluk(calisma / "veri");
    ASSERT_GE(satirlar.size(), 2u);
    EXPECT_EQ(satirlar[satirlar.size() - 2],
              (Satir{"INFO", "vesikon.oz_denetim", "oz denetim tamam=True"}));
    EXPECT_EQ(satirlar.back(), (Satir{"INFO", "vesikon", "cikis sebep=oz_denetim"}));
    EXPECT_EQ(deneme::sayi(satirlar, "baslatiliyor"), 0);
}

// A broken package on a copy, and what the report and the log must show.
struct Bozulma {
    const char* ad;
    std::function<void(const fs::path& kok)> boz;
    std::function<void(const Json& r, const fs::path& klasor)> bak;
    const char* hata_satiri;  // the one "oz denetim adim=..." line, or none
    // Test names and messages show the case by its name.
    friend void PrintTo(const Bozulma& d, std::ostream* os) { *os << d.ad; }
};

void paket_eksigi(const Json& r, const std::vector<std::string>& beklenen) {
    EXPECT_EQ(r["paket"], (Json{{"tamam", false}, {"ms", r["paket"]["ms"]}}));
    EXPECT_TRUE(r["paket"]["ms"].is_number_integer());
    EXPECT_EQ(r["paket_eksik"], Json(beklenen));
    EXPECT_FALSE(r.contains("olcu_sayisi"));
}

const Bozulma BOZULMALAR[] = {
    {"yardim_sayfasi_yok", [](const fs::path& kok) { fs::remove(kok / "yardim/en/sss.md"); },
     [](const Json& r, const fs::path&) {
         paket_eksigi(r, {"yardim/en/sss.md"});
         EXPECT_EQ(r["ucretsiz"]["tamam"], true);
     },
     nullptr},
    {"yardim_sayfasi_klasor",
     [](const fs::path& kok) {
         fs::remove(kok / "yardim/tr/baslarken.md");
         fs::create_directory(kok / "yardim/tr/baslarken.md");
     },
     [](const Json& r, const fs::path&) { paket_eksigi(r, {"yardim/tr/baslarken.md"}); }, nullptr},
    {"model_bayti_degisti",
     [](const fs::path& kok) {
         const fs::path model = kok / "modeller/face_landmarks_detector.tflite";
         std::string bayt = deneme::oku(model);
         bayt[bayt.size() / 2] ^= 0x01;
         deneme::yaz(model, bayt);
     },
     [](const Json& r, const fs::path&) {
         paket_eksigi(r, {"model:face_landmarks_detector.tflite"});
     },
     nullptr},
    {"model_yok", [](const fs::path& kok) { fs::remove(kok / "modeller/face_detector.tflite"); },
     [](const Json& r, const fs::path&) {
         paket_eksigi(r, {"model:face_detector.tflite"});
         EXPECT_EQ(r["model"], (Json{{"tamam", false}, {"hata", "DosyaBulunamadi"}}));
         EXPECT_FALSE(r.contains("bos_goruntude_yuz"));
         EXPECT_EQ(r["ucretsiz"]["tamam"], true);
     },
     "oz denetim adim=model tur=DosyaBulunamadi"},
    {"simgeler_yalniz_png",
     [](const fs::path& kok) {
         const fs::path simgeler = kok / "arayuz/orlavik_tema/simgeler";
         fs::remove_all(simgeler);
         fs::create_directories(simgeler);
         deneme::yaz(simgeler / "onay.png", "png");
     },
     [](const Json& r, const fs::path&) { paket_eksigi(r, {"arayuz/orlavik_tema/simgeler"}); },
     nullptr},
    {"denetim_simgeleri_yok",
     [](const fs::path& kok) {
         const fs::path simgeler = kok / "arayuz/orlavik_tema/simgeler";
         fs::remove(simgeler / "ic_fluent_warning_20_regular.svg");
         fs::remove(simgeler / "ic_fluent_info_20_regular.svg");
     },
     [](const Json& r, const fs::path&) {
         // The other icons are still there: each one the checklist draws is
         // looked for by name.
         paket_eksigi(r, {"arayuz/orlavik_tema/simgeler/ic_fluent_warning_20_regular.svg",
                          "arayuz/orlavik_tema/simgeler/ic_fluent_info_20_regular.svg"});
         EXPECT_EQ(r["ucretsiz"]["tamam"], true);
     },
     nullptr},
    {"icao_genel_yok",
     [](const fs::path& kok) {
         const fs::path dosya = kok / "cekirdek/olculer.json";
         Json olculer = Json::parse(deneme::oku(dosya));
         olculer.erase(std::remove_if(olculer.begin(), olculer.end(),
                                      [](const Json& o) { return o["kod"] == "icao_genel"; }),
                       olculer.end());
         deneme::yaz(dosya, olculer.dump(2));
     },
     [](const Json& r, const fs::path& klasor) {
         EXPECT_EQ(r["paket"]["tamam"], true);
         EXPECT_EQ(r["olcu_sayisi"], yukle().size() - 1);
         EXPECT_EQ(r["ucretsiz"], (Json{{"tamam", false}, {"hata", "EksikOge"}}));
         for (const char* uye : {"tek", "sayfa", "dpi"}) EXPECT_FALSE(r.contains(uye)) << uye;
         EXPECT_FALSE(fs::exists(klasor / "tek.jpg"));
         EXPECT_EQ(r["model"]["tamam"], true);
     },
     "oz denetim adim=ucretsiz tur=EksikOge"},
};

class OzDenetimBozukPaket : public testing::TestWithParam<Bozulma> {};

TEST_P(OzDenetimBozukPaket, AdimiBasarisizSayarVeBirIleBiter) {
    const Bozulma& b = GetParam();
    const fs::path calisma = deneme::calisma_klasoru(std::string("bozuk_") + b.ad);
    const fs::path prog = deneme::paket_kopyala(calisma / "paket");
    b.boz(calisma / "paket");
    const fs::path klasor = calisma / "cikti";

    const auto bitis =
        deneme::calistir(calisma / "veri", {"--oz-denetim", deneme::q(klasor)}, prog);
    ASSERT_TRUE(bitis.bitti);
    EXPECT_EQ(bitis.kod, 1);
    const Json r = rapor(klasor);
    EXPECT_EQ(r["tamam"], false);
    EXPECT_EQ(anahtarlar(r).back(), "tamam");
    b.bak(r, klasor);

    const auto satirlar = deneme::gunluk(calisma / "veri");
    std::vector<Satir> hata_satirlari;
    std::copy_if(satirlar.begin(), satirlar.end(), std::back_inserter(hata_satirlari),
                 [](const Satir& s) { return s.mesaj.starts_with("oz denetim adim="); });
    if (b.hata_satiri)
        EXPECT_EQ(hata_satirlari,
                  (std::vector<Satir>{{"ERROR", "vesikon.oz_denetim", b.hata_satiri}}));
    else
        EXPECT_TRUE(hata_satirlari.empty());
    ASSERT_GE(satirlar.size(), 2u);
    EXPECT_EQ(satirlar[satirlar.size() - 2].mesaj, "oz denetim tamam=False");
}

INSTANTIATE_TEST_SUITE_P(, OzDenetimBozukPaket, testing::ValuesIn(BOZULMALAR),
                         [](const auto& bilgi) { return std::string(bilgi.param.ad); });

TEST(OzDenetim, KlasorYerineDosyaBirIleBiterRaporYazmaz) {
    const fs::path calisma = deneme::calisma_klasoru("dosya");
    deneme::yaz(calisma / "engel", "x");

    const auto bitis =
        deneme::calistir(calisma / "veri", {"--oz-denetim", deneme::q(calisma / "engel")});
    ASSERT_TRUE(bitis.bitti);
    EXPECT_EQ(bitis.kod, 1);
    EXPECT_EQ(deneme::oku(calisma / "engel"), "x");
    const auto satirlar = deneme::gunluk(calisma / "veri");
    ASSERT_EQ(satirlar.size(), 1u);
    EXPECT_EQ(satirlar[0].seviye, "CRITICAL");
    EXPECT_TRUE(satirlar[0].mesaj.starts_with("yakalanmamis istisna: DosyaHatasi ["))
        << satirlar[0].mesaj;
}

// The disk fills up under files small enough to sit whole in a write buffer:
// the photo, then the report too. The failure shows, and the photos of the
// earlier run keep their bytes; its report, which would tell of more than
// this run found, goes, and the console says so.
TEST(OzDenetim, DoluDiskteOncekiCiktilarKalir) {
    struct Satir {
        const char* ad;
        rlim_t sinir;  // bytes; the photo takes some 6.7 KB, the report a few hundred
        bool rapor_yazilir;
    };
    for (const Satir& s : {Satir{"tek", 1024, true}, Satir{"rapor", 128, false}}) {
        SCOPED_TRACE(s.ad);
        const fs::path calisma = deneme::calisma_klasoru(std::string("dolu_") + s.ad);
        const fs::path klasor = calisma / "cikti";
        fs::create_directories(klasor);
        for (const char* eski : {"oz_denetim.json", "tek.jpg", "sayfa.jpg"})
            deneme::yaz(klasor / eski, "eski");

        // The program inherits the limit, and the ignored signal with it.
        const auto eski_sinyal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit eski{};
        getrlimit(RLIMIT_FSIZE, &eski);
        const rlimit sinir{s.sinir, eski.rlim_max};
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &sinir), 0);
        const auto bitis = deneme::calistir(calisma / "veri", {"--oz-denetim", deneme::q(klasor)});
        setrlimit(RLIMIT_FSIZE, &eski);
        std::signal(SIGXFSZ, eski_sinyal);

        ASSERT_TRUE(bitis.bitti);
        EXPECT_EQ(bitis.kod, 1);
        for (const char* cikti : {"tek.jpg", "sayfa.jpg"})
            EXPECT_EQ(deneme::oku(klasor / cikti), "eski") << cikti;
        if (s.rapor_yazilir) {
            const Json r = rapor(klasor);
            EXPECT_EQ(r["ucretsiz"], (Json{{"tamam", false}, {"hata", "GoruntuHatasi"}}));
            EXPECT_EQ(r["tamam"], false);
        } else {
            EXPECT_FALSE(fs::exists(klasor / "oz_denetim.json"));
            EXPECT_NE(bitis.konsol.find("onceki oz_denetim.json silindi"), std::string::npos)
                << bitis.konsol;
        }
    }
}

// Names in the folder that are not regular files, as another user may set
// them up in a folder all can write: nothing is written through them, the
// step or the run fails, and the console names the file.
TEST(OzDenetim, DuzenliOlmayanCiktiAdinaYazmaz) {
    struct Satir {
        const char* ad;
        const char* cikti;  // the name made into something else
        bool bag;           // a link to a file outside the folder, else a folder
    };
    const Satir satirlar[] = {
        {"sayfa_bag", "sayfa.jpg", true},
        {"tek_klasor", "tek.jpg", false},
        {"rapor_bag", "oz_denetim.json", true},
    };
    for (const Satir& s : satirlar) {
        SCOPED_TRACE(s.ad);
        const fs::path calisma = deneme::calisma_klasoru(std::string("duzensiz_") + s.ad);
        const fs::path klasor = calisma / "cikti";
        const fs::path tez = calisma / "tez.txt";
        fs::create_directories(klasor);
        deneme::yaz(tez, "tez");
        if (s.bag)
            fs::create_symlink(tez, klasor / s.cikti);
        else
            fs::create_directory(klasor / s.cikti);

        const auto bitis = deneme::calistir(calisma / "veri", {"--oz-denetim", deneme::q(klasor)});
        ASSERT_TRUE(bitis.bitti);
        EXPECT_EQ(bitis.kod, 1);
        // Not compared with EXPECT_EQ: a written target would fill the output.
        EXPECT_TRUE(deneme::oku(tez) == "tez") << "the link's target was written";
        EXPECT_NE(bitis.konsol.find(std::string(s.cikti) + " duzenli bir dosya degil"),
                  std::string::npos)
            << bitis.konsol;
        if (std::string_view(s.cikti) == "oz_denetim.json") {
            // No report at all; the link goes with the run, its target stays.
            EXPECT_FALSE(fs::exists(fs::symlink_status(klasor / s.cikti)));
            EXPECT_NE(bitis.konsol.find("oz_denetim.json bagi kaldirildi"), std::string::npos);
            EXPECT_TRUE(fs::is_regular_file(klasor / "tek.jpg"));
            const auto gunluk = deneme::gunluk(calisma / "veri");
            ASSERT_FALSE(gunluk.empty());
            EXPECT_TRUE(
                gunluk.back().mesaj.starts_with("yakalanmamis istisna: DuzenliDosyaDegil ["))
                << gunluk.back().mesaj;
        } else {
            EXPECT_EQ(fs::is_symlink(klasor / s.cikti), s.bag);
            const Json r = rapor(klasor);
            EXPECT_EQ(r["ucretsiz"], (Json{{"tamam", false}, {"hata", "DuzenliDosyaDegil"}}));
            EXPECT_EQ(r["tamam"], false);
            EXPECT_FALSE(r.contains("tek"));
        }
    }
}

TEST(OzDenetim, KomutSatiri) {
    const fs::path calisma = deneme::calisma_klasoru("komut");

    // No folder after the switch: nothing runs, the exit line, code 2.
    auto bitis = deneme::calistir(calisma / "veri1", {"--oz-denetim"});
    ASSERT_TRUE(bitis.bitti);
    EXPECT_EQ(bitis.kod, 2);
    EXPECT_EQ(deneme::gunluk(calisma / "veri1"),
              (std::vector<Satir>{{"INFO", "vesikon", "cikis sebep=oz_denetim"}}));

    // Given twice: the folder after the first one, made with its parents.
    const fs::path birinci = calisma / "birinci" / "alt";
    bitis = deneme::calistir(calisma / "veri2", {"--oz-denetim", deneme::q(birinci), "--oz-denetim",
                                                 deneme::q(calisma / "ikinci")});
    ASSERT_TRUE(bitis.bitti);
    EXPECT_EQ(bitis.kod, 0);
    EXPECT_TRUE(fs::is_regular_file(birinci / "oz_denetim.json"));
    EXPECT_FALSE(fs::exists(calisma / "ikinci"));
}

}  // namespace
}  // namespace vesikon
