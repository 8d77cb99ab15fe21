// Data folder, links, application icon and the log-folder command.
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QIcon>
#include <QImage>
#include <QObject>
#include <QUrl>
#include <cstdlib>
#include <vector>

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

// LOCALAPPDATA first; otherwise the XDG data home, except that a folder of an
// earlier version under ~/AppData/Local is kept until the new one exists.
TEST(VeriDizini, YerelUygulamaVerisiYaDaXdgVeriKlasoru) {
    namespace fs = std::filesystem;
    const auto ev = deneme::test_klasoru() / "ev";
    const auto xdg = deneme::test_klasoru() / "xdg";
    const auto eski = ev / "AppData" / "Local" / "Vesikon";
    const auto yeni = ev / ".local" / "share" / "Vesikon";
    // Each row gives LOCALAPPDATA, the XDG data home, whether a home folder is passed, the folders
    // that exist beforehand and the expected result. Null stands for an unset variable, and an
    // empty one must count the same. In eski_klasor only the earlier place exists and is kept; in
    // eski_ve_yeni both do and the new one wins.
    const struct {
        const char* ad;
        const char* yerel;
        const char* xdg;
        bool ev_var;
        std::vector<fs::path> var_olan;
        fs::path beklenen;
    } durumlar[] = {
        {"yerel", "/veri/yerel", xdg.c_str(), true, {eski}, "/veri/yerel/Vesikon"},
        {"yerel_evsiz", "/veri/yerel", nullptr, false, {}, "/veri/yerel/Vesikon"},
        {"ev", nullptr, nullptr, true, {}, yeni},
        {"bos_degiskenler", "", "", true, {}, yeni},
        {"xdg", nullptr, xdg.c_str(), true, {}, xdg / "Vesikon"},
        {"xdg_evsiz", nullptr, xdg.c_str(), false, {}, xdg / "Vesikon"},
        {"xdg_goreli", nullptr, "goreli/veri", true, {}, yeni},
        {"eski_klasor", nullptr, nullptr, true, {eski}, eski},
        {"eski_klasor_xdg", nullptr, xdg.c_str(), true, {eski}, eski},
        {"eski_ve_yeni", nullptr, nullptr, true, {eski, yeni}, yeni},
        {"eski_ve_yeni_xdg", nullptr, xdg.c_str(), true, {eski, xdg / "Vesikon"}, xdg / "Vesikon"},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // Both trees are removed before each row, since a folder left by the row before would
        // change which place is chosen.
        fs::remove_all(ev);
        fs::remove_all(xdg);
        for (const auto& klasor : d.var_olan) fs::create_directories(klasor);
        EXPECT_EQ(yollar::ic::veri_dizini_hesapla(d.yerel, d.xdg, d.ev_var ? ev.c_str() : nullptr),
                  d.beklenen);
    }
    // A link of the earlier place that leads nowhere is no folder there.
    fs::remove_all(ev);
    fs::create_directories(eski.parent_path());
    fs::create_directory_symlink(ev / "yok", eski);
    EXPECT_EQ(yollar::ic::veri_dizini_hesapla(nullptr, nullptr, ev.c_str()), yeni);
    fs::remove_all(ev);

    // With no usable base there is nothing to fall back on, so it must throw. The second call
    // shows that empty values and a relative XDG path are no base either.
    EXPECT_THROW(yollar::ic::veri_dizini_hesapla(nullptr, nullptr, nullptr), DosyaHatasi);
    EXPECT_THROW(yollar::ic::veri_dizini_hesapla("", "goreli", ""), DosyaHatasi);

    // This process runs with LOCALAPPDATA set to its test folder.
    const auto veri = deneme::test_klasoru() / "Vesikon";
    EXPECT_EQ(yollar::veri_dizini(), veri);
    EXPECT_EQ(yollar::gunluk_dizini(), veri / "log");
    EXPECT_EQ(yollar::cokme_dosyasi(), veri / "cokme.log");
    EXPECT_EQ(yollar::ayarlar_dosyasi(), veri / "ayarlar.json");
    EXPECT_TRUE(std::filesystem::is_regular_file(veri / "log" / "vesikon.log"));
}

// A start without LOCALAPPDATA reads the XDG data home from its environment
// and makes no Windows-shaped folder in the home folder.
TEST(VeriDizini, YerelsizBaslangicXdgVeriKlasorunde) {
    namespace fs = std::filesystem;
    const auto ev = deneme::test_klasoru() / "ev_surec";
    const auto xdg = deneme::test_klasoru() / "xdg_surec";
    // The empty value must lead to the default under the home folder, the absolute one to the
    // folder it names.
    const struct {
        std::string xdg;
        fs::path veri;
    } durumlar[] = {{"", ev / ".local" / "share" / "Vesikon"}, {xdg.string(), xdg / "Vesikon"}};
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.xdg);
        fs::remove_all(ev);
        fs::remove_all(xdg);
        // LOCALAPPDATA is passed as empty, so that the value of this test process does not decide
        // the place. HOME points into the test folder, which keeps the run away from the real
        // home.
        const auto sonuc = deneme::yardimci_calistir(
            "normal", {}, {{"LOCALAPPDATA", ""}, {"XDG_DATA_HOME", d.xdg}, {"HOME", ev.string()}});
        EXPECT_EQ(sonuc.kod, 0);
        EXPECT_TRUE(fs::is_regular_file(d.veri / "log" / "vesikon.log"));
        EXPECT_FALSE(fs::exists(ev / "AppData"));
    }
}

TEST(Baglantilar, DileGoreSayfalar) {
    const auto klasor = deneme::test_klasoru() / "diller_b";
    // An empty object is enough here: the test needs the languages to be loadable, not their
    // texts.
    for (const char* kod : {"en", "tr", "de"})
        deneme::yaz(klasor / (std::string(kod) + ".json"), "{}");
    const std::string temel(baglantilar::TEMEL);
    struct Durum {
        const char* dil;
        const char* gizlilik;
        const char* lisanslar;
        const char* sss;
    };
    // Turkish has pages of its own; English and a language without pages, here German, share the
    // ones without a language prefix.
    const Durum durumlar[] = {
        {"tr", "/tr/vesikon/gizlilik.html", "/tr/vesikon/lisanslar.html", "/tr/vesikon/#sss"},
        {"en", "/vesikon/privacy.html", "/vesikon/licenses.html", "/vesikon/#sss"},
        {"de", "/vesikon/privacy.html", "/vesikon/licenses.html", "/vesikon/#sss"},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.dil);
        // Loading sets the language for the whole process, and the link functions, which take no
        // argument, follow it.
        ceviri::ic::yukle(d.dil, klasor);
        EXPECT_EQ(baglantilar::gizlilik_url().toStdString(), temel + d.gizlilik);
        EXPECT_EQ(baglantilar::lisanslar_url().toStdString(), temel + d.lisanslar);
        EXPECT_EQ(baglantilar::sss_url().toStdString(), temel + d.sss);
        EXPECT_EQ(baglantilar::destek_postasi().toStdString(),
                  "mailto:" + std::string(baglantilar::DESTEK_EPOSTA) + "?subject=Vesikon");
    }
    EXPECT_TRUE(temel.starts_with("https://"));
    // The page paths begin with a slash, so one at the end of the base would double it.
    EXPECT_FALSE(temel.ends_with("/"));
}

TEST(UygulamaSimgesi, AltiBoyutSaydamKoseler) {
    const QIcon simge = uygulama_simgesi();
    ASSERT_FALSE(simge.isNull());
    const auto boyutlar = simge.availableSizes();
    ASSERT_EQ(boyutlar.size(), 6);
    // The sizes are compared by position, so SIMGE_BOYUTLARI must stay in the order in which the
    // icon reports them.
    for (int i = 0; i < 6; ++i) {
        const int boyut = SIMGE_BOYUTLARI[i];
        EXPECT_EQ(boyutlar[i], QSize(boyut, boyut));
        // Asking for a size the icon holds must give exactly that many pixels; the checks of the
        // corner and the centre rely on it.
        const QImage resim = simge.pixmap(boyut, boyut).toImage();
        ASSERT_EQ(resim.size(), QSize(boyut, boyut));
        EXPECT_EQ(resim.pixelColor(0, 0).alpha(), 0) << boyut;  // nothing drawn there
        EXPECT_EQ(resim.pixelColor(boyut / 2, boyut / 2).alpha(), 255) << boyut;
    }
}

TEST(UygulamaSimgesi, EksikYaDaGecersizDosyaBosSimge) {
    const auto klasor = deneme::test_klasoru() / "simge";
    // Checked before the file is written: first a missing file, then one that exists but holds no
    // drawing. Both must give an empty icon, not an error.
    EXPECT_TRUE(ic::uygulama_simgesi(klasor / "simge.svg").isNull());
    deneme::yaz(klasor / "simge.svg", "bu bir resim degil\n");
    EXPECT_TRUE(ic::uygulama_simgesi(klasor / "simge.svg").isNull());
}

// QDesktopServices calls the handler's slot by its name, which needs Q_OBJECT, a slot that takes a
// QUrl, and the moc file included at the end.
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
    // With the handler in place the URL lands in the list and no file manager opens.
    QDesktopServices::setUrlHandler("file", &yakalayici, "ac");
    std::filesystem::remove_all(yollar::gunluk_dizini());

    log_klasoru_ac();
    // Unregistered before the checks, as an assertion may leave the test early and the handler
    // lives on this stack.
    QDesktopServices::unsetUrlHandler("file");

    EXPECT_TRUE(std::filesystem::is_directory(yollar::gunluk_dizini()));
    ASSERT_EQ(yakalayici.acilanlar.size(), 1u);
    EXPECT_EQ(yakalayici.acilanlar[0],
              QUrl::fromLocalFile(QString::fromStdString(yollar::gunluk_dizini().string())));

    gunluk::program().info("klasor yeniden kuruldu");
    const auto satirlar = deneme::gunluk_satirlari();
    // Exactly one line shows that the log went on in a new file: the lines written earlier went
    // away with the folder.
    ASSERT_EQ(satirlar.size(), 1u);
    EXPECT_TRUE(satirlar[0].ends_with("vesikon: klasor yeniden kuruldu"));
}

// The desktop is handed the folder's own bytes, also when they are not UTF-8.
TEST(LogKlasoru, AdresKlasorunBaytlariniTasir) {
    // The two bytes are Latin-1 letters and not valid UTF-8. Each must appear percent-encoded as
    // it is; a detour through text would replace them and name a folder that does not exist.
    EXPECT_EQ(ic::dosya_adresi("/tmp/latin_\xe7\xfc/Vesikon/log").toEncoded(),
              "file:///tmp/latin_%E7%FC/Vesikon/log");
    // The second path has a real space and a literal %20. The percent sign must itself be encoded,
    // or the way back would turn it into a space and give another folder.
    for (const char* yol : {"/home/kişi/.local/share/Vesikon/log", "/tmp/a b%20c/log"}) {
        SCOPED_TRACE(yol);
        EXPECT_EQ(ic::dosya_adresi(yol), QUrl::fromLocalFile(QString::fromUtf8(yol)));
        EXPECT_EQ(ic::dosya_adresi(yol).toLocalFile().toStdString(), yol);
    }
}

}  // namespace
}  // namespace vesikon

#include "hizmetler_test.moc"
