// A normal start and its end, and starts that fail on a broken package.
#include "uygulama/baslat.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "testler/uygulama/calistirma.h"

namespace vesikon {
namespace {

namespace fs = std::filesystem;
using deneme::Satir;

// The program's start-up run by this test program (see ana.cpp), which
// closes the window once it is up, with a photo path on the command line.
TEST(Baslatma, PencereKapanincaGeometriKalirVeSifirIleBiter) {
    const fs::path yerel = deneme::calisma_klasoru("kapanis");
    fs::create_directories(yerel / "Vesikon");
    deneme::yaz(yerel / "Vesikon" / "ayarlar.json", R"({"dil": "tr"})");
    const fs::path foto = fs::path(VESIKON_ORNEKLER) / "obama.jpg";

    auto surec = deneme::baslat(yerel, {"--program", deneme::q(foto)},
                                QCoreApplication::applicationFilePath().toStdString());
    const auto bitis = deneme::bekle(*surec);
    ASSERT_TRUE(bitis.bitti);
    EXPECT_EQ(bitis.kod, 0);

    std::istringstream cikti(surec->readAllStandardOutput().toStdString());
    int x = 0, y = 0, w = 0, h = 0;
    ASSERT_TRUE(cikti >> x >> y >> w >> h);
    const Json ayarlar = Json::parse(deneme::oku(yerel / "Vesikon" / "ayarlar.json"));
    EXPECT_EQ(ayarlar["pencere"], Json::array({x, y, w, h}));
    EXPECT_EQ(ayarlar["dil"], "tr");

    const auto satirlar = deneme::gunluk(yerel);
    ASSERT_GE(satirlar.size(), 4u);
    EXPECT_EQ(satirlar.front(), (Satir{"INFO", "vesikon", "baslatiliyor"}));
    EXPECT_EQ(deneme::sayi(satirlar, "hazir surum=1.0.0 dil=tr"), 1);
    EXPECT_EQ(satirlar[satirlar.size() - 2],
              (Satir{"INFO", "vesikon", "cikis sebep=pencere_menusu"}));
    EXPECT_EQ(satirlar.back(), (Satir{"INFO", "vesikon", "kapaniyor (kod=0)"}));
    // A photo named on the command line is not opened.
    EXPECT_TRUE(std::none_of(satirlar.begin(), satirlar.end(), [](const Satir& s) {
        return s.mesaj.starts_with("fotograf acildi");
    }));
}

// The keys of the [Desktop Entry] group of a desktop entry file.
std::map<std::string, std::string> masaustu_girdisi(const fs::path& dosya) {
    std::map<std::string, std::string> anahtarlar;
    std::istringstream metin(deneme::oku(dosya));
    bool grupta = false;
    for (std::string satir; std::getline(metin, satir);) {
        if (satir.starts_with('[')) grupta = satir == "[Desktop Entry]";
        const auto esit = satir.find('=');
        if (grupta && esit != std::string::npos)
            anahtarlar[satir.substr(0, esit)] = satir.substr(esit + 1);
    }
    return anahtarlar;
}

// The desktop finds the program's entry and icon from its windows: under
// Wayland by the desktop file name, under X11 by the class of WM_CLASS, which
// Qt takes from the application name. The entry starts the program on its
// own, as it opens no photo named on the command line.
TEST(Baslatma, MasaustuGirdisiPencerelereUyar) {
    auto surec = deneme::baslat(deneme::calisma_klasoru("kimlik"), {"--program"},
                                QCoreApplication::applicationFilePath().toStdString());
    ASSERT_TRUE(deneme::bekle(*surec).bitti);
    std::istringstream cikti(surec->readAllStandardOutput().toStdString());
    std::string geometri, kimlik, ad;
    std::getline(cikti, geometri);
    ASSERT_TRUE(cikti >> kimlik >> ad);

    const fs::path dosya = fs::path(VESIKON_KAYNAK_KOKU) / "uygulama" / (kimlik + ".desktop");
    ASSERT_TRUE(fs::is_regular_file(dosya)) << dosya;
    const auto girdi = masaustu_girdisi(dosya);
    EXPECT_EQ(girdi.at("StartupWMClass"), ad);
    EXPECT_EQ(girdi.at("Icon"), kimlik);
    EXPECT_EQ(girdi.at("Exec"), deneme::program().filename().string());
    EXPECT_FALSE(girdi.contains("MimeType"));
}

// The data folder is the user's alone: made so, or made so at the start when
// an older version left it open to everyone; a settings write that a kill
// cut off is cleared away, and another name is not.
TEST(Baslatma, VeriKlasoruYalnizKullaniciya) {
    for (const bool eski : {false, true}) {
        SCOPED_TRACE(eski ? "eski klasor" : "yeni klasor");
        const fs::path yerel = deneme::calisma_klasoru(eski ? "eski_klasor" : "yeni_klasor");
        const fs::path veri = yerel / "Vesikon";
        if (eski) {
            fs::create_directories(veri / "log");
            for (const char* ad : {"ayarlar.json", "cokme.log", "log/vesikon.log",
                                   "ayarlar.json.XyZabc", "ayarlar.json.yedek"})
                deneme::yaz(veri / ad, ad == std::string_view("ayarlar.json") ? "{}" : "");
            for (const char* ad : {"", "log"}) fs::permissions(veri / ad, fs::perms(0755));
        }
        auto surec = deneme::baslat(yerel, {});
        ASSERT_TRUE(deneme::hazir_bekle(yerel));
        const auto izin = [&](const char* ad) {
            return static_cast<int>(fs::symlink_status(veri / ad).permissions());
        };
        EXPECT_EQ(izin(""), 0700);
        EXPECT_EQ(izin("log"), 0700);
        for (const char* ad : {"calisiyor.lock", "cokme.log", "log/vesikon.log"})
            EXPECT_EQ(izin(ad), 0600) << ad;
        if (eski) {
            EXPECT_EQ(izin("ayarlar.json"), 0600);
            EXPECT_FALSE(fs::exists(veri / "ayarlar.json.XyZabc"));
            EXPECT_EQ(izin("ayarlar.json.yedek"), 0644);
        }
    }
}

// Without a place for the log the program cannot say anything: it ends with 1.
TEST(Baslatma, GunlukKurulamazsaBirIleBiter) {
    const fs::path calisma = deneme::calisma_klasoru("gunluksuz");
    deneme::yaz(calisma / "dosya", "x");
    for (const QStringList& argumanlar : {QStringList{}, QStringList{"--oz-denetim", "od"}}) {
        const auto bitis = deneme::calistir(calisma / "dosya", argumanlar);
        ASSERT_TRUE(bitis.bitti);
        EXPECT_EQ(bitis.kod, 1) << argumanlar.join(' ').toStdString();
    }
    EXPECT_EQ(deneme::oku(calisma / "dosya"), "x");
}

// Everything under a folder as it stands: names, kinds, owners, permissions,
// contents and where links point.
std::vector<std::string> klasor_durumu(const fs::path& kok) {
    std::vector<std::string> durum;
    for (const auto& g : fs::recursive_directory_iterator(kok)) {
        struct stat bilgi {};
        ::lstat(g.path().c_str(), &bilgi);
        std::string satir = g.path().string() + " " + std::to_string(bilgi.st_mode) + " " +
                            std::to_string(bilgi.st_uid) + " ";
        if (g.is_symlink())
            satir += fs::read_symlink(g.path()).string();
        else if (g.is_regular_file())
            satir += deneme::oku(g.path());
        durum.push_back(satir);
    }
    std::sort(durum.begin(), durum.end());
    return durum;
}

struct ReddedilenKlasor {
    const char* ad;
    // Sets up the data folder `veri`, with links into `kurban`, the user's
    // own files; false when only root could (the folder of another user).
    std::function<bool(const fs::path& veri, const fs::path& kurban)> kur;
    const char* klasor;  // the refused folder, under the data folder
    const char* neden;   // the console's sentence, with %s for the folder
    friend void PrintTo(const ReddedilenKlasor& d, std::ostream* os) { *os << d.ad; }
};

// A data folder prepared by someone else: its settings and log are links to
// the victim's own files.
void tuzak_kur(const fs::path& veri, const fs::path& kurban) {
    fs::create_directories(veri / "log");
    fs::create_symlink(kurban / "config", veri / "ayarlar.json");
    fs::create_symlink(kurban / "notlar", veri / "log" / "vesikon.log");
    fs::create_symlink(kurban / "cokme", veri / "cokme.log");
}

bool baskasina_ver(const fs::path& veri) {
    if (::geteuid() != 0) return false;
    for (const auto& g : fs::recursive_directory_iterator(veri))
        if (::lchown(g.path().c_str(), 65534, 65534) != 0) return false;
    return ::lchown(veri.c_str(), 65534, 65534) == 0;
}

const ReddedilenKlasor REDDEDILEN_KLASORLER[] = {
    {"herkese_acik",
     [](const fs::path& veri, const fs::path& kurban) {
         tuzak_kur(veri, kurban);
         fs::permissions(veri, fs::perms::all);
         fs::permissions(veri / "log", fs::perms::all);
         return true;
     },
     "", "Vesikon cannot start: other users may write to the folder %s.\n"},
    {"baskasinin",
     [](const fs::path& veri, const fs::path& kurban) {
         tuzak_kur(veri, kurban);
         return baskasina_ver(veri);
     },
     "", "Vesikon cannot start: the folder %s belongs to another user.\n"},
    {"bag",
     [](const fs::path& veri, const fs::path& kurban) {
         fs::create_directory_symlink(kurban, veri);
         return true;
     },
     "", "Vesikon cannot start: the folder %s is a link.\n"},
    {"log_herkese_acik",
     [](const fs::path& veri, const fs::path& kurban) {
         tuzak_kur(veri, kurban);
         fs::permissions(veri, fs::perms::owner_all);
         fs::permissions(veri / "log", fs::perms::all);
         return true;
     },
     "log", "Vesikon cannot start: other users may write to the folder %s.\n"},
    {"log_bag",
     [](const fs::path& veri, const fs::path& kurban) {
         fs::create_directories(veri);
         fs::permissions(veri, fs::perms::owner_all);
         fs::create_directory_symlink(kurban, veri / "log");
         return true;
     },
     "log", "Vesikon cannot start: the folder %s is a link.\n"},
};

class ReddedilenVeriKlasoru : public testing::TestWithParam<ReddedilenKlasor> {};

// A data folder or log folder that is a link, another user's, or one that
// others may write to is never used: the start, and the self-test too, ends
// with 1 before it makes or writes anything there, and says why on the
// console. The victim's files behind the links stay as they were.
TEST_P(ReddedilenVeriKlasoru, BirIleBiterVeHicbirSeyeDokunmaz) {
    const fs::path calisma = deneme::calisma_klasoru(std::string("reddedilen_") + GetParam().ad);
    const fs::path yerel = calisma / "ortak";
    const fs::path veri = yerel / "Vesikon";
    const fs::path kurban = calisma / "kurban";
    fs::create_directories(yerel);
    fs::create_directories(kurban);
    fs::permissions(kurban, fs::perms::owner_all);
    deneme::yaz(kurban / "config", "kurbanin ayari");
    deneme::yaz(kurban / "notlar", "kurbanin notlari");
    if (!GetParam().kur(veri, kurban)) GTEST_SKIP() << "needs root";
    const auto once = klasor_durumu(calisma);

    char beklenen[4096];
    std::snprintf(beklenen, sizeof beklenen, GetParam().neden,
                  (GetParam().klasor[0] ? veri / GetParam().klasor : veri).c_str());
    for (const QStringList& argumanlar :
         {QStringList{}, QStringList{"--oz-denetim", deneme::q(calisma / "od")}}) {
        SCOPED_TRACE(argumanlar.join(' ').toStdString());
        auto surec =
            deneme::baslat(yerel, argumanlar, deneme::program(), QProcess::SeparateChannels);
        const auto bitis = deneme::bekle(*surec, 20000);
        ASSERT_TRUE(bitis.bitti);
        EXPECT_EQ(bitis.kod, 1);
        EXPECT_EQ(surec->readAllStandardError().toStdString(), beklenen);
        EXPECT_EQ(klasor_durumu(calisma), once);
    }
}

INSTANTIATE_TEST_SUITE_P(, ReddedilenVeriKlasoru, testing::ValuesIn(REDDEDILEN_KLASORLER),
                         [](const auto& bilgi) { return std::string(bilgi.param.ad); });

struct BozukBaslangic {
    const char* ad;
    std::function<void(const fs::path& kok)> boz;
    const char* tur;  // the kind the critical line names
    // Test names and messages show the case by its name.
    friend void PrintTo(const BozukBaslangic& d, std::ostream* os) { *os << d.ad; }
};

const BozukBaslangic BOZUK_BASLANGICLAR[] = {
    {"olculer_bozuk",
     [](const fs::path& kok) { deneme::yaz(kok / "cekirdek/olculer.json", "[{\"kod\": "); },
     "JsonSozdizimiHatasi"},
    {"ingilizce_yok", [](const fs::path& kok) { fs::remove(kok / "diller/en.json"); },
     "DosyaBulunamadi"},
};

class BaslatmaBozukPaket : public testing::TestWithParam<BozukBaslangic> {};

TEST_P(BaslatmaBozukPaket, KritikSatirdanSonraBirIleBiter) {
    const fs::path calisma = deneme::calisma_klasoru(std::string("baslangic_") + GetParam().ad);
    const fs::path prog = deneme::paket_kopyala(calisma / "paket");
    GetParam().boz(calisma / "paket");

    const auto bitis = deneme::calistir(calisma / "veri", {}, prog);
    ASSERT_TRUE(bitis.bitti);
    EXPECT_EQ(bitis.kod, 1);
    const auto satirlar = deneme::gunluk(calisma / "veri");
    ASSERT_GE(satirlar.size(), 2u);
    EXPECT_EQ(satirlar.front().mesaj, "baslatiliyor");
    EXPECT_EQ(satirlar.back().seviye, "CRITICAL");
    EXPECT_TRUE(satirlar.back().mesaj.starts_with(
        "yakalanmamis istisna: " + std::string(GetParam().tur) + " ["))
        << satirlar.back().mesaj;
    EXPECT_TRUE(std::none_of(satirlar.begin(), satirlar.end(), [](const Satir& s) {
        return s.mesaj.starts_with("hazir") || s.mesaj.starts_with("cikis");
    }));
}

INSTANTIATE_TEST_SUITE_P(, BaslatmaBozukPaket, testing::ValuesIn(BOZUK_BASLANGICLAR),
                         [](const auto& bilgi) { return std::string(bilgi.param.ad); });

}  // namespace
}  // namespace vesikon
