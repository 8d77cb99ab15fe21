// One program per data folder: the channel's name, its client, and second
// starts of the built program against a running first one.
#include "uygulama/tek_ornek.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <functional>
#include <optional>

#include "testler/uygulama/calistirma.h"

namespace vesikon {
namespace {

namespace fs = std::filesystem;
using deneme::Satir;

TEST(KanalAdi, KlasorunKucukHarfliYolununOzeti) {
    // sha256("/home/kullanici/appdata/local/vesikon") begins with c29e82a78fdaadfa.
    const QString beklenen = "Vesikon-c29e82a78fdaadfa";
    for (const char* yol :
         {"/home/kullanici/AppData/Local/Vesikon", "/HOME/KULLANICI/appdata/local/vesikon",
          "/home/kullanici/AppData/Local/Vesikon/"})
        EXPECT_EQ(tek_ornek::_kanal_adi(yol), beklenen) << yol;
    EXPECT_NE(tek_ornek::_kanal_adi("/home/baska/AppData/Local/Vesikon"), beklenen);

    // Bytes that are not UTF-8 are hashed as they are:
    // sha256("/tmp/latin_\xe7\xfc/Vesikon") begins with 7e546b7a802a33ef.
    EXPECT_EQ(tek_ornek::_kanal_adi("/tmp/latin_\xe7\xfc/Vesikon"), "Vesikon-7e546b7a802a33ef");
    EXPECT_NE(tek_ornek::_kanal_adi("/tmp/latin_\xe8\xfd/Vesikon"),
              tek_ornek::_kanal_adi("/tmp/latin_\xe7\xfc/Vesikon"));
    EXPECT_NE(tek_ornek::_kanal_adi("/tmp/LATIN_\xe7\xfc/Vesikon"),
              tek_ornek::_kanal_adi("/tmp/latin_\xe7\xfc/Vesikon"));
}

// Never a bare name, which would put the socket in the shared temporary
// folder, and never a place that grows with the data folder's path. Without
// a runtime folder of the session, a short folder of this user's under the
// temporary folder.
TEST(KanalAdresi, KullanicininKisaKlasorunde) {
    QTemporaryDir kisa(QString::fromLatin1(deneme::KISA_KLASOR));
    ASSERT_TRUE(kisa.isValid());
    const deneme::OrtamDegiskeni calisma("XDG_RUNTIME_DIR", nullptr);
    const std::string kisa_yol = kisa.path().toStdString();
    const fs::path veri = "/home/kullanici/AppData/Local/Vesikon";
    const std::string ad = "/vesikon-" + std::to_string(::geteuid()) + "/Vesikon-c29e82a78fdaadfa";
    const struct {
        const char* ad;
        std::string tmpdir;  // "-": not set
        bool tmpdir_kullanilir;
    } durumlar[] = {
        {"tmpdir_yok", "-", false},
        {"tmpdir_bos", "", false},
        {"tmpdir_kisa", kisa_yol, true},
        {"tmpdir_sonu_egik_cizgili", kisa_yol + "/", true},
        {"tmpdir_goreli", "goreli", false},
        {"tmpdir_olmayan_klasor", kisa_yol + "/yok", false},
        // As deep as a socket's address cannot hold.
        {"tmpdir_derin", kisa_yol + "/" + std::string(90, 'd'), false},
    };
    fs::create_directories(kisa_yol + "/" + std::string(90, 'd'));
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const deneme::OrtamDegiskeni tmpdir("TMPDIR", d.tmpdir == "-" ? nullptr : d.tmpdir.c_str());
        const QString beklenen =
            QString::fromStdString((d.tmpdir_kullanilir ? kisa_yol : "/tmp") + ad);
        EXPECT_EQ(tek_ornek::kanal_adresi(veri), beklenen);
        // The data folder's depth matters only through the channel's name.
        const fs::path derin = fs::path("/home") / std::string(300, 'k') / "Vesikon";
        EXPECT_EQ(tek_ornek::kanal_adresi(derin).size(), beklenen.size());
    }
}

// The session's runtime folder, where nobody else can take the place first,
// when it is the user's own and closed to others; otherwise the temporary
// folder's.
TEST(KanalAdresi, CalismaKlasoruKullanicininseOrada) {
    QTemporaryDir kisa(QString::fromLatin1(deneme::KISA_KLASOR));
    ASSERT_TRUE(kisa.isValid());
    const std::string kisa_yol = kisa.path().toStdString();
    const deneme::OrtamDegiskeni tmpdir("TMPDIR", kisa_yol.c_str());
    const fs::path veri = "/home/kullanici/AppData/Local/Vesikon";
    const std::string ad = "/Vesikon-c29e82a78fdaadfa";
    const std::string gecici = kisa_yol + "/vesikon-" + std::to_string(::geteuid()) + ad;
    const auto klasor = [&](const std::string& alt, int kip) {
        const std::string yol = kisa_yol + "/" + alt;
        fs::create_directories(yol);
        fs::permissions(yol, fs::perms(kip));
        return yol;
    };
    const std::string kapali = klasor("calisma", 0700);
    const struct {
        const char* ad;
        std::string calisma;  // "-": not set
        std::string beklenen;
    } durumlar[] = {
        {"kapali", kapali, kapali + ad},
        {"sonu_egik_cizgili", kapali + "/", kapali + ad},
        {"yok", "-", gecici},
        {"bos", "", gecici},
        {"goreli", "calisma", gecici},
        {"olmayan", kisa_yol + "/yok", gecici},
        {"baskalarina_acik", klasor("acik", 0755), gecici},
        {"derin", klasor(std::string(90, 'd'), 0700), gecici},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const deneme::OrtamDegiskeni calisma("XDG_RUNTIME_DIR",
                                             d.calisma == "-" ? nullptr : d.calisma.c_str());
        EXPECT_EQ(tek_ornek::kanal_adresi(veri).toStdString(), d.beklenen);
    }
    if (::geteuid() == 0) {
        SCOPED_TRACE("baskasinin");
        const std::string baskasinin = klasor("baskasinin", 0700);
        ASSERT_EQ(::chown(baskasinin.c_str(), 65534, 65534), 0);
        const deneme::OrtamDegiskeni calisma("XDG_RUNTIME_DIR", baskasinin.c_str());
        EXPECT_EQ(tek_ornek::kanal_adresi(veri).toStdString(), gecici);
    }
}

// A missing folder is made for this user alone and then used.
TEST(KanalYeri, EksikKlasorYalnizKullaniciyaKurulur) {
    QTemporaryDir kisa(QString::fromLatin1(deneme::KISA_KLASOR));
    ASSERT_TRUE(kisa.isValid());
    const deneme::OrtamDegiskeni tmpdir("TMPDIR", QFile::encodeName(kisa.path()).constData());
    const deneme::OrtamDegiskeni calisma("XDG_RUNTIME_DIR", nullptr);
    const QString adres = tek_ornek::kanal_adresi("/home/kullanici/AppData/Local/Vesikon");
    const QByteArray klasor = QFile::encodeName(QFileInfo(adres).path());
    EXPECT_EQ(tek_ornek::kanal_yeri_sorunu(adres), std::nullopt);
    struct stat durum {};
    ASSERT_EQ(::lstat(klasor.constData(), &durum), 0);
    EXPECT_TRUE(S_ISDIR(durum.st_mode));
    EXPECT_EQ(durum.st_mode & 0777, 0700u);
    EXPECT_EQ(durum.st_uid, ::geteuid());
    // Made once, then found.
    EXPECT_EQ(tek_ornek::kanal_yeri_sorunu(adres), std::nullopt);
}

TEST(KanalIstemcisi, MesajiBirakirYaDaKimseYoksaVazgecer) {
    QTemporaryDir kisa(QString::fromLatin1(deneme::KISA_KLASOR));
    ASSERT_TRUE(kisa.isValid());
    const QString ad = kisa.filePath("kanal");

    QDeadlineTimer sure(1500);
    EXPECT_FALSE(tek_ornek::_ilk_ornege_haber_ver(ad));
    EXPECT_FALSE(sure.hasExpired());

    QLocalServer sunucu;
    ASSERT_TRUE(sunucu.listen(ad));
    EXPECT_TRUE(tek_ornek::_ilk_ornege_haber_ver(ad));
    ASSERT_TRUE(sunucu.waitForNewConnection(1000));
    QLocalSocket* baglanti = sunucu.nextPendingConnection();
    QByteArray gelen;
    while (gelen.size() < 6 && baglanti->waitForReadyRead(1000)) gelen += baglanti->readAll();
    EXPECT_EQ(gelen, "goster");
}

// The lock is held but nobody listens: the second start gives up, says so on
// the console and still ends with 0. Only where the lock file says the first
// instance is starting or closing is another try worth it; a holder that
// says nothing is only said not to answer.
TEST(IkinciAcilis, KilitTutuluykenKanalYoksaSifirIleCikar) {
    const struct {
        const char* ad;
        const char* icerik;  // what the holder wrote into the lock file
        const char* neden;   // after "its window cannot be brought forward: "
    } durumlar[] = {
        {"baslatiliyor", "baslatiliyor",
         "it did not answer; it is starting, so try again in a moment"},
        {"kapaniyor", "kapaniyor", "it did not answer; it is closing, so try again in a moment"},
        {"asamasiz", "12345\nbaska\n", "it did not answer"},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const fs::path yerel = deneme::calisma_klasoru(std::string("kilitli_") + d.ad);
        fs::create_directories(yerel / "Vesikon");
        const fs::path dosya = yerel / "Vesikon" / "calisiyor.lock";
        deneme::yaz(dosya, d.icerik);
        const int fd = ::open(dosya.c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        const deneme::Sonunda kapat{[fd] { ::close(fd); }};
        ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);

        const auto bitis = deneme::calistir(yerel, {});
        ASSERT_TRUE(bitis.bitti);
        EXPECT_EQ(bitis.kod, 0);
        EXPECT_NE(
            bitis.konsol.find("Vesikon cannot start: it is already running for " +
                              (yerel / "Vesikon").string() +
                              ", and its window cannot be brought forward: " + d.neden + ".\n"),
            std::string::npos)
            << bitis.konsol;
        EXPECT_EQ(deneme::gunluk(yerel),
                  (std::vector<Satir>{{"INFO", "vesikon", "baslatiliyor"},
                                      {"INFO", "vesikon", "cikis sebep=tek_ornek"},
                                      {"INFO", "vesikon", "zaten calisiyor, iletim basarisiz"}}));
    }
}

// A holder that lets go leaves no stage behind, so one that holds the lock
// next without writing its own (an older build, the user's own flock) is not
// said to be closing; a start that did not get the lock leaves the holder's
// stage as it is.
TEST(IkinciAcilis, BirakilanKilitAsamaBirakmaz) {
    const fs::path klasor = deneme::calisma_klasoru("asama_birakilan");
    fs::create_directories(klasor);
    const fs::path dosya = klasor / "calisiyor.lock";
    {
        tek_ornek::Kilit ilk(dosya);
        ASSERT_EQ(ilk.al(0), tek_ornek::Kilit::Durum::alindi);
        ilk.asama_yaz(tek_ornek::Asama::kapaniyor);
    }
    const int fd = ::open(dosya.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const deneme::Sonunda kapat{[fd] { ::close(fd); }};
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    {
        tek_ornek::Kilit ikinci(dosya);
        ASSERT_EQ(ikinci.al(0), tek_ornek::Kilit::Durum::baskasinda);
        EXPECT_EQ(ikinci.asama_oku(), std::nullopt);
    }
    deneme::yaz(dosya, "kanalsiz");
    {
        tek_ornek::Kilit ucuncu(dosya);
        ASSERT_EQ(ucuncu.al(0), tek_ornek::Kilit::Durum::baskasinda);
    }
    EXPECT_EQ(deneme::oku(dosya), "kanalsiz");
}

// A first instance that was killed leaves its lock file and its socket
// behind; the next start takes both over and runs as the first.
TEST(IkinciAcilis, OlenProgramdanKalanKilitDevralinir) {
    const fs::path yerel = deneme::calisma_klasoru("olen");
    fs::create_directories(yerel / "Vesikon");
    deneme::yaz(yerel / "Vesikon" / "ayarlar.json", R"({"dil": "tr"})");
    const std::string hazir = "hazir surum=1.0.0 dil=tr";
    {
        auto olen = deneme::baslat(yerel, {});
        ASSERT_TRUE(deneme::hazir_bekle(yerel));
        olen->kill();
        ASSERT_TRUE(olen->waitForFinished(10000));
    }
    ASSERT_TRUE(fs::exists(yerel / "Vesikon" / "calisiyor.lock"));

    auto sonraki = deneme::baslat(yerel, {});
    ASSERT_TRUE(deneme::gunlukte_bekle(yerel, hazir, 2));
    const auto satirlar = deneme::gunluk(yerel);
    EXPECT_EQ(deneme::sayi(satirlar, "cikis sebep=tek_ornek"), 0);
    EXPECT_EQ(deneme::sayi(satirlar, "tek ornek kanali acilamadi"), 0);

    // Its channel answers.
    EXPECT_TRUE(tek_ornek::_ilk_ornege_haber_ver(tek_ornek::kanal_adresi(yerel / "Vesikon")));
    EXPECT_TRUE(deneme::gunlukte_bekle(yerel, "ikinci acilis: pencere one getirildi"));
}

// A lock file that cannot be opened or locked at all is no running instance:
// the start ends with 1, logs why and says it on the console, and hands
// nothing over; what a link there points to is not touched.
TEST(IkinciAcilis, AlinamayanKilitCalisanProgramSayilmaz) {
    const struct {
        const char* ad;
        std::function<void(const fs::path& kilit)> kur;
        const char* neden;
        const char* konsol;  // after "the lock file <path> "
    } durumlar[] = {
        {"klasor", [](const fs::path& kilit) { fs::create_directory(kilit); }, "EISDIR",
         "is a folder"},
        {"bag",
         [](const fs::path& kilit) {
             deneme::yaz(kilit.parent_path().parent_path() / "hedef", "hedef");
             fs::create_symlink(kilit.parent_path().parent_path() / "hedef", kilit);
         },
         "ELOOP", "is a link"},
        {"boru", [](const fs::path& kilit) { ASSERT_EQ(::mkfifo(kilit.c_str(), 0600), 0); },
         "duzenli dosya degil", "is not a regular file"},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const fs::path yerel = deneme::calisma_klasoru(std::string("kilit_") + d.ad);
        fs::create_directories(yerel / "Vesikon");
        d.kur(yerel / "Vesikon" / "calisiyor.lock");
        const auto bitis = deneme::calistir(yerel, {});
        ASSERT_TRUE(bitis.bitti);
        EXPECT_EQ(bitis.kod, 1);
        EXPECT_NE(bitis.konsol.find("Vesikon cannot start: the lock file " +
                                    (yerel / "Vesikon" / "calisiyor.lock").string() + " " +
                                    d.konsol + ".\n"),
                  std::string::npos)
            << bitis.konsol;
        EXPECT_EQ(
            deneme::gunluk(yerel),
            (std::vector<Satir>{{"INFO", "vesikon", "baslatiliyor"},
                                {"ERROR", "vesikon", std::string("kilit alinamadi: ") + d.neden}}));
        if (fs::exists(yerel / "hedef")) {
            EXPECT_EQ(deneme::oku(yerel / "hedef"), "hedef");
        }
    }
}

struct IlkOrnek {
    const char* ad;
    bool kanal_acilir;
    bool derin;  // a data folder deeper than a socket's address, no runtime folder
    bool latin;  // a data folder whose path is not UTF-8
    // Test names and messages show the case by its name.
    friend void PrintTo(const IlkOrnek& d, std::ostream* os) { *os << d.ad; }
};

class IkinciAcilisCalisanaKarsi : public testing::TestWithParam<IlkOrnek> {};

TEST_P(IkinciAcilisCalisanaKarsi, SifirIleCikarVeIlkiOneGelir) {
    fs::path yerel = deneme::calisma_klasoru(GetParam().ad);
    std::optional<deneme::OrtamDegiskeni> calisma_klasoru;
    if (GetParam().derin) {
        while ((yerel / "Vesikon").string().size() <= 200) yerel /= "derin_bir_klasor";
        fs::create_directories(yerel);
        calisma_klasoru.emplace("XDG_RUNTIME_DIR", nullptr);
    }
    // Used by its bytes, never as text that replaces what does not decode.
    if (GetParam().latin) {
        yerel /= "latin_\xe7\xfc";
        fs::create_directories(yerel);
    }
    const QString adres = tek_ornek::kanal_adresi(yerel / "Vesikon");
    // A folder where the socket belongs keeps the first one from listening.
    const fs::path engel = adres.toStdString();
    if (!GetParam().kanal_acilir) {
        ASSERT_EQ(tek_ornek::kanal_yeri_sorunu(adres), std::nullopt);
        ASSERT_TRUE(fs::create_directory(engel));
    }
    const deneme::Sonunda temizle{[&] {
        std::error_code e;
        fs::remove(engel, e);
    }};

    auto ilk = deneme::baslat(yerel, {});
    ASSERT_TRUE(deneme::hazir_bekle(yerel));

    if (GetParam().kanal_acilir) {
        EXPECT_EQ(deneme::sayi(deneme::gunluk(yerel), "tek ornek kanali acilamadi"), 0);
        // Only this user can reach the socket.
        struct stat durum {};
        ASSERT_EQ(::stat(QFile::encodeName(adres).constData(), &durum), 0);
        EXPECT_TRUE(S_ISSOCK(durum.st_mode));
        EXPECT_EQ(durum.st_mode & 077, 0u);
    } else {
        EXPECT_EQ(deneme::sayi(deneme::gunluk(yerel), "tek ornek kanali acilamadi"), 1);
    }

    const auto ikinci = deneme::calistir(yerel, {});
    ASSERT_TRUE(ikinci.bitti);
    EXPECT_EQ(ikinci.kod, 0);

    if (GetParam().kanal_acilir) {
        EXPECT_TRUE(deneme::gunlukte_bekle(yerel, "ikinci acilis: pencere one getirildi"));
        EXPECT_EQ(deneme::sayi(deneme::gunluk(yerel), "zaten calisiyor, iletim basarisiz"), 0);
        // Any connection brings it forward; what it sends is never acted on.
        QLocalSocket soket;
        soket.connectToServer(adres);
        ASSERT_TRUE(soket.waitForConnected(1000));
        soket.write(QByteArray(2000, 'x'));
        soket.waitForBytesWritten(1000);
        soket.disconnectFromServer();
        EXPECT_TRUE(deneme::gunlukte_bekle(yerel, "ikinci acilis: pencere one getirildi", 2));
        EXPECT_EQ(deneme::sayi(deneme::gunluk(yerel), "ikinci acilis: pencere one getirildi"), 2);
    } else {
        EXPECT_EQ(deneme::sayi(deneme::gunluk(yerel), "zaten calisiyor, iletim basarisiz"), 1);
        // Waiting would not help: the first one will never answer.
        EXPECT_NE(ikinci.konsol.find("its window cannot be brought forward: it runs without its "
                                     "single-instance channel (its log says why).\n"),
                  std::string::npos)
            << ikinci.konsol;
    }
    EXPECT_EQ(deneme::sayi(deneme::gunluk(yerel), "cikis sebep=tek_ornek"), 1);
    // The self-test takes no lock and opens no channel: it runs beside the first.
    // Its folder is passed as text, which a path that is not UTF-8 cannot be.
    const fs::path oz = GetParam().latin ? yerel.parent_path() / "oz" : yerel / "oz";
    const auto oz_bitis = deneme::calistir(yerel, {"--oz-denetim", deneme::q(oz)});
    ASSERT_TRUE(oz_bitis.bitti);
    EXPECT_EQ(oz_bitis.kod, 0);
    EXPECT_EQ(ilk->state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(, IkinciAcilisCalisanaKarsi,
                         testing::Values(IlkOrnek{"kanal_acik", true, false, false},
                                         IlkOrnek{"kanal_kapali", false, false, false},
                                         IlkOrnek{"derin_veri_klasoru", true, true, false},
                                         IlkOrnek{"utf8_olmayan_yol", true, false, true}),
                         [](const auto& bilgi) { return std::string(bilgi.param.ad); });

// Another user's folder where this user's socket folder belongs, or one that
// others may write in: neither instance uses it, both say why, and whatever
// listens there is never handed a request.
struct Isgal {
    const char* ad;
    std::function<void(const fs::path& klasor)> kur;
    const char* sebep;
    bool kok_gerekir;  // only root can give a folder to another user
    friend void PrintTo(const Isgal& d, std::ostream* os) { *os << d.ad; }
};

const Isgal ISGALLER[] = {
    {"baskalarina_acik",
     [](const fs::path& klasor) {
         fs::create_directory(klasor);
         fs::permissions(klasor, fs::perms::all);
     },
     "kanal klasoru reddedildi: baskalarina acik", false},
    {"acik_klasore_bag",
     [](const fs::path& klasor) {
         const fs::path hedef = klasor.parent_path() / "hedef";
         fs::create_directory(hedef);
         fs::permissions(hedef, fs::perms::all);
         fs::create_directory_symlink(hedef, klasor);
     },
     "kanal klasoru reddedildi: baskalarina acik", false},
    // Even to a folder of the user's own.
    {"baskasinin_bagi",
     [](const fs::path& klasor) {
         const fs::path hedef = klasor.parent_path() / "hedef";
         fs::create_directory(hedef);
         fs::permissions(hedef, fs::perms::owner_all);
         fs::create_directory_symlink(hedef, klasor);
         if (::lchown(klasor.c_str(), 65534, 65534) != 0) ADD_FAILURE() << "lchown";
     },
     "kanal klasoru reddedildi: sahibi baska kullanici", true},
    {"baska_kullanici",
     [](const fs::path& klasor) {
         fs::create_directory(klasor);
         fs::permissions(klasor, fs::perms::owner_all);
         if (::chown(klasor.c_str(), 65534, 65534) != 0) ADD_FAILURE() << "chown";
     },
     "kanal klasoru reddedildi: sahibi baska kullanici", true},
};

class IsgalEdilmisKanalYeri : public testing::TestWithParam<Isgal> {};

TEST_P(IsgalEdilmisKanalYeri, KullanilmazVeSebebiYazilir) {
    if (GetParam().kok_gerekir && ::geteuid() != 0) GTEST_SKIP() << "needs root";
    QTemporaryDir kisa(QString::fromLatin1(deneme::KISA_KLASOR));
    ASSERT_TRUE(kisa.isValid());
    const deneme::OrtamDegiskeni tmpdir("TMPDIR", QFile::encodeName(kisa.path()).constData());
    const deneme::OrtamDegiskeni calisma("XDG_RUNTIME_DIR", nullptr);
    const fs::path yerel = deneme::calisma_klasoru(std::string("isgal_") + GetParam().ad);
    const QString adres = tek_ornek::kanal_adresi(yerel / "Vesikon");
    const fs::path klasor = fs::path(adres.toStdString()).parent_path();
    ASSERT_EQ(klasor.parent_path(), kisa.path().toStdString());
    GetParam().kur(klasor);
    struct stat once {};
    ASSERT_EQ(::lstat(klasor.c_str(), &once), 0);
    ASSERT_FALSE(HasFailure());
    QLocalServer isgalci;
    ASSERT_TRUE(isgalci.listen(adres));

    auto ilk = deneme::baslat(yerel, {});
    ASSERT_TRUE(deneme::hazir_bekle(yerel));
    const auto ikinci = deneme::calistir(yerel, {});
    ASSERT_TRUE(ikinci.bitti);
    EXPECT_EQ(ikinci.kod, 0);
    EXPECT_NE(ikinci.konsol.find("its window cannot be brought forward: the folder of its "
                                 "channel, " +
                                 klasor.string() + ", may not be used (the log says why).\n"),
              std::string::npos)
        << ikinci.konsol;

    const auto satirlar = deneme::gunluk(yerel);
    EXPECT_EQ(deneme::sayi(satirlar, GetParam().sebep), 2);
    EXPECT_EQ(deneme::sayi(satirlar, "tek ornek kanali acilamadi"), 1);
    EXPECT_EQ(deneme::sayi(satirlar, "zaten calisiyor, iletim basarisiz"), 1);
    EXPECT_EQ(deneme::sayi(satirlar, "ikinci acilis: pencere one getirildi"), 0);
    // The squatter heard nothing, still holds its place, and its folder is
    // left as it was.
    EXPECT_FALSE(isgalci.hasPendingConnections());
    EXPECT_FALSE(isgalci.waitForNewConnection(200));
    EXPECT_TRUE(fs::is_socket(fs::symlink_status(adres.toStdString())));
    struct stat sonra {};
    ASSERT_EQ(::lstat(klasor.c_str(), &sonra), 0);
    EXPECT_EQ(sonra.st_mode, once.st_mode);
    EXPECT_EQ(sonra.st_uid, once.st_uid);
    EXPECT_EQ(ilk->state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(, IsgalEdilmisKanalYeri, testing::ValuesIn(ISGALLER),
                         [](const auto& bilgi) { return std::string(bilgi.param.ad); });

// Another user took the temporary folder's place first, but the session has
// a runtime folder of the user's: both starts use that, and the second brings
// the first forward.
TEST(IkinciAcilis, CalismaKlasoruVarkenGeciciKlasordekiIsgalEngellemez) {
    QTemporaryDir kisa(QString::fromLatin1(deneme::KISA_KLASOR));
    QTemporaryDir oturum(QString::fromLatin1(deneme::KISA_KLASOR));
    ASSERT_TRUE(kisa.isValid() && oturum.isValid());
    const deneme::OrtamDegiskeni tmpdir("TMPDIR", QFile::encodeName(kisa.path()).constData());
    const fs::path yerel = deneme::calisma_klasoru("calisma_klasoru");
    QLocalServer isgalci;
    {
        const deneme::OrtamDegiskeni calisma("XDG_RUNTIME_DIR", nullptr);
        const QString gecici = tek_ornek::kanal_adresi(yerel / "Vesikon");
        const fs::path klasor = fs::path(gecici.toStdString()).parent_path();
        ASSERT_TRUE(fs::create_directory(klasor));
        fs::permissions(klasor, fs::perms::all);
        ASSERT_TRUE(isgalci.listen(gecici));
    }
    const deneme::OrtamDegiskeni calisma("XDG_RUNTIME_DIR",
                                         QFile::encodeName(oturum.path()).constData());

    auto ilk = deneme::baslat(yerel, {});
    ASSERT_TRUE(deneme::hazir_bekle(yerel));
    const auto ikinci = deneme::calistir(yerel, {});
    ASSERT_TRUE(ikinci.bitti);
    EXPECT_EQ(ikinci.kod, 0);
    EXPECT_TRUE(deneme::gunlukte_bekle(yerel, "ikinci acilis: pencere one getirildi"));
    const auto satirlar = deneme::gunluk(yerel);
    EXPECT_EQ(deneme::sayi(satirlar, "tek ornek kanali acilamadi"), 0);
    EXPECT_EQ(deneme::sayi(satirlar, "zaten calisiyor, iletim basarisiz"), 0);
    EXPECT_FALSE(isgalci.hasPendingConnections());
    EXPECT_TRUE(fs::is_socket(
        fs::symlink_status(tek_ornek::kanal_adresi(yerel / "Vesikon").toStdString())));
}

}  // namespace
}  // namespace vesikon
