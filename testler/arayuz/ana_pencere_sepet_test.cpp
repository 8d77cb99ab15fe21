// The sheet tray from the main window: complete entries at both offered
// resolutions, and the print sheet window opened on the tray itself.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>

#include "arayuz/ana_pencere.h"
#include "arayuz/sayfa_penceresi.h"
#include "cekirdek/birim.h"
#include "testler/arayuz/ana_pencere_duzeni.h"
#include "testler/ornekler.h"

namespace vesikon {
namespace {

using test::AnaPencereTesti;

TEST_F(AnaPencereTesti, SepeteEklenenOgeTamdir) {
    ORNEKLER_GEREKIR();
    ANA_MODELLER_GEREKIR();
    auto p = pencere_yap();
    p->sepete_ekle();  // no photo: nothing
    EXPECT_TRUE(p->_sepet.empty());

    // A face too small for 600 dpi: one more warning there than at 300.
    const auto yol = ornek("biden.jpg");
    p->_sablon->setCurrentIndex(p->_sablon->findData("icao_genel"));
    ac_bekle(*p, yol);
    p->sepete_ekle();
    ASSERT_EQ(p->_sepet.size(), 1u);
    const SepetOgesi& o = *p->_sepet[0];
    EXPECT_EQ(o.ad.toStdString(), ceviri::D("sablon.icao_genel.ad").toStdString());
    EXPECT_EQ(o.olcu, "icao_genel");
    EXPECT_EQ(o.genislik_mm, 35.0);
    EXPECT_EQ(o.yukseklik_mm, 45.0);
    EXPECT_EQ(o.kaynak, yol);
    EXPECT_EQ(o.adet, 1);
    EXPECT_FALSE(o.sart_onayli);
    EXPECT_TRUE(o.sart.isEmpty());
    for (const int dpi : COZUNURLUKLER) {
        SCOPED_TRACE(dpi);
        EXPECT_EQ(o.fotolar.at(dpi).cols, mm_px(35, dpi));
        EXPECT_EQ(o.fotolar.at(dpi).rows, mm_px(45, dpi));
        EXPECT_EQ(o.fotolar.at(dpi).type(), CV_8UC3);
    }
    EXPECT_TRUE(o.uyarilar.at(300).isEmpty());
    ASSERT_EQ(o.uyarilar.at(600).size(), 1);
    EXPECT_TRUE(o.uyarilar.at(600)[0].startsWith("Low resolution"));

    // Each add is a new entry with the frame of its moment; a later change
    // of the photo leaves earlier entries alone.
    const cv::Mat once = o.fotolar.at(300).clone();
    p->_ayar_dugmeleri[0]->click();
    p->sepete_ekle();
    ASSERT_EQ(p->_sepet.size(), 2u);
    EXPECT_EQ(cv::norm(p->_sepet[0]->fotolar.at(300), once, cv::NORM_INF), 0.0);
    EXPECT_GT(cv::norm(p->_sepet[1]->fotolar.at(300), once, cv::NORM_INF), 0.0);
    EXPECT_NE(p->_sepet[0], p->_sepet[1]);

    // Conditions that are a warning travel with the entry, summary first.
    p->_sablon->setCurrentIndex(p->_sablon->findData("tr_biyometrik"));
    p->sepete_ekle();
    const QStringList& sart = p->_sepet[2]->sart;
    ASSERT_EQ(sart.size(), 1 + qsizetype(p->_secili_olcu().kullanim_notu.size()));
    EXPECT_EQ(sart[0].toStdString(), ceviri::D("sablon.tr_biyometrik.ozet").toStdString());
    EXPECT_TRUE(sart[1].startsWith(QStringLiteral("\u2022 \u201C")));
    // The usage note is never one of the warnings.
    for (const QString& u : p->_sepet[2]->uyarilar.at(300))
        EXPECT_FALSE(u.startsWith("Conditions of this size"));
}

TEST_F(AnaPencereTesti, SayfaPenceresiSepetinKendisiyle) {
    ORNEKLER_GEREKIR();
    ANA_MODELLER_GEREKIR();
    auto p = pencere_yap();
    ac_bekle(*p, ornek("obama.jpg"));
    p->_dpi->setCurrentIndex(1);
    int dpi = 0;
    test::modal_yanitla([&](QWidget* modal) {
        auto* s = qobject_cast<SayfaPenceresi*>(modal);
        ASSERT_TRUE(s);
        dpi = s->dpi();
        // Its add button appends to the main window's tray.
        test::dugmeye_bas(s, "Add open photo");
        test::dugmeye_bas(s, "Add open photo");
        s->reject();
    });
    p->yerlesim_ac();
    EXPECT_EQ(dpi, 600);
    ASSERT_EQ(p->_sepet.size(), 2u);
    p->_sepet[0]->adet = 3;

    // A new window each time, on the same entries with their counts.
    std::size_t gorulen = 0;
    int adet = 0;
    test::modal_yanitla([&](QWidget* modal) {
        gorulen = p->_sepet.size();
        adet = p->_sepet[0]->adet;
        qobject_cast<QDialog*>(modal)->reject();
    });
    p->yerlesim_ac();
    EXPECT_EQ(gorulen, 2u);
    EXPECT_GE(adet, 1);
    EXPECT_EQ(p->_dpi->currentData().toInt(), 600);
}

}  // namespace
}  // namespace vesikon
