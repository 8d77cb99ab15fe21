// The main window's batch work around its edges: one worker at a time, a
// queue that forms around the photo already open, save-all without a
// question, photos left unjudged or unprepared, and files that cannot be
// written, for the folder's sake or for their names.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <functional>
#include <memory>

#include "arayuz/ana_pencere.h"
#include "arayuz/toplu_isler.h"
#include "arayuz/toplu_pencereler.h"
#include "cekirdek/json_dosya.h"
#include "testler/arayuz/ana_pencere_duzeni.h"
#include "testler/ornekler.h"

namespace vesikon {
namespace {

using test::AnaPencereTesti;
using test::bekle;
using test::hepsini_kaydet;
using test::TopluAkis;
namespace fs = std::filesystem;

void acilmayi_bekle(AnaPencere& p) {
    ASSERT_TRUE(bekle([&] { return p._is == nullptr; })) << "the opener did not end";
}

// While the preparer runs, nothing may start another worker or change the
// queue it reads: no opening, no drop, no move, no new queue, no second run.
TEST_F(AnaPencereTesti, HazirlanirkenBaskaIsBaslamaz) {
    ORNEKLER_GEREKIR();
    ANA_MODELLER_GEREKIR();
    auto p = pencere_yap();
    const fs::path a = ornek("obama.jpg"), b = ornek("biden.jpg");
    p->kuyruk_ac({a, b});
    acilmayi_bekle(*p);
    p->hepsini_kaydet();
    QThread* hazirlayan = p->_toplu_is;
    ASSERT_TRUE(hazirlayan);

    p->ac(b);
    p->kuyruk_git(1);
    p->kuyruk_ac({b});
    p->hepsini_kaydet();
    EXPECT_FALSE(test::Surukleme({b}).girer(*p));
    EXPECT_FALSE(p->_is);
    EXPECT_EQ(p->_toplu_is, hazirlayan);
    EXPECT_EQ(p->_kuyruk.size(), 2u);
    EXPECT_EQ(p->_kuyruk_sira, 0);
    EXPECT_EQ(p->_oturum->yol, a);

    p->_ilerleme->reject();
    ASSERT_TRUE(bekle([&] { return p->_toplu_is == nullptr; }));
    EXPECT_EQ(p->_durum->text(), "Saving all was cancelled; nothing was written.");
}

TEST_F(AnaPencereTesti, AcikFotografYeniKuyruktaKalir) {
    ORNEKLER_GEREKIR();
    ANA_MODELLER_GEREKIR();
    auto p = pencere_yap();
    const fs::path a = ornek("obama.jpg"), b = ornek("biden.jpg");
    ac_bekle(*p, b);
    const auto oturum = p->_oturum;

    // Chosen again in a queue whose first photo fails: after the warning the
    // window stays on it without opening it again, at its place in the bar.
    auto yanit = test::kutuyu_yanitla();
    p->kuyruk_ac({klasor / "yok.jpg", b, a});
    ASSERT_TRUE(bekle([&] { return yanit->goruldu; }));
    acilmayi_bekle(*p);
    EXPECT_EQ(p->_oturum, oturum);
    ASSERT_EQ(p->_kuyruk.size(), 2u);
    EXPECT_EQ(p->_kuyruk_sira, 0);
    EXPECT_EQ(p->_kuyruk_etiketi->text(), "Photo 1 of 2");

    // One photo opened on its own ends the queue before it is read, so its
    // failure is told at once and the photo shown stays.
    yanit = test::kutuyu_yanitla();
    ac_bekle(*p, klasor / "yok.jpg");
    ASSERT_TRUE(bekle([&] { return yanit->goruldu; }));
    EXPECT_EQ(yanit->metin.toStdString(), ceviri::D("goruntu.hata.okunamadi").toStdString());
    EXPECT_TRUE(p->_kuyruk.empty());
    EXPECT_TRUE(p->_kuyruk_cubugu->isHidden());
    EXPECT_EQ(p->_oturum, oturum);
}

// Save-all that asks nothing but the folder: `klasor` is chosen, then
// `secilince` runs before the window goes on to write.
void klasore_yaz(AnaPencere& p, const fs::path& klasor, const std::function<void()>& secilince) {
    // The progress window may count as the next modal window: passed over.
    auto yanit = std::make_shared<std::function<void(QWidget*)>>();
    *yanit = [=, zayif = std::weak_ptr(yanit)](QWidget* m) {
        if (qobject_cast<IlerlemePenceresi*>(m)) {
            if (auto y = zayif.lock()) test::modal_yanitla(*y);
            return;
        }
        test::dosya_sec(m, klasor);
        secilince();
    };
    p.hepsini_kaydet();
    test::modal_yanitla(*yanit);
    ASSERT_TRUE(bekle([&] { return p._toplu_is && qobject_cast<YazmaIsi*>(p._toplu_is); }));
    ASSERT_TRUE(bekle([&] { return p._toplu_is == nullptr; }));
}

// Clean photos and a size without conditions: no question, the folder of the
// queue's first photo, and the work done just before in the written file.
TEST_F(AnaPencereTesti, TemizKuyrukSorusuzYazilir) {
    ORNEKLER_GEREKIR();
    ANA_MODELLER_GEREKIR();
    auto p = pencere_yap();
    p->_sablon->setCurrentIndex(p->_sablon->findData("icao_genel"));
    const fs::path a = ornek("biden.jpg");
    fs::create_directories(klasor / "diger");
    const fs::path b = klasor / "diger" / "ikinci.jpg";
    fs::copy_file(a, b);
    const fs::path cikti = klasor / "cikti";
    fs::create_directories(cikti);
    p->kuyruk_ac({a, b});
    acilmayi_bekle(*p);
    p->_sonraki->click();
    acilmayi_bekle(*p);
    ASSERT_EQ(p->_oturum->yol, b);
    p->_ayar_dugmeleri[2]->click();
    ASSERT_TRUE(uyari_cumleleri(p->_bulgular).isEmpty());

    TopluAkis t = hepsini_kaydet(*p, {}, cikti);
    EXPECT_FALSE(t.ozet);
    EXPECT_TRUE(t.klasor_soruldu);
    EXPECT_EQ(t.baslangic.toStdString(), klasor.string());
    EXPECT_EQ(p->_durum->text(), "Photos saved: 2");
    ASSERT_TRUE(p->_kuyruk[1].durum);
    const Hazir ikinci =
        hazirla(p->_kuyruk[1], p->_secili_olcu(), 300, *test::ortak_tutucu()->al());
    EXPECT_EQ(ikinci.bulgular, p->_bulgular);
    EXPECT_TRUE(test::dosya_baytlari(cikti / "ikinci-vesikon-icao_genel.jpg") == ikinci.jpeg);
    EXPECT_TRUE(fs::exists(cikti / "biden-vesikon-icao_genel.jpg"));

    // A folder gone before the files are written: nothing written, and the
    // count of what failed is told, not hidden behind the status line.
    const fs::path giden = klasor / "giden";
    fs::create_directories(giden);
    std::shared_ptr<test::KutuYanit> kutu;
    klasore_yaz(*p, giden, [&] {
        fs::remove_all(giden);
        kutu = test::kutuyu_yanitla();
    });
    ASSERT_TRUE(kutu && bekle([&] { return kutu->goruldu; }));
    EXPECT_TRUE(kutu->metin.startsWith("Photos that could not be written: 2."));
    EXPECT_EQ(p->_durum->text(), "Photos saved: 0");
    EXPECT_FALSE(fs::exists(giden));
}

// The warning after a batch that left files unwritten gives each its reason:
// the folder or the disk, or only the names that the folder's disk refused.
TEST_F(AnaPencereTesti, YazilamayanlarNedenleriyleSayilir) {
    const QString klasor_yuzunden = QStringLiteral(
        "Photos that could not be written: %1. Check that you may write to the folder and that "
        "the disk has room.");
    const QString ad_yuzunden = QStringLiteral(
        "Photos not written because the disk of the folder does not take their file names: %1. "
        "Rename those photos or choose a folder on another disk.");
    const struct {
        int yazilamayan, adi_reddedilen;
        QString metin;
    } satirlar[] = {
        {2, 0, klasor_yuzunden.arg(2)},
        {2, 2, ad_yuzunden.arg(2)},
        {3, 1, klasor_yuzunden.arg(2) + "\n" + ad_yuzunden.arg(1)},
    };
    for (const auto& s : satirlar)
        EXPECT_EQ(ic::yazilamadi_metni(s.yazilamayan, s.adi_reddedilen).toStdString(),
                  s.metin.toStdString())
            << s.yazilamayan << " " << s.adi_reddedilen;
}

// A templates file whose first size judges the head but only informs about
// its conditions, so a clean photo is asked about for its line alone.
fs::path bilgi_sartli_sablonlar(const fs::path& klasor) {
    return test::one_alinmis_sablonlar(klasor, "de_pasaport_kimlik",
                                       [](Json& o) { o["kullanim_durumu"] = "bilgi"; });
}

TEST_F(AnaPencereTesti, OnaysizVeHazirlanamayanFotograflar) {
    ORNEKLER_GEREKIR();
    ANA_MODELLER_GEREKIR();
    ayarlar::ata("sablon", "de_pasaport_kimlik");
    AnaPencere p(bilgi_sartli_sablonlar(klasor));
    p._algilayici = test::ortak_tutucu();
    const fs::path a = ornek("biden.jpg");
    const fs::path cikti = klasor / "cikti";
    fs::create_directories(cikti);
    p.kuyruk_ac({a});
    acilmayi_bekle(p);
    ASSERT_TRUE(uyari_cumleleri(p._bulgular).isEmpty());

    // The line was never confirmed: listed, and written by the one option.
    TopluAkis t = hepsini_kaydet(p, "Save the photos", cikti);
    ASSERT_TRUE(t.ozet);
    EXPECT_EQ(t.liste,
              "Photos whose guide line is not confirmed, so their head height was not "
              "judged: 1\n1. biden.jpg");
    EXPECT_EQ(t.secenekler, (QStringList{"Save the photos (1)", "Back"}));
    EXPECT_TRUE(fs::exists(cikti / "biden-vesikon-de_pasaport_kimlik.jpg"));

    // Every photo gone: listed with the reason, nothing to choose but Back.
    fs::remove(a);
    t = hepsini_kaydet(p, "Save", cikti);
    ASSERT_TRUE(t.ozet);
    EXPECT_EQ(t.liste.toStdString(),
              "Photos that could not be prepared and will not be saved: 1\n1. biden.jpg: " +
                  ceviri::D("goruntu.hata.okunamadi").toStdString());
    EXPECT_EQ(t.secenekler, QStringList{"Back"});
    EXPECT_FALSE(t.klasor_soruldu);
}

}  // namespace
}  // namespace vesikon
