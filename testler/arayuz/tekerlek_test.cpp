// Which focus changes scroll a control into view: those of the keyboard and
// the program, and a window's first; not a click, a popup closing or a
// window coming back to the control it had. A focused control in view stays
// so when the window's layout changes under it, one the user scrolled away
// stays away.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <functional>
#include <initializer_list>

#include "testler/arayuz/pencere_duzeni.h"

namespace vesikon {
namespace {

// A window whose scroll area shows its top button, and its bottom one only
// once scrolled; under the area a strip the window's layout can grow.
struct Kaydirmali {
    Kaydirmali() {
        auto* icerik = new QWidget;
        duzen = new QVBoxLayout(icerik);
        ust = new QPushButton("top");
        ara = new QWidget;
        ara->setFixedHeight(2000);
        alt = new QPushButton("bottom");
        auto* son = new QWidget;
        son->setFixedHeight(2000);
        for (QWidget* w : std::initializer_list<QWidget*>{ust, ara, alt, son}) duzen->addWidget(w);
        alan = new QScrollArea;
        alan->setWidgetResizable(true);
        // As the program's areas: its controls are the stops, not the area.
        alan->setFocusPolicy(Qt::NoFocus);
        alan->setWidget(icerik);
        serit = new QWidget;
        serit->setFixedHeight(10);
        auto* pencere_duzeni = new QVBoxLayout(&pencere);
        pencere_duzeni->addWidget(alan);
        pencere_duzeni->addWidget(serit);
        pencere.resize(300, 300);
        baska.resize(100, 100);
    }
    QWidget pencere;
    // Another window to go to and come back from.
    QWidget baska;
    QScrollArea* alan;
    QVBoxLayout* duzen;
    QPushButton* ust;
    QWidget* ara;
    QPushButton* alt;
    QWidget* serit;
};

// Notches of the wheel over the area, up for a positive count.
void teker(Kaydirmali& k, int centik) {
    QWidget* w = k.alan->viewport();
    const QPointF yer(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent olay(yer, w->mapToGlobal(yer), QPoint(), QPoint(0, 120 * centik), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &olay);
}

// A click on the scroll bar's groove above its handle, a page up.
void cubuga_tikla(Kaydirmali& k) {
    QScrollBar* cubuk = k.alan->verticalScrollBar();
    QTest::mouseClick(cubuk, Qt::LeftButton, {}, QPoint(cubuk->width() / 2, cubuk->height() / 4));
}

// The window's own layout changes under the bottom button.
void alani_kisalt(Kaydirmali& k) { k.serit->setFixedHeight(110); }
void ustune_satir_ekle(Kaydirmali& k) {
    auto* satir = new QWidget;
    satir->setFixedHeight(100);
    k.duzen->insertWidget(k.duzen->indexOf(k.alt), satir);
}
void ustundeki_satiri_kaldir(Kaydirmali& k) { delete k.ara; }

// Layouts settle through a few rounds of posted requests.
void otursun() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

void etkinlestir(QWidget& w) {
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QApplication::processEvents();
}

class Odak : public test::PencereTesti {};

TEST_F(Odak, KlavyeVeProgramGosterirPencereninDonusuGostermez) {
    const auto nedenle = [](Qt::FocusReason neden) {
        return [neden](Kaydirmali& k) { k.alt->setFocus(neden); };
    };
    const struct {
        const char* ad;
        std::function<void(Kaydirmali&)> odakla;
        bool gosterir;
        bool ilk = false;  // the window not yet shown
    } durumlar[] = {
        {"Tab", nedenle(Qt::TabFocusReason), true},
        {"Shift+Tab", nedenle(Qt::BacktabFocusReason), true},
        {"shortcut", nedenle(Qt::ShortcutFocusReason), true},
        {"program", nedenle(Qt::OtherFocusReason), true},
        {"click", nedenle(Qt::MouseFocusReason), false},
        {"popup closing", nedenle(Qt::PopupFocusReason), false},
        {"window coming back to it, the user having scrolled away",
         [](Kaydirmali& k) {
             k.alt->setFocus(Qt::TabFocusReason);
             k.alan->verticalScrollBar()->setValue(0);
             etkinlestir(k.baska);
             etkinlestir(k.pencere);
         },
         false},
        {"window coming back to it, the user having scrolled away by the wheel while it was "
         "inactive",
         [](Kaydirmali& k) {
             k.alt->setFocus(Qt::TabFocusReason);
             etkinlestir(k.baska);
             teker(k, 5);
             etkinlestir(k.pencere);
         },
         false},
        {"window coming back to it, the user having scrolled away by the scroll bar while it "
         "was inactive",
         [](Kaydirmali& k) {
             k.alt->setFocus(Qt::TabFocusReason);
             etkinlestir(k.baska);
             cubuga_tikla(k);
             etkinlestir(k.pencere);
         },
         false},
        {"window coming back to it, its layout having moved it meanwhile",
         [](Kaydirmali& k) {
             k.alt->setFocus(Qt::TabFocusReason);
             etkinlestir(k.baska);
             // As a dialog the window opened may change what lies above it.
             ustune_satir_ekle(k);
             otursun();
             etkinlestir(k.pencere);
         },
         true},
        {"window coming back, the program having moved the focus meanwhile",
         [](Kaydirmali& k) {
             etkinlestir(k.baska);
             k.alt->setFocus(Qt::OtherFocusReason);
             etkinlestir(k.pencere);
         },
         true},
        {"window's first",
         [](Kaydirmali& k) {
             k.alt->setFocus(Qt::OtherFocusReason);
             etkinlestir(k.pencere);
         },
         true, true},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        Kaydirmali k;
        if (!d.ilk) {
            ASSERT_NO_FATAL_FAILURE(etkinlestir(k.pencere));
            k.ust->setFocus(Qt::MouseFocusReason);
            k.alan->verticalScrollBar()->setValue(0);
            ASSERT_NE(test::gizleyen_alan(k.alt), "");
        }
        ASSERT_NO_FATAL_FAILURE(d.odakla(k));
        QApplication::processEvents();
        ASSERT_TRUE(k.alt->hasFocus());
        EXPECT_EQ(test::gizleyen_alan(k.alt).empty(), d.gosterir) << test::gizleyen_alan(k.alt);
    }
}

// A layout change of the window that moves the focused control, or shrinks
// the area around it, keeps it in view, also while the window is inactive;
// one the user had scrolled out of view stays there.
TEST_F(Odak, DuzenDegisinceOdakGorundeKalirKullanicininKaydirmasiKalir) {
    const struct {
        const char* ad;
        std::function<void(Kaydirmali&)> kaydir;  // the user's, before the change
        std::function<void(Kaydirmali&)> degistir;
        bool gosterir;
        bool etkin = true;  // the window active during the change
    } durumlar[] = {
        {"the area shrinks", {}, alani_kisalt, true},
        {"a row added above it", {}, ustune_satir_ekle, true},
        {"a row above it removed", {}, ustundeki_satiri_kaldir, true},
        {"the area shrinks while the window is inactive", {}, alani_kisalt, true, false},
        {"scrolled away by the wheel, then the area shrinks", [](Kaydirmali& k) { teker(k, 5); },
         alani_kisalt, false},
        {"scrolled away by the scroll bar, then a row added above it", cubuga_tikla,
         ustune_satir_ekle, false},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        Kaydirmali k;
        ASSERT_NO_FATAL_FAILURE(etkinlestir(k.pencere));
        k.alt->setFocus(Qt::TabFocusReason);
        otursun();
        ASSERT_EQ(test::gizleyen_alan(k.alt), "");
        if (d.kaydir) {
            d.kaydir(k);
            otursun();
            ASSERT_NE(test::gizleyen_alan(k.alt), "") << "the user scrolls it away";
        }
        if (!d.etkin) {
            ASSERT_NO_FATAL_FAILURE(etkinlestir(k.baska));
        }
        d.degistir(k);
        otursun();
        ASSERT_EQ(k.pencere.focusWidget(), k.alt);
        EXPECT_EQ(test::gizleyen_alan(k.alt).empty(), d.gosterir) << test::gizleyen_alan(k.alt);
    }
}

}  // namespace
}  // namespace vesikon
