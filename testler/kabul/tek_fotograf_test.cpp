// The road of single photos through the real main window: opened from the
// File menu's dialog and by a drop, framed on the canvas and the side panel,
// the guide line confirmed, saved at both resolutions and as a 10x15 sheet,
// collected in the tray and laid out as a JPEG and a PDF sheet. Every output
// is read back as a file; the opened photos stay as they were.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QWheelEvent>
#include <set>

#include "arayuz/ana_pencere.h"
#include "arayuz/denetim_paneli.h"
#include "arayuz/sayfa_penceresi.h"
#include "arayuz/tuval.h"
#include "cekirdek/birim.h"
#include "cekirdek/sayfa.h"
#include "kabuk/ceviri.h"
#include "testler/arayuz/ana_pencere_duzeni.h"
#include "testler/arayuz/pdf_duzeni.h"
#include "testler/ornekler.h"

namespace vesikon {
namespace {

using test::bekle;
using test::dosya_baytlari;
using test::kaydet;
using test::modal_yanitla;
namespace fs = std::filesystem;

using TekFotografYolu = test::AnaPencereTesti;

// A JPEG written for print: its pixel size, the resolution in its JFIF header
// and nothing else before the picture.
void baski_jpegi(const fs::path& yol, int genislik, int yukseklik, int dpi) {
    SCOPED_TRACE(yol.filename().string());
    const auto b = test::jpeg_basligi(dosya_baytlari(yol));
    EXPECT_EQ(b.genislik, genislik);
    EXPECT_EQ(b.yukseklik, yukseklik);
    EXPECT_EQ(b.birim, 1);
    EXPECT_EQ(b.x_yogunluk, dpi);
    EXPECT_EQ(b.y_yogunluk, dpi);
    EXPECT_TRUE(b.ek_isaretler.empty());
}

const Bulgu* bulgu(const std::vector<Bulgu>& bulgular, std::string_view kod) {
    for (const Bulgu& b : bulgular)
        if (b.kod == kod) return &b;
    return nullptr;
}

void sablon_sec(AnaPencere& p, const char* kod) {
    p._sablon->setCurrentIndex(p._sablon->findData(kod));
    ASSERT_EQ(p._secili_olcu().kod, kod);
}

QPointF orta(const std::pair<QPointF, QPointF>& uclar) {
    return (uclar.first + uclar.second) / 2.0;
}

TEST_F(TekFotografYolu, AcCerceveleKaydetSayfayaDiz) {
    ORNEKLER_GEREKIR();
    ANA_MODELLER_GEREKIR();
    auto p = pencere_yap();
    p->show();
    const fs::path obama = ornek("obama.jpg");
    const fs::path biden = ornek("biden.jpg");
    const std::string obama_ozgun = dosya_baytlari(obama);
    const std::string biden_ozgun = dosya_baytlari(biden);

    // Opened from the File menu's dialog.
    modal_yanitla([&](QWidget* m) { test::dosya_sec(m, obama); });
    test::eylem(*p, "Open photo…")->trigger();
    ASSERT_TRUE(bekle([&] { return p->_is == nullptr && p->_oturum; }));
    ASSERT_EQ(p->_oturum->yol, obama);
    ASSERT_TRUE(p->_oturum->yuz_var());
    EXPECT_EQ(p->_sayfalar->currentIndex(), 1);
    const Olcu olcu = p->_secili_olcu();

    // Framed on the canvas: keys move and turn, the wheel zooms, a drag
    // moves the frame; each change reaches the checklist.
    Tuval* tuval = p->_tuval;
    ASSERT_TRUE(tuval->isVisible());
    QTest::keyClick(tuval, Qt::Key_Right);
    QTest::keyClick(tuval, Qt::Key_Up, Qt::ShiftModifier);
    QTest::keyClick(tuval, Qt::Key_PageDown);
    QWheelEvent teker(tuval->rect().center(), tuval->mapToGlobal(tuval->rect().center()), {},
                      {0, 120}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(tuval, &teker);
    EXPECT_EQ(p->_oturum->ayar, (Ayar{0.5, -2.0, 1.05, 0.5}));
    EXPECT_EQ(p->_bulgular, p->_oturum->bulgular(p->_fon));

    const QPointF cerceve = tuval->_cerceve_cokgeni().boundingRect().center();
    ASSERT_FALSE(tuval->_cizgiye_yakin(cerceve));
    QTest::mousePress(tuval, Qt::LeftButton, {}, cerceve.toPoint());
    QTest::mouseMove(tuval, (cerceve + QPointF(12, 0)).toPoint());
    QTest::mouseRelease(tuval, Qt::LeftButton, {}, (cerceve + QPointF(12, 0)).toPoint());
    EXPECT_NEAR(tuval->_cerceve_cokgeni().boundingRect().center().x(), cerceve.x() + 12, 0.5);
    EXPECT_GT(p->_oturum->ayar.kaydir_x_mm, 0.5);

    // The side panel: zoom and turn, then Automatic puts the frame back.
    p->_ayar_dugmeleri[0]->click();
    p->_ayar_dugmeleri[2]->click();
    p->_ayar_dugmeleri[4]->click();
    EXPECT_EQ(p->_oturum->ayar, Ayar{});

    // The head height is judged only once the guide line is confirmed.
    ASSERT_TRUE(bulgu(p->_bulgular, "bas"));
    EXPECT_EQ(bulgu(p->_bulgular, "bas")->anahtar, "denetim.bas.onay_bekliyor");
    p->_onayla->click();
    EXPECT_TRUE(p->_oturum->cizgi_onayli);
    EXPECT_EQ(p->_kilavuz_durumu->text(), "The guide line is confirmed.");
    EXPECT_NE(bulgu(p->_bulgular, "bas")->anahtar, "denetim.bas.onay_bekliyor");
    // Dragging the line moves it and keeps it confirmed.
    const Nokta cizgi = p->_oturum->cizgi;
    const QPointF tutamak = orta(tuval->cizgi_uclari());
    QTest::mousePress(tuval, Qt::LeftButton, {}, tutamak.toPoint());
    QTest::mouseMove(tuval, (tutamak + QPointF(0, -4)).toPoint());
    QTest::mouseRelease(tuval, Qt::LeftButton, {}, (tutamak + QPointF(0, -4)).toPoint());
    EXPECT_LT(p->_oturum->cizgi.y, cizgi.y);
    EXPECT_TRUE(p->_oturum->cizgi_elle);
    EXPECT_TRUE(p->_oturum->cizgi_onayli);

    // Saved at both resolutions, after the question its warnings raise; the
    // dialog suggests a name beside the photo.
    ASSERT_FALSE(uyari_cumleleri(p->_bulgular).isEmpty());
    const Sayfa on_bes = yerlesim(olcu.genislik_mm, olcu.yukseklik_mm);
    for (const int dpi : {300, 600}) {
        SCOPED_TRACE(dpi);
        p->_dpi->setCurrentIndex(p->_dpi->findData(dpi));
        const fs::path foto = klasor / ("foto-" + std::to_string(dpi) + ".jpg");
        const test::Akis a = kaydet([&] { p->fotograf_kaydet(); }, "Save anyway", foto);
        EXPECT_TRUE(a.kutu);
        EXPECT_EQ(a.oneri.toStdString(), (klasor / ("vesikon-" + olcu.kod + ".jpg")).string());
        baski_jpegi(foto, mm_px(olcu.genislik_mm, dpi), mm_px(olcu.yukseklik_mm, dpi), dpi);
        EXPECT_EQ(p->_durum->text(), "Saved.");

        const fs::path sayfa = klasor / ("10x15-" + std::to_string(dpi) + ".jpg");
        kaydet([&] { p->sayfa_kaydet(); }, "Save anyway", sayfa);
        baski_jpegi(sayfa, mm_px(on_bes.genislik_mm, dpi), mm_px(on_bes.yukseklik_mm, dpi), dpi);
    }
    // Into the tray as saved at 600 dpi.
    p->sepete_ekle();

    // A second photo dropped on the window, framed for another size.
    test::Surukleme birakma({biden});
    ASSERT_TRUE(birakma.girer(*p));
    birakma.birak(*p);
    ASSERT_TRUE(bekle([&] { return p->_is == nullptr && p->_oturum->yol == biden; }));
    sablon_sec(*p, "icao_genel");
    EXPECT_EQ(p->_oturum->olcu.kod, "icao_genel");
    p->_onayla->click();
    p->sepete_ekle();
    ASSERT_EQ(p->_sepet.size(), 2u);
    ASSERT_FALSE(p->_sepet[0]->uyarilar.at(300).isEmpty()) << "the first photo always asks";

    // The sheet window on the tray: two copies of the first photo and one of
    // the second on A4, as a JPEG at 300 dpi and a PDF at 600.
    std::optional<Sayfa> a4;
    modal_yanitla([&](QWidget* m) {
        auto* s = qobject_cast<SayfaPenceresi*>(m);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->dpi(), 600);
        s->kagit_sec("a4");
        s->adet_ata(0, 2);
        a4 = s->yerlesim();
        QComboBox* dpi = nullptr;
        for (auto* k : s->findChildren<QComboBox*>())
            if (k->accessibleName() == ceviri::D("panel.dpi")) dpi = k;
        ASSERT_TRUE(dpi);
        dpi->setCurrentIndex(dpi->findData(300));
        kaydet([&] { s->jpg_kaydet(); }, "Save anyway", klasor / "sayfa.jpg");
        dpi->setCurrentIndex(dpi->findData(600));
        kaydet([&] { s->pdf_kaydet(); }, "Save anyway", klasor / "sayfa düzeni.pdf");
        s->reject();
    });
    p->yerlesim_ac();
    ASSERT_TRUE(a4);
    EXPECT_EQ(a4->kutular.size(), 3u);
    baski_jpegi(klasor / "sayfa.jpg", mm_px(a4->genislik_mm, 300), mm_px(a4->yukseklik_mm, 300),
                300);

    const test::PdfBilgisi pdf = test::pdf_bilgisi(klasor / "sayfa düzeni.pdf");
    EXPECT_EQ(pdf.sayfa_sayisi, 1) << pdf.bilgi;
    EXPECT_EQ(pdf.surum, "1.4") << pdf.bilgi;
    EXPECT_NEAR(pdf.genislik_pt, 210 / 25.4 * 72, 0.01) << pdf.bilgi;
    EXPECT_NEAR(pdf.yukseklik_pt, 297 / 25.4 * 72, 0.01) << pdf.bilgi;
    // No document information and no metadata stream.
    for (const char* bilgi : {"Title:", "Author:", "Creator:", "Producer:", "CreationDate:"})
        EXPECT_EQ(pdf.bilgi.find(bilgi), std::string::npos) << pdf.bilgi;
    EXPECT_NE(pdf.bilgi.find("Metadata Stream: no"), std::string::npos) << pdf.bilgi;
    std::set<std::pair<int, int>> olculer;
    std::set<std::string> nesneler;
    for (const test::PdfGorseli& g : pdf.gorseller) {
        EXPECT_EQ(g.kodlama, "jpeg");
        EXPECT_EQ(g.x_ppi + " " + g.y_ppi, "600 600");
        olculer.insert({g.genislik, g.yukseklik});
        nesneler.insert(g.nesne);
    }
    EXPECT_EQ(pdf.gorseller.size(), 3u);
    EXPECT_EQ(nesneler.size(), 2u);
    EXPECT_EQ(olculer, (std::set<std::pair<int, int>>{
                           {mm_px(olcu.genislik_mm, 600), mm_px(olcu.yukseklik_mm, 600)},
                           {mm_px(35, 600), mm_px(45, 600)}}));
    // The first photo's image in the PDF is the very file saved at 600 dpi.
    const fs::path gomulu = klasor / "gomulu";
    fs::create_directory(gomulu);
    test::komut("pdfimages -j '" + (klasor / "sayfa düzeni.pdf").string() + "' '" +
                (gomulu / "g").string() + "'");
    std::set<std::string> jpegler;
    for (const auto& g : fs::directory_iterator(gomulu)) jpegler.insert(dosya_baytlari(g.path()));
    EXPECT_TRUE(jpegler.contains(dosya_baytlari(klasor / "foto-600.jpg")));
    fs::remove_all(gomulu);

    // The photos are as they were, and nothing but the chosen files was
    // written beside them.
    EXPECT_EQ(dosya_baytlari(obama), obama_ozgun);
    EXPECT_EQ(dosya_baytlari(biden), biden_ozgun);
    std::set<std::string> dosyalar;
    for (const auto& g : fs::directory_iterator(klasor)) dosyalar.insert(g.path().filename());
    EXPECT_EQ(dosyalar, (std::set<std::string>{"obama.jpg", "biden.jpg", "foto-300.jpg",
                                               "foto-600.jpg", "10x15-300.jpg", "10x15-600.jpg",
                                               "sayfa.jpg", "sayfa düzeni.pdf"}));
}

}  // namespace
}  // namespace vesikon
