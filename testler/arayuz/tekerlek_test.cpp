// Which focus changes scroll a control into view: those of the keyboard and
// the program, and a window's first; not a click, a popup closing or a
// window coming back to a control the user had scrolled out of view.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <functional>

#include "testler/arayuz/pencere_duzeni.h"

namespace vesikon {
namespace {

// A window whose scroll area shows its top button, and its bottom one only
// once scrolled.
struct Kaydirmali {
    Kaydirmali() {
        auto* icerik = new QWidget;
        auto* duzen = new QVBoxLayout(icerik);
        ust = new QPushButton("top");
        alt = new QPushButton("bottom");
        duzen->addWidget(ust);
        duzen->addSpacing(2000);
        duzen->addWidget(alt);
        alan = new QScrollArea;
        alan->setWidgetResizable(true);
        alan->setWidget(icerik);
        (new QVBoxLayout(&pencere))->addWidget(alan);
        pencere.resize(300, 300);
    }
    QWidget pencere;
    QScrollArea* alan;
    QPushButton* ust;
    QPushButton* alt;
};

void etkinlestir(QWidget& w) {
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QApplication::processEvents();
}

class Odak : public test::PencereTesti {};

TEST_F(Odak, KlavyeVeProgramGosterirPencereninDonusuGostermez) {
    const auto nedenle = [](Qt::FocusReason neden) {
        return [neden](Kaydirmali& k, QWidget&) { k.alt->setFocus(neden); };
    };
    const struct {
        const char* ad;
        std::function<void(Kaydirmali&, QWidget& baska)> odakla;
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
         [](Kaydirmali& k, QWidget& baska) {
             k.alt->setFocus(Qt::TabFocusReason);
             k.alan->verticalScrollBar()->setValue(0);
             etkinlestir(baska);
             etkinlestir(k.pencere);
         },
         false},
        {"window coming back to it, in view when left and moved out meanwhile",
         [](Kaydirmali& k, QWidget& baska) {
             k.alt->setFocus(Qt::TabFocusReason);
             etkinlestir(baska);
             // As a dialog the window opened may change what lies above it.
             k.alan->verticalScrollBar()->setValue(0);
             etkinlestir(k.pencere);
         },
         true},
        {"window coming back, the program having moved the focus meanwhile",
         [](Kaydirmali& k, QWidget& baska) {
             etkinlestir(baska);
             k.alt->setFocus(Qt::OtherFocusReason);
             etkinlestir(k.pencere);
         },
         true},
        {"window's first",
         [](Kaydirmali& k, QWidget&) {
             k.alt->setFocus(Qt::OtherFocusReason);
             etkinlestir(k.pencere);
         },
         true, true},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        Kaydirmali k;
        QWidget baska;
        baska.resize(100, 100);
        if (!d.ilk) {
            ASSERT_NO_FATAL_FAILURE(etkinlestir(k.pencere));
            k.ust->setFocus(Qt::MouseFocusReason);
            k.alan->verticalScrollBar()->setValue(0);
            ASSERT_NE(test::gizleyen_alan(k.alt), "");
        }
        ASSERT_NO_FATAL_FAILURE(d.odakla(k, baska));
        QApplication::processEvents();
        ASSERT_TRUE(k.alt->hasFocus());
        EXPECT_EQ(test::gizleyen_alan(k.alt).empty(), d.gosterir) << test::gizleyen_alan(k.alt);
    }
}

}  // namespace
}  // namespace vesikon
