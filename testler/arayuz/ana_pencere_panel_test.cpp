// The side panel at the window's starting size: what a new user must reach
// with a photo open stays in view without scrolling.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>
#include <string>
#include <vector>

#include "arayuz/ana_pencere.h"
#include "arayuz/tuval.h"
#include "kabuk/ceviri.h"
#include "testler/arayuz/ana_pencere_duzeni.h"
#include "testler/ornekler.h"

namespace vesikon {
namespace {

using test::AnaPencereTesti;
using test::duzen_otursun;

// Whether `w` lies wholly inside the scroll area's visible part.
bool gorunur(const QScrollArea* alan, const QWidget* w) {
    const QRect yer(w->mapTo(alan->viewport(), QPoint(0, 0)), w->size());
    return alan->viewport()->rect().contains(yer);
}

// The shown window at its start size, as on a screen that holds it: the
// headless screen is narrower, so the window started narrower there.
void bas_boyutuna_getir(AnaPencere& p) {
    p.resize(1100, 720);
    QApplication::processEvents();
}

// The default template's usage conditions are shown open; they must leave the
// guide line's confirm button in view, in either language.
TEST_F(AnaPencereTesti, OnayDugmesiKaydirmadanGorunur) {
    ORNEKLER_GEREKIR();
    ANA_MODELLER_GEREKIR();
    const auto foto = ornek("obama.jpg");
    for (const char* dil : {"en", "tr"}) {
        SCOPED_TRACE(dil);
        ceviri::yukle(dil);
        QLocale::setDefault(QLocale(QString::fromLatin1(dil)));
        auto p = pencere_yap();
        p->show();
        bas_boyutuna_getir(*p);
        ac_bekle(*p, foto);
        ASSERT_EQ(p->size(), QSize(1100, 720));
        ASSERT_EQ(p->_secili_olcu().kod, "tr_biyometrik");
        ASSERT_FALSE(p->_kullanim->isHidden());
        duzen_otursun(p->_kaydirma);
        ASSERT_EQ(p->_kaydirma->verticalScrollBar()->value(), 0);
        EXPECT_TRUE(gorunur(p->_kaydirma, p->_onayla))
            << "panel " << p->_kaydirma->widget()->height() << " px, view "
            << p->_kaydirma->viewport()->height() << " px, button bottom "
            << p->_onayla->mapTo(p->_kaydirma->viewport(), QPoint(0, p->_onayla->height())).y();
    }
}

// Confirm turns itself off when clicked: the panel stays where it was under
// the pointer, and a Space afterwards changes nothing of the photo.
TEST_F(AnaPencereTesti, OnayTiklanincaPanelKaymazBoslukFotografiDegistirmez) {
    ORNEKLER_GEREKIR();
    ANA_MODELLER_GEREKIR();
    auto p = pencere_yap();
    ASSERT_NO_FATAL_FAILURE(etkin_gosterip_ac(*p, ornek("obama.jpg")));
    QScrollBar* kaydirma = p->_kaydirma->verticalScrollBar();
    ASSERT_GT(kaydirma->maximum(), 0) << "the panel must be able to scroll for this test";
    const int once = kaydirma->value();
    const Kirpma cerceve = p->_oturum->cerceve();

    QTest::mouseClick(p->_onayla, Qt::LeftButton);
    ASSERT_TRUE(p->_oturum->cizgi_onayli);
    ASSERT_FALSE(p->_onayla->isEnabled());
    QApplication::processEvents();
    EXPECT_EQ(kaydirma->value(), once);
    QWidget* odak = QApplication::focusWidget();
    ASSERT_NE(odak, nullptr);
    QTest::keyClick(odak, Qt::Key_Space);
    EXPECT_EQ(p->_oturum->cerceve(), cerceve) << "focus on " << odak->metaObject()->className();
    EXPECT_EQ(kaydirma->value(), once);
}

// Confirm pressed with Space keeps a keyboard user's place: the focus goes on
// to the panel's next control, which the panel shows. A click hands it to
// the canvas (above).
TEST_F(AnaPencereTesti, OnayKlavyeyleBasilincaOdakPaneldeSonrakineGecer) {
    ORNEKLER_GEREKIR();
    ANA_MODELLER_GEREKIR();
    auto p = pencere_yap();
    ASSERT_NO_FATAL_FAILURE(etkin_gosterip_ac(*p, ornek("obama.jpg")));
    p->_onayla->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(p->_onayla->hasFocus());

    QTest::keyClick(p->_onayla, Qt::Key_Space);
    ASSERT_TRUE(p->_oturum->cizgi_onayli);
    ASSERT_FALSE(p->_onayla->isEnabled());
    QApplication::processEvents();
    QWidget* odak = QApplication::focusWidget();
    EXPECT_EQ(odak, p->_ayar_dugmeleri.front())
        << "focus on " << (odak ? odak->metaObject()->className() : "nothing");
    EXPECT_TRUE(gorunur(p->_kaydirma, p->_ayar_dugmeleri.front()));
}

std::string ad(const QWidget* w) {
    if (!w) return "nothing";
    QString metin = w->accessibleName();
    if (const auto* d = qobject_cast<const QAbstractButton*>(w); d && metin.isEmpty())
        metin = d->text();
    return std::string(w->metaObject()->className()) + " " + metin.toStdString();
}

// What a user can act on: a button, a box, the canvas.
bool denetim(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const Tuval*>(w);
}

// Tab from the canvas visits every control of the work page once, in reading
// order (the side panel top to bottom, the summary, the export group), and
// nothing else; Shift+Tab visits them in the reverse order.
TEST_F(AnaPencereTesti, SekmeYalnizDenetimlerdeOkumaSirasiylaDurur) {
    ORNEKLER_GEREKIR();
    ANA_MODELLER_GEREKIR();
    auto p = pencere_yap();
    ASSERT_NO_FATAL_FAILURE(etkin_gosterip_ac(*p, ornek("obama.jpg")));

    std::vector<QWidget*> sira{p->_tuval, p->_sablon, p->_sartlar};
    sira.insert(sira.end(), p->_cizgi_dugmeleri.begin(), p->_cizgi_dugmeleri.end());
    sira.push_back(p->_onayla);
    sira.insert(sira.end(), p->_ayar_dugmeleri.begin(), p->_ayar_dugmeleri.end());
    sira.insert(sira.end(), {p->_ozet, p->_dpi, p->_fotograf_dugmesi, p->_sayfa_dugmesi});
    std::erase_if(sira, [](QWidget* w) { return !w->isVisible() || !w->isEnabled(); });
    ASSERT_GE(sira.size(), 12u);

    for (const bool ileri : {true, false}) {
        SCOPED_TRACE(ileri ? "Tab" : "Shift+Tab");
        p->_tuval->setFocus(Qt::OtherFocusReason);
        std::vector<std::string> duraklar{ad(p->_tuval)};
        for (int i = 0; i < 40; ++i) {
            QWidget* odak = test::sekme_bas(ileri);
            if (odak == p->_tuval) break;
            EXPECT_TRUE(odak && denetim(odak) && odak->isEnabled() && odak->isVisible())
                << ad(odak);
            duraklar.push_back(ad(odak));
        }
        std::vector<std::string> beklenen;
        for (QWidget* w : sira) beklenen.push_back(ad(w));
        if (!ileri) std::reverse(beklenen.begin() + 1, beklenen.end());
        EXPECT_EQ(duraklar, beklenen);
    }
}

// At the starting size the panel scrolls; whichever way the focus goes round
// (Tab, Shift+Tab, past the ends), or when the program hands it to a control,
// the control that has it is in view.
TEST_F(AnaPencereTesti, OdaklananDenetimHerZamanGorunur) {
    ORNEKLER_GEREKIR();
    ANA_MODELLER_GEREKIR();
    auto p = pencere_yap();
    p->show();
    bas_boyutuna_getir(*p);
    ASSERT_NO_FATAL_FAILURE(etkin_gosterip_ac(*p, ornek("obama.jpg")));
    ASSERT_EQ(p->size(), QSize(1100, 720));
    ASSERT_GT(p->_kaydirma->verticalScrollBar()->maximum(), 0)
        << "the panel must be able to scroll for this test";

    for (const bool ileri : {true, false}) {
        SCOPED_TRACE(ileri ? "Tab" : "Shift+Tab");
        p->_tuval->setFocus(Qt::MouseFocusReason);
        // Twice round, so that the walk crosses from one end of the panel
        // to the other.
        for (int i = 0; i < 30; ++i) {
            QWidget* odak = test::sekme_bas(ileri);
            ASSERT_TRUE(odak);
            EXPECT_EQ(test::gizleyen_alan(odak), "") << "stop " << i << ": " << ad(odak);
        }
    }

    // Handed over by the program, to the panel's last and first controls.
    for (QWidget* hedef :
         {static_cast<QWidget*>(p->_ayar_dugmeleri.back()), static_cast<QWidget*>(p->_sablon)}) {
        hedef->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(test::gizleyen_alan(hedef), "") << ad(hedef);
    }
}

// Turning the wheel over the template list scrolls the panel; only with the
// keyboard focus does the list take the wheel.
TEST_F(AnaPencereTesti, TekerlekPaneldeKutuyuDegilPaneliKaydirir) {
    ORNEKLER_GEREKIR();
    ANA_MODELLER_GEREKIR();
    auto p = pencere_yap();
    ASSERT_NO_FATAL_FAILURE(etkin_gosterip_ac(*p, ornek("obama.jpg")));
    QScrollBar* kaydirma = p->_kaydirma->verticalScrollBar();
    ASSERT_GT(kaydirma->maximum(), 0) << "the panel must be able to scroll for this test";
    ASSERT_EQ(kaydirma->value(), 0);
    p->_tuval->setFocus(Qt::OtherFocusReason);
    const int sablon = p->_sablon->currentIndex();
    const auto teker = [&](int centik) {
        const QPointF yer(p->_sablon->width() / 2.0, p->_sablon->height() / 2.0);
        QWheelEvent olay(yer, p->_sablon->mapToGlobal(yer), QPoint(), QPoint(0, 120 * centik),
                         Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(p->_sablon, &olay);
    };

    teker(-1);
    EXPECT_EQ(p->_sablon->currentIndex(), sablon);
    EXPECT_GT(kaydirma->value(), 0);
    EXPECT_FALSE(p->_sablon->hasFocus());

    kaydirma->setValue(0);
    p->_sablon->setFocus(Qt::TabFocusReason);
    teker(-1);
    EXPECT_NE(p->_sablon->currentIndex(), sablon);
    EXPECT_EQ(kaydirma->value(), 0);
}

}  // namespace
}  // namespace vesikon
