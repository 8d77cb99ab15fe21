// A normal start and its end, and starts that fail on a broken package.
#include "uygulama/baslat.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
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
    // Where the refusal lies and the folder it keeps from use, from the
    // folder that holds the data folder.
    const char* yer;
    const char* klasor;
    const char* neden;  // the console's sentence, with %s for them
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

// Only root can give a file to another user.
bool baskasina_ver(const fs::path& veri) {
    if (::geteuid() != 0) return false;
    for (const auto& g : fs::recursive_directory_iterator(veri))
        if (::lchown(g.path().c_str(), 65534, 65534) != 0) return false;
    return ::lchown(veri.c_str(), 65534, 65534) == 0;
}

// A folder anyone may write to, set up as a trap beside the data folder.
fs::path acik_tuzak(const fs::path& veri, const fs::path& kurban) {
    const fs::path acik = veri.parent_path().parent_path() / "acik";
    tuzak_kur(acik, kurban);
    fs::permissions(acik, fs::perms::all);
    return acik;
}

const ReddedilenKlasor REDDEDILEN_KLASORLER[] = {
    {"herkese_acik",
     [](const fs::path& veri, const fs::path& kurban) {
         tuzak_kur(veri, kurban);
         fs::permissions(veri, fs::perms::all);
         fs::permissions(veri / "log", fs::perms::all);
         return true;
     },
     "Vesikon", "Vesikon", "Vesikon cannot start: other users may write to the folder %s.\n"},
    {"baskasinin",
     [](const fs::path& veri, const fs::path& kurban) {
         tuzak_kur(veri, kurban);
         return baskasina_ver(veri);
     },
     "Vesikon", "Vesikon", "Vesikon cannot start: the folder %s belongs to another user.\n"},
    // Another user's folder on the way: they could swap the data folder
    // after it was checked.
    {"ust_herkese_acik",
     [](const fs::path& veri, const fs::path& kurban) {
         tuzak_kur(veri, kurban);
         fs::permissions(veri, fs::perms::owner_all);
         fs::permissions(veri.parent_path(), fs::perms::all);
         return true;
     },
     ".", "Vesikon",
     "Vesikon cannot start: other users may write to the folder %s, on the way to %s.\n"},
    {"ust_baskasinin",
     [](const fs::path& veri, const fs::path& kurban) {
         tuzak_kur(veri, kurban);
         fs::permissions(veri, fs::perms::owner_all);
         return ::geteuid() == 0 && ::lchown(veri.parent_path().c_str(), 65534, 65534) == 0;
     },
     ".", "Vesikon",
     "Vesikon cannot start: the folder %s belongs to another user, on the way to %s.\n"},
    {"bag_acik_klasore",
     [](const fs::path& veri, const fs::path& kurban) {
         fs::create_directory_symlink(acik_tuzak(veri, kurban), veri);
         return true;
     },
     "../acik", "Vesikon",
     "Vesikon cannot start: other users may write to the folder %s, on the way to %s.\n"},
    // A link of another user's, even to the user's own folder.
    {"baskasinin_bagi",
     [](const fs::path& veri, const fs::path& kurban) {
         fs::create_directory_symlink(kurban, veri);
         return ::geteuid() == 0 && ::lchown(veri.c_str(), 65534, 65534) == 0;
     },
     "Vesikon", "Vesikon", "Vesikon cannot start: the link %s belongs to another user.\n"},
    {"bag_dongusu",
     [](const fs::path& veri, const fs::path&) {
         fs::create_directory_symlink("Vesikon", veri);
         return true;
     },
     "Vesikon", "Vesikon", "Vesikon cannot start: the links at %s do not end.\n"},
    {"log_herkese_acik",
     [](const fs::path& veri, const fs::path& kurban) {
         tuzak_kur(veri, kurban);
         fs::permissions(veri, fs::perms::owner_all);
         fs::permissions(veri / "log", fs::perms::all);
         return true;
     },
     "Vesikon/log", "Vesikon/log",
     "Vesikon cannot start: other users may write to the folder %s.\n"},
    {"log_bag_acik_klasore",
     [](const fs::path& veri, const fs::path& kurban) {
         fs::create_directories(veri);
         fs::permissions(veri, fs::perms::owner_all);
         fs::create_directory_symlink(acik_tuzak(veri, kurban), veri / "log");
         return true;
     },
     "../acik", "Vesikon/log",
     "Vesikon cannot start: other users may write to the folder %s, on the way to %s.\n"},
};

class ReddedilenVeriKlasoru : public testing::TestWithParam<ReddedilenKlasor> {};

// A data folder or log folder that another user could have placed or can
// change is never used: the start, and the self-test too, ends with 1 before
// it makes or writes anything there, and says why on the console. The
// victim's files behind the links stay as they were.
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

    const fs::path yer = (yerel / GetParam().yer).lexically_normal();
    char beklenen[4096];
    std::snprintf(beklenen, sizeof beklenen, GetParam().neden,
                  (yer.has_filename() ? yer : yer.parent_path()).c_str(),
                  (yerel / GetParam().klasor).c_str());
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

// Links the user made in their own home, as a dotfiles manager makes them:
// the data folder, the settings file and the log lead into a private folder
// of the user's. The program uses them, writes the settings whole beside the
// file the link leads to, and the links stay.
TEST(Baslatma, KullanicininKendiBaglariIzlenir) {
    const fs::path calisma = deneme::calisma_klasoru("kendi_baglari");
    const fs::path depo = calisma / "depo";
    const fs::path yerel = calisma / "yerel";
    fs::create_directories(depo / "Vesikon" / "log");
    fs::create_directories(yerel);
    fs::permissions(depo / "Vesikon", fs::perms::owner_all);
    fs::permissions(depo / "Vesikon" / "log", fs::perms::owner_all);
    deneme::yaz(depo / "ayarlar.json", R"({"dil": "tr"})");
    deneme::yaz(depo / "gunluk.txt", "");
    fs::create_directory_symlink(depo / "Vesikon", yerel / "Vesikon");
    fs::create_symlink(depo / "ayarlar.json", depo / "Vesikon" / "ayarlar.json");
    fs::create_symlink(depo / "gunluk.txt", depo / "Vesikon" / "log" / "vesikon.log");

    auto surec =
        deneme::baslat(yerel, {"--program"}, QCoreApplication::applicationFilePath().toStdString());
    const auto bitis = deneme::bekle(*surec);
    ASSERT_TRUE(bitis.bitti);
    EXPECT_EQ(bitis.kod, 0);

    for (const fs::path& bag : {yerel / "Vesikon", depo / "Vesikon" / "ayarlar.json",
                                depo / "Vesikon" / "log" / "vesikon.log"})
        EXPECT_TRUE(fs::is_symlink(bag)) << bag;
    const Json ayarlar = Json::parse(deneme::oku(depo / "ayarlar.json"));
    EXPECT_EQ(ayarlar["dil"], "tr");
    EXPECT_TRUE(ayarlar["pencere"].is_array());
    EXPECT_EQ(deneme::sayi(deneme::gunluk(yerel), "hazir surum=1.0.0 dil=tr"), 1);
    EXPECT_NE(deneme::oku(depo / "gunluk.txt").find("hazir surum=1.0.0 dil=tr"), std::string::npos);
    for (const auto& g : fs::directory_iterator(depo))
        EXPECT_FALSE(g.path().filename().string().starts_with("ayarlar.json."))
            << "left behind: " << g.path();
}

// The user's primary group shared with another user, as Debian's "users"
// can be: a data folder that group may write to is narrowed to the user
// alone, and what the other member put there is not used. Their held lock
// ends the start with the reason, never as a second start; their held lock
// of the log's rotation is passed by; their settings are not read, and are
// kept aside at the first write.
TEST(Baslatma, OrtakGrubunKlasoruKullaniciyaDaraltilir) {
    const passwd* uye = ::getpwnam("nobody");
    if (::geteuid() != 0 || !uye) GTEST_SKIP() << "needs root and the user nobody";
    // nobody's primary group becomes this run's own: nobody is its other member.
    const uid_t diger = uye->pw_uid;
    const gid_t grup = uye->pw_gid;
    const deneme::Kimlik kimlik{0, grup};
    const auto hazirla = [&](const std::string& ad) {
        const fs::path yerel = deneme::calisma_klasoru(ad);
        const fs::path veri = yerel / "Vesikon";
        for (const fs::path& klasor : {veri, veri / "log"}) {
            fs::create_directories(klasor);
            EXPECT_EQ(::chown(klasor.c_str(), 0, grup), 0);
            fs::permissions(klasor, fs::perms(0770));
        }
        return yerel;
    };
    const auto baskasinin = [&](const fs::path& dosya, const std::string& icerik) {
        deneme::yaz(dosya, icerik);
        EXPECT_EQ(::chown(dosya.c_str(), diger, grup), 0);
        fs::permissions(dosya, fs::perms(0666));
    };
    const auto izin = [](const fs::path& yol) {
        return static_cast<int>(fs::symlink_status(yol).permissions());
    };
    {
        SCOPED_TRACE("kilit");
        const fs::path yerel = hazirla("ortak_grup_kilit");
        const fs::path kilit = yerel / "Vesikon" / "calisiyor.lock";
        baskasinin(kilit, "");
        const int fd = ::open(kilit.c_str(), O_RDWR);
        ASSERT_GE(fd, 0);
        const deneme::Sonunda kapat{[fd] { ::close(fd); }};
        ASSERT_EQ(::flock(fd, LOCK_EX), 0);

        auto surec =
            deneme::baslat(yerel, {}, deneme::program(), QProcess::SeparateChannels, kimlik);
        const auto bitis = deneme::bekle(*surec);
        ASSERT_TRUE(bitis.bitti);
        EXPECT_EQ(bitis.kod, 1);
        EXPECT_NE(surec->readAllStandardError().toStdString().find(
                      "Vesikon cannot start: the lock file " + kilit.string() +
                      " belongs to another user.\n"),
                  std::string::npos);
        EXPECT_EQ(
            deneme::gunluk(yerel),
            (std::vector<Satir>{{"INFO", "vesikon", "baslatiliyor"},
                                {"ERROR", "vesikon", "kilit alinamadi: sahibi baska kullanici"}}));
        EXPECT_EQ(izin(yerel / "Vesikon"), 0700);
        EXPECT_EQ(izin(yerel / "Vesikon" / "log"), 0700);
    }
    {
        // Held for ever, it would stop every line of the log.
        SCOPED_TRACE("gunluk kilidi");
        const fs::path yerel = hazirla("ortak_grup_gunluk_kilidi");
        const fs::path kilit = yerel / "Vesikon" / "log" / "vesikon.log.kilit";
        baskasinin(kilit, "");
        const int fd = ::open(kilit.c_str(), O_RDWR);
        ASSERT_GE(fd, 0);
        const deneme::Sonunda kapat{[fd] { ::close(fd); }};
        ASSERT_EQ(::flock(fd, LOCK_EX), 0);

        auto surec = deneme::baslat(yerel, {"--program"},
                                    QCoreApplication::applicationFilePath().toStdString(),
                                    QProcess::ForwardedErrorChannel, kimlik);
        const auto bitis = deneme::bekle(*surec);
        ASSERT_TRUE(bitis.bitti);
        EXPECT_EQ(bitis.kod, 0);
        EXPECT_EQ(deneme::sayi(deneme::gunluk(yerel), "kapaniyor (kod=0)"), 1);
    }
    {
        SCOPED_TRACE("ayarlar");
        const fs::path yerel = hazirla("ortak_grup_ayarlar");
        const fs::path ayar = yerel / "Vesikon" / "ayarlar.json";
        baskasinin(ayar, R"({"dil": "tr"})");

        auto surec = deneme::baslat(yerel, {"--program"},
                                    QCoreApplication::applicationFilePath().toStdString(),
                                    QProcess::ForwardedErrorChannel, kimlik);
        const auto bitis = deneme::bekle(*surec);
        ASSERT_TRUE(bitis.bitti);
        EXPECT_EQ(bitis.kod, 0);
        const auto satirlar = deneme::gunluk(yerel);
        EXPECT_EQ(deneme::sayi(satirlar, "ayarlar okunamadi: DosyaReddedildi"), 1);
        EXPECT_EQ(deneme::sayi(satirlar, "hazir surum=1.0.0 dil=tr"), 0);
        EXPECT_EQ(izin(yerel / "Vesikon"), 0700);
        struct stat durum {};
        ASSERT_EQ(::stat(ayar.c_str(), &durum), 0);
        EXPECT_EQ(durum.st_uid, 0u);
        EXPECT_EQ(deneme::oku(yerel / "Vesikon" / "ayarlar.json.bozuk"), R"({"dil": "tr"})");
    }
}

// A uid no user database entry has, for a user without a home folder.
std::optional<uid_t> kayitsiz_kullanici() {
    for (uid_t uid = 54321; uid < 54400; ++uid)
        if (!::getpwuid(uid)) return uid;
    return std::nullopt;
}

struct Baslamayan {
    const char* ad;
    QStringList argumanlar;  // "@" stands for the work folder
    // Sets up the data folder `veri` and says who runs the program; false
    // when it cannot be set up here.
    std::function<bool(const fs::path& veri, std::optional<deneme::Kimlik>& kimlik)> kur;
    bool yerelsiz;  // without LOCALAPPDATA, XDG_DATA_HOME and HOME
    int kod;
    const char* satir;  // "@" stands for the work folder
    friend void PrintTo(const Baslamayan& d, std::ostream* os) { *os << d.ad; }
};

const auto HIC = [](const fs::path&, std::optional<deneme::Kimlik>&) { return true; };

bool evsiz_kur(const fs::path&, std::optional<deneme::Kimlik>& kimlik) {
    const auto uid = kayitsiz_kullanici();
    if (::geteuid() != 0 || !uid) return false;
    kimlik = deneme::Kimlik{*uid, *uid};
    return true;
}

constexpr auto EVSIZ =
    "Vesikon cannot start: there is no place for its data folder: LOCALAPPDATA is not set, "
    "XDG_DATA_HOME is no absolute path, and neither HOME nor the user database gives a home "
    "folder.\n";

const Baslamayan BASLAMAYANLAR[] = {
    {"evsiz", {}, evsiz_kur, true, 1, EVSIZ},
    {"evsiz_oz_denetim", {"--oz-denetim", "@/od"}, evsiz_kur, true, 1, EVSIZ},
    {"salt_okunur_gunluk_klasoru",
     {},
     [](const fs::path& veri, std::optional<deneme::Kimlik>& kimlik) {
         fs::create_directories(veri / "log");
         fs::permissions(veri, fs::perms::owner_all);
         fs::permissions(veri / "log", fs::perms(0500));
         // Root may write anywhere: the program runs as nobody, who owns the folders.
         if (::geteuid() != 0) return true;
         kimlik = deneme::Kimlik{65534, 65534};
         return ::chown(veri.c_str(), 65534, 65534) == 0 &&
                ::chown((veri / "log").c_str(), 65534, 65534) == 0;
     },
     false,
     1,
     "Vesikon cannot start: the file @/Vesikon/log/vesikon.log cannot be opened: Permission "
     "denied.\n"},
    {"cokme_dosyasi_klasor",
     {},
     [](const fs::path& veri, std::optional<deneme::Kimlik>&) {
         fs::create_directories(veri / "cokme.log");
         fs::permissions(veri, fs::perms::owner_all);
         return true;
     },
     false,
     1,
     "Vesikon cannot start: @/Vesikon/cokme.log is not a regular file.\n"},
    {"oz_denetim_klasoru_dosya",
     {"--oz-denetim", "@/engel"},
     [](const fs::path& veri, std::optional<deneme::Kimlik>&) {
         deneme::yaz(veri.parent_path() / "engel", "x");
         return true;
     },
     false,
     1,
     "Vesikon self-test cannot run: the folder @/engel cannot be created: Not a directory.\n"},
    {"oz_denetim_klasorsuz",
     {"--oz-denetim"},
     HIC,
     false,
     2,
     "Vesikon self-test cannot run: no folder follows --oz-denetim.\n"},
};

class BaslamayanBaslangic : public testing::TestWithParam<Baslamayan> {};

// A start that ends before it has a log, or in the self-test's own way,
// says on the console what and why, in one line, and keeps its exit code.
TEST_P(BaslamayanBaslangic, KonsoldaNedeniniSoyler) {
    // Another user may not reach the build folder (root's home is closed to
    // others): the work folder, and the program run as that user, lie in a
    // folder anyone may pass through.
    QTemporaryDir ulasilir(QString::fromLatin1(deneme::KISA_KLASOR));
    ASSERT_TRUE(ulasilir.isValid());
    const fs::path acik = ulasilir.path().toStdString();
    fs::permissions(acik, fs::perms(0755));
    const fs::path calisma = acik / (std::string("baslamayan_") + GetParam().ad);
    fs::create_directory(calisma);
    std::optional<deneme::Kimlik> kimlik;
    if (!GetParam().kur(calisma / "Vesikon", kimlik)) GTEST_SKIP() << "needs root";
    const fs::path prog = kimlik ? deneme::paket_kopyala(acik / "paket") : deneme::program();
    std::optional<deneme::OrtamDegiskeni> ev, xdg;
    if (GetParam().yerelsiz) {
        ev.emplace("HOME", nullptr);
        xdg.emplace("XDG_DATA_HOME", nullptr);
    }
    QStringList argumanlar = GetParam().argumanlar;
    argumanlar.replaceInStrings("@", deneme::q(calisma));
    std::string satir = GetParam().satir;
    for (size_t i; (i = satir.find('@')) != std::string::npos;) satir.replace(i, 1, calisma);

    auto surec = deneme::baslat(GetParam().yerelsiz ? fs::path() : calisma, argumanlar, prog,
                                QProcess::SeparateChannels, kimlik);
    const auto bitis = deneme::bekle(*surec, 20000);
    ASSERT_TRUE(bitis.bitti);
    EXPECT_EQ(bitis.kod, GetParam().kod);
    EXPECT_EQ(surec->readAllStandardError().toStdString(), satir);
}

INSTANTIATE_TEST_SUITE_P(, BaslamayanBaslangic, testing::ValuesIn(BASLAMAYANLAR),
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
