// One program per data folder: the channel's name, its client, and second
// starts of the built program against a running first one.
#include "uygulama/tek_ornek.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <functional>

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
}

// Never a bare name, which would put the socket in the shared temporary folder.
TEST(KanalAdresi, KullanicininCalismaKlasorundeYaDaVeriKlasorunde) {
    const fs::path veri = "/home/kullanici/AppData/Local/Vesikon";
    const QByteArray calisma = qgetenv("XDG_RUNTIME_DIR");
    const deneme::Sonunda geri{[&] { qputenv("XDG_RUNTIME_DIR", calisma); }};
    ASSERT_FALSE(calisma.isEmpty());
    EXPECT_EQ(tek_ornek::kanal_adresi(veri),
              QFile::decodeName(calisma) + "/" + tek_ornek::_kanal_adi(veri));
    qunsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(tek_ornek::kanal_adresi(veri), deneme::q(veri) + "/Vesikon-c29e82a78fdaadfa");
}

TEST(KanalIstemcisi, MesajiBirakirYaDaKimseYoksaVazgecer) {
    const fs::path klasor = deneme::calisma_klasoru("istemci");
    const QString ad = deneme::q(klasor / "kanal");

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

// The lock is held but nobody listens, as while the first instance still
// builds its window: the second start gives up and still ends with 0.
TEST(IkinciAcilis, KilitTutuluykenKanalYoksaSifirIleCikar) {
    const fs::path yerel = deneme::calisma_klasoru("kilitli");
    fs::create_directories(yerel / "Vesikon");
    QLockFile kilit(deneme::q(yerel / "Vesikon" / "calisiyor.lock"));
    ASSERT_TRUE(kilit.tryLock());

    const auto bitis = deneme::calistir(yerel, {});
    ASSERT_TRUE(bitis.bitti);
    EXPECT_EQ(bitis.kod, 0);
    EXPECT_EQ(deneme::gunluk(yerel),
              (std::vector<Satir>{{"INFO", "vesikon", "baslatiliyor"},
                                  {"INFO", "vesikon", "cikis sebep=tek_ornek"},
                                  {"INFO", "vesikon", "zaten calisiyor, iletim basarisiz"}}));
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

struct IlkOrnek {
    const char* ad;
    bool kanal_acilir;
    // Test names and messages show the case by its name.
    friend void PrintTo(const IlkOrnek& d, std::ostream* os) { *os << d.ad; }
};

class IkinciAcilisCalisanaKarsi : public testing::TestWithParam<IlkOrnek> {};

TEST_P(IkinciAcilisCalisanaKarsi, SifirIleCikarVeIlkiOneGelir) {
    const fs::path yerel = deneme::calisma_klasoru(GetParam().ad);
    const QString adres = tek_ornek::kanal_adresi(yerel / "Vesikon");
    // A folder where the socket belongs keeps the first one from listening.
    const fs::path engel = adres.toStdString();
    if (!GetParam().kanal_acilir) {
        ASSERT_TRUE(fs::create_directory(engel));
    }
    const deneme::Sonunda temizle{[&] {
        std::error_code e;
        fs::remove(engel, e);
    }};

    auto ilk = deneme::baslat(yerel, {});
    ASSERT_TRUE(deneme::hazir_bekle(yerel));

    if (GetParam().kanal_acilir) {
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
    }
    EXPECT_EQ(deneme::sayi(deneme::gunluk(yerel), "cikis sebep=tek_ornek"), 1);
    // The self-test takes no lock and opens no channel: it runs beside the first.
    const auto oz = deneme::calistir(yerel, {"--oz-denetim", deneme::q(yerel / "oz")});
    ASSERT_TRUE(oz.bitti);
    EXPECT_EQ(oz.kod, 0);
    EXPECT_EQ(ilk->state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(, IkinciAcilisCalisanaKarsi,
                         testing::Values(IlkOrnek{"kanal_acik", true},
                                         IlkOrnek{"kanal_kapali", false}),
                         [](const auto& bilgi) { return std::string(bilgi.param.ad); });

}  // namespace
}  // namespace vesikon
