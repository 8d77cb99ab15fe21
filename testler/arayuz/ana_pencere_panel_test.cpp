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

namespace vesikon {
namespace {

using test::AnaPencereTesti;

// The panel's new texts reach its size through a few rounds of posted layout
// requests; runs them until the panel's height holds.
void duzen_otursun(const QScrollArea* alan) {
    int onceki = -1;
    for (int i = 0; i < 20 && alan->widget()->height() != onceki; ++i) {
        onceki = alan->widget()->height();
        QApplication::processEvents();
        QApplication::processEvents();
    }
}

// Whether `w` lies wholly inside the scroll area's visible part.
bool gorunur(const QScrollArea* alan, const QWidget* w) {
    const QRect yer(w->mapTo(alan->viewport(), QPoint(0, 0)), w->size());
    return alan->viewport()->rect().contains(yer);
}

// The default template's usage conditions are shown open; they must leave the
// guide line's confirm button in view, in either language.
TEST_F(AnaPencereTesti, OnayDugmesiKaydirmadanGorunur) {
    ANA_MODELLER_GEREKIR();
    const auto foto = ornek("obama.jpg");
    for (const char* dil : {"en", "tr"}) {
        SCOPED_TRACE(dil);
        ceviri::yukle(dil);
        QLocale::setDefault(QLocale(QString::fromLatin1(dil)));
        auto p = pencere_yap();
        p->show();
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
    ANA_MODELLER_GEREKIR();
    auto p = pencere_yap();
    p->show();
    p->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(p.get()));
    ac_bekle(*p, ornek("obama.jpg"));
    duzen_otursun(p->_kaydirma);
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

// Turning the wheel over the template list scrolls the panel; only with the
// keyboard focus does the list take the wheel.
TEST_F(AnaPencereTesti, TekerlekPaneldeKutuyuDegilPaneliKaydirir) {
    ANA_MODELLER_GEREKIR();
    auto p = pencere_yap();
    p->show();
    p->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(p.get()));
    ac_bekle(*p, ornek("obama.jpg"));
    duzen_otursun(p->_kaydirma);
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
