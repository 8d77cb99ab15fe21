// Data folder, links, application icon and the log-folder command.
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QIcon>
#include <QImage>
#include <QObject>
#include <QUrl>
#include <cstdlib>

#include "cekirdek/hatalar.h"
#include "cekirdek/kok.h"
#include "kabuk/baglantilar.h"
#include "kabuk/ceviri.h"
#include "kabuk/gunluk.h"
#include "kabuk/log_klasoru.h"
#include "kabuk/uygulama_simgesi.h"
#include "kabuk/yollar.h"
#include "testler/kabuk/yardimci.h"

namespace vesikon {
namespace {

TEST(VeriDizini, YerelUygulamaVerisiYaDaEvKlasoru) {
    using yollar::ic::veri_dizini_hesapla;
    EXPECT_EQ(veri_dizini_hesapla("/veri/AppData/Local", "/home/kisi"),
              "/veri/AppData/Local/Vesikon");
    EXPECT_EQ(veri_dizini_hesapla("/veri/yerel", nullptr), "/veri/yerel/Vesikon");
    EXPECT_EQ(veri_dizini_hesapla(nullptr, "/home/kisi"), "/home/kisi/AppData/Local/Vesikon");
    EXPECT_EQ(veri_dizini_hesapla("", "/home/kisi"), "/home/kisi/AppData/Local/Vesikon");
    EXPECT_THROW(veri_dizini_hesapla(nullptr, nullptr), DosyaHatasi);

    // This process runs with LOCALAPPDATA set to its test folder.
    const auto veri = deneme::test_klasoru() / "Vesikon";
    EXPECT_EQ(yollar::veri_dizini(), veri);
    EXPECT_EQ(yollar::gunluk_dizini(), veri / "log");
    EXPECT_EQ(yollar::cokme_dosyasi(), veri / "cokme.log");
    EXPECT_EQ(yollar::ayarlar_dosyasi(), veri / "ayarlar.json");
    EXPECT_TRUE(std::filesystem::is_regular_file(veri / "log" / "vesikon.log"));
}

TEST(Baglantilar, DileGoreSayfalar) {
    const auto klasor = deneme::test_klasoru() / "diller_b";
    for (const char* kod : {"en", "tr", "de"})
        deneme::yaz(klasor / (std::string(kod) + ".json"), "{}");
    const std::string temel(baglantilar::TEMEL);
    struct Durum {
        const char* dil;
        const char* gizlilik;
        const char* lisanslar;
        const char* sss;
    };
    const Durum durumlar[] = {
        {"tr", "/tr/vesikon/gizlilik.html", "/tr/vesikon/lisanslar.html", "/tr/vesikon/#sss"},
        {"en", "/vesikon/privacy.html", "/vesikon/licenses.html", "/vesikon/#sss"},
        {"de", "/vesikon/privacy.html", "/vesikon/licenses.html", "/vesikon/#sss"},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.dil);
        ceviri::ic::yukle(d.dil, klasor);
        EXPECT_EQ(baglantilar::gizlilik_url().toStdString(), temel + d.gizlilik);
        EXPECT_EQ(baglantilar::lisanslar_url().toStdString(), temel + d.lisanslar);
        EXPECT_EQ(baglantilar::sss_url().toStdString(), temel + d.sss);
        EXPECT_EQ(baglantilar::destek_postasi().toStdString(),
                  "mailto:" + std::string(baglantilar::DESTEK_EPOSTA) + "?subject=Vesikon");
    }
    EXPECT_TRUE(temel.starts_with("https://"));
    EXPECT_FALSE(temel.ends_with("/"));
}

TEST(UygulamaSimgesi, AltiBoyutSaydamKoseler) {
    const QIcon simge = uygulama_simgesi();
    ASSERT_FALSE(simge.isNull());
    const auto boyutlar = simge.availableSizes();
    ASSERT_EQ(boyutlar.size(), 6);
    for (int i = 0; i < 6; ++i) {
        const int boyut = SIMGE_BOYUTLARI[i];
        EXPECT_EQ(boyutlar[i], QSize(boyut, boyut));
        const QImage resim = simge.pixmap(boyut, boyut).toImage();
        ASSERT_EQ(resim.size(), QSize(boyut, boyut));
        EXPECT_EQ(resim.pixelColor(0, 0).alpha(), 0) << boyut;  // nothing drawn there
        EXPECT_EQ(resim.pixelColor(boyut / 2, boyut / 2).alpha(), 255) << boyut;
    }
}

TEST(UygulamaSimgesi, EksikYaDaGecersizDosyaBosSimge) {
    const auto klasor = deneme::test_klasoru() / "simge";
    EXPECT_TRUE(ic::uygulama_simgesi(klasor / "simge.svg").isNull());
    deneme::yaz(klasor / "simge.svg", "bu bir resim degil\n");
    EXPECT_TRUE(ic::uygulama_simgesi(klasor / "simge.svg").isNull());
}

class UrlYakalayici : public QObject {
    Q_OBJECT
public:
    std::vector<QUrl> acilanlar;
public slots:
    void ac(const QUrl& url) { acilanlar.push_back(url); }
};

// The log folder deleted while the program runs: the command makes it again
// and hands the desktop a file URL; the log goes on in a new file there.
TEST(LogKlasoru, SilinmisKlasoruYenidenKurarVeAcar) {
    UrlYakalayici yakalayici;
    QDesktopServices::setUrlHandler("file", &yakalayici, "ac");
    std::filesystem::remove_all(yollar::gunluk_dizini());

    log_klasoru_ac();
    QDesktopServices::unsetUrlHandler("file");

    EXPECT_TRUE(std::filesystem::is_directory(yollar::gunluk_dizini()));
    ASSERT_EQ(yakalayici.acilanlar.size(), 1u);
    EXPECT_EQ(yakalayici.acilanlar[0],
              QUrl::fromLocalFile(QString::fromStdString(yollar::gunluk_dizini().string())));

    gunluk::program().info("klasor yeniden kuruldu");
    const auto satirlar = deneme::gunluk_satirlari();
    ASSERT_EQ(satirlar.size(), 1u);
    EXPECT_TRUE(satirlar[0].ends_with("vesikon: klasor yeniden kuruldu"));
}

}  // namespace
}  // namespace vesikon

#include "hizmetler_test.moc"
