/*
 * Checks how a batch's results are sorted into groups, and how the progress and summary windows
 * behave when driven by synthetic key events, clicks and closes. Small builders make results
 * without any real photo, and the grouping test compares lists of positions in the input. The
 * window tests build a dialog on the stack, show and activate it where focus matters, act on it
 * once and then read its state directly. Events are delivered synchronously, so no modal loop
 * runs. The option table shared by the summary tests ties each button's text to the positions it
 * must hand back.
 */
#include "arayuz/toplu_pencereler.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>

#include "testler/arayuz/pencere_duzeni.h"

namespace vesikon {
namespace {

// The third member is derived from the code: "bas" gives "denetim.bas".
Bulgu bulgu(const char* kod, std::string_view durum) {
    return {kod, std::string(durum), "denetim." + std::string(kod)};
}

// A prepared result has JPEG bytes and an empty problem code; acilamayan() below builds the
// opposite, with no bytes and the code filled in.
Hazir hazir(std::vector<Bulgu> bulgular, bool onaysiz = false) {
    return {"foto.jpg", "jpeg", std::move(bulgular), onaysiz, ""};
}

Hazir acilamayan(const char* kod, bool onaysiz = false) {
    return {"foto.jpg", "", {}, onaysiz, kod};
}

// The expected lists are, in order, clean, with warnings, could not be prepared, and unapproved.
// The first three exclude each other, while the last overlaps the first two. In the final row
// positions 0 and 2 are clean, 3 has a warning, 1 failed, and 2 is also unapproved, giving {{0,
// 2}, {3}, {1}, {2}}. A failed photo stays out of the unapproved list even when its flag is set.
TEST(Ozet, SonuclarGruplaraAyrilir) {
    struct Satir {
        const char* ne;
        std::vector<Hazir> hazirlar;
        TopluOzet beklenen;
    };
    const Satir satirlar[] = {
        {"bos liste", {}, {}},
        {"acilamayan yalniz orada durur, onaysiz olsa da",
         {acilamayan("okunamadi", true)},
         {{}, {}, {0}, {}}},
        {"yalniz kullanim uyarisi temiz sayilir",
         {hazir({bulgu("bas", ARALIKTA), bulgu("kullanim", UYARI)})},
         {{0}, {}, {}, {}}},
        {"aralik disi uyarilidir", {hazir({bulgu("bas", ARALIK_DISI)})}, {{}, {0}, {}, {}}},
        {"uyari uyarilidir", {hazir({bulgu("kadraj", UYARI)})}, {{}, {0}, {}, {}}},
        {"aralikta, uygun ve bilgi temizdir",
         {hazir({bulgu("bas", ARALIKTA), bulgu("egim", UYGUN), bulgu("fon", BILGI)})},
         {{0}, {}, {}, {}}},
        {"onaysiz temiz olan iki grupta", {hazir({}, true)}, {{0}, {}, {}, {0}}},
        {"onaysiz uyarili olan iki grupta",
         {hazir({bulgu("yuz", UYARI)}, true)},
         {{}, {0}, {}, {0}}},
        {"siralar sonuclarin yerleridir",
         {hazir({}), acilamayan("beklenmeyen"), hazir({}, true), hazir({bulgu("ortalama", UYARI)})},
         {{0, 2}, {3}, {1}, {2}}},
    };
    for (const auto& s : satirlar) {
        SCOPED_TRACE(s.ne);
        EXPECT_EQ(ozet(s.hazirlar), s.beklenen);
    }
}

class TopluPencereler : public test::PencereTesti {};

// Sends both halves of a key stroke, because a button acts on Space only at the release. A key the
// target ignores travels up to its parent, which is how Enter and Escape reach the dialog.
void tus(QWidget* hedef, int tus, const QString& metin = {}) {
    QKeyEvent basma(QEvent::KeyPress, tus, Qt::NoModifier, metin);
    QApplication::sendEvent(hedef, &basma);
    QKeyEvent birakma(QEvent::KeyRelease, tus, Qt::NoModifier, metin);
    QApplication::sendEvent(hedef, &birakma);
}

// Shown and active, so that keys go where the user's would.
void goster(QDialog& pencere) {
    pencere.show();
    // Without an active window QApplication::focusWidget() returns null, and the tests that read
    // it would fail.
    pencere.activateWindow();
    QApplication::processEvents();
}

TEST_F(TopluPencereler, IlerlemeCubugu) {
    IlerlemePenceresi p(5);
    EXPECT_EQ(p.windowTitle(), "Vesikon");
    EXPECT_FALSE(p.windowFlags() & Qt::WindowContextHelpButtonHint);
    EXPECT_EQ(p.cubuk()->minimum(), 0);
    EXPECT_EQ(p.cubuk()->maximum(), 5);
    EXPECT_EQ(p.cubuk()->value(), 0);
    EXPECT_EQ(p.cubuk()->accessibleName(), "Preparing the photos…");
    EXPECT_GE(p.cubuk()->minimumWidth(), 320);
    p.ilerle(3, 5);
    EXPECT_EQ(p.cubuk()->value(), 3);

    EXPECT_EQ(p.cubuk()->maximum(), 5);
}

// Cancel, Escape and the title bar's close all reject it.
TEST_F(TopluPencereler, IlerlemeIptalYollari) {
    const std::pair<const char*, std::function<void(IlerlemePenceresi&)>> yollar[] = {
        {"iptal dugmesi", [](IlerlemePenceresi& p) { test::dugmeye_bas(&p, "Cancel"); }},
        {"escape", [](IlerlemePenceresi& p) { tus(&p, Qt::Key_Escape); }},
        {"kapatma", [](IlerlemePenceresi& p) { p.close(); }},
    };
    for (const auto& [ne, yol] : yollar) {
        SCOPED_TRACE(ne);
        IlerlemePenceresi p(3);
        int reddedildi = 0;
        QObject::connect(&p, &QDialog::rejected, [&] { ++reddedildi; });
        goster(p);
        yol(p);
        // Exactly one rejection per path: a close that also triggered a second reject would count
        // 2.
        EXPECT_EQ(reddedildi, 1);
        EXPECT_FALSE(p.isVisible());
        // Progress still arriving only moves the hidden bar.
        p.ilerle(2, 3);
        EXPECT_EQ(p.cubuk()->value(), 2);
    }
}

using Secenekler = std::vector<std::pair<QString, std::vector<int>>>;

// The numbers are positions in the results, not button numbers. The gap between 1 and 4 makes a
// window that returned a plain 0, 1, 2 range fail.
const Secenekler IKI_SECENEK = {{"Save all 3", {0, 1, 4}}, {"Save the 2 clean", {0, 4}}};

TEST_F(TopluPencereler, OzetPenceresiDuzeni) {
    // The tags must appear literally; a label left to detect the format itself would show the word
    // in bold.
    const QString giris = "3 photos <b>prepared</b>";
    OzetPenceresi p(giris, {"First\nline", "Second"}, IKI_SECENEK);
    EXPECT_EQ(p.windowTitle(), "Vesikon");
    EXPECT_FALSE(p.windowFlags() & Qt::WindowContextHelpButtonHint);
    EXPECT_TRUE(p.secilen.empty());
    EXPECT_EQ(p.giris()->text(), giris);
    EXPECT_EQ(p.giris()->textFormat(), Qt::PlainText);
    EXPECT_TRUE(p.giris()->wordWrap());
    // Sections are separated by one blank line, while a line break inside a section is kept as it
    // is.
    EXPECT_EQ(p.liste()->toPlainText(), "First\nline\n\nSecond");
    EXPECT_TRUE(p.liste()->isReadOnly());
    EXPECT_EQ(p.liste()->accessibleName(), giris);

    std::vector<QString> metinler;
    for (auto* d : p.dugmeler()) metinler.push_back(d->text());
    EXPECT_EQ(metinler, (std::vector<QString>{"Save all 3", "Save the 2 clean", "Back"}));
    // Push buttons in a dialog are auto-default unless told otherwise, and a focused one would
    // then take Enter. Turning this off for the options leaves Enter to "Back".
    EXPECT_FALSE(p.dugmeler()[0]->autoDefault());
    EXPECT_FALSE(p.dugmeler()[1]->autoDefault());
    EXPECT_TRUE(p.dugmeler()[2]->isDefault());
    // The buttons stand at the right, in the given order.
    goster(p);
    EXPECT_EQ(QApplication::focusWidget(), p.dugmeler()[2]);
    EXPECT_LT(p.dugmeler()[0]->x(), p.dugmeler()[1]->x());
    EXPECT_LT(p.dugmeler()[1]->x(), p.dugmeler()[2]->x());
    // Even the leftmost button starts beyond a third of the width, so the row is not merely
    // ordered but pushed right.
    EXPECT_GT(p.dugmeler()[0]->x(), p.width() / 3);

    OzetPenceresi seceneksiz("Nothing to save", {"Could not be prepared"}, {});
    ASSERT_EQ(seceneksiz.dugmeler().size(), 1u);
    EXPECT_EQ(seceneksiz.dugmeler()[0]->text(), "Back");
}

// Enter goes back wherever the focus is among the buttons, as does Escape;
// only a click or Space on an option chooses it.
TEST_F(TopluPencereler, OzetPenceresiSecimleri) {
    // The key is ignored in rows that click, which is why they carry 0 there.
    struct Satir {
        const char* ne;
        int odak;  // the button given the focus first, -1 for the initial one
        int tus;
        int tiklanan;  // clicked instead of a key, -1 for none
        bool kabul;
        std::vector<int> secilen;
    };
    const Satir satirlar[] = {
        {"ilk odakta enter", -1, Qt::Key_Return, -1, false, {}},
        {"escape", -1, Qt::Key_Escape, -1, false, {}},
        {"secenek odaktayken enter", 0, Qt::Key_Return, -1, false, {}},
        {"secenek odaktayken bosluk", 1, Qt::Key_Space, -1, true, {0, 4}},
        {"ikinci secenege tiklama", -1, 0, 1, true, {0, 4}},
        {"birinci secenege tiklama", -1, 0, 0, true, {0, 1, 4}},
        {"geri tiklama", -1, 0, 2, false, {}},
    };
    for (const auto& s : satirlar) {
        SCOPED_TRACE(s.ne);
        OzetPenceresi p("Intro", {"Section"}, IKI_SECENEK);
        goster(p);
        // Focus is moved before it is read below, so the key goes to the chosen option; with -1 it
        // goes to whichever button the window focused by itself.
        if (s.odak >= 0) p.dugmeler()[static_cast<size_t>(s.odak)]->setFocus();
        QWidget* odak = QApplication::focusWidget();
        ASSERT_TRUE(odak);
        if (s.tiklanan >= 0)
            p.dugmeler()[static_cast<size_t>(s.tiklanan)]->click();
        else
            tus(odak, s.tus, s.tus == Qt::Key_Space ? " " : "");
        EXPECT_FALSE(p.isVisible());
        EXPECT_EQ(p.result(), s.kabul ? QDialog::Accepted : QDialog::Rejected);
        // Leaving without a choice must keep the list empty, so a caller can tell it from the
        // chosen positions: Space on button 1 gives {0, 4}, Enter on button 0 gives nothing.
        EXPECT_EQ(p.secilen, s.secilen);
    }
}

// A long summary scrolls inside its box, which never shrinks below its
// minimum, and the window keeps to the screen.
TEST_F(TopluPencereler, UzunOzetKutudaKayar) {
    // Joined with blank lines, 400 sections make 799 lines, far more than the box can show at
    // once.
    QStringList bolumler;
    for (int i = 1; i <= 400; ++i) bolumler << QString("Photo %1: photo_%1.jpg").arg(i);
    OzetPenceresi p("400 photos", bolumler, IKI_SECENEK);
    goster(p);
    EXPECT_GE(p.liste()->width(), 480);
    EXPECT_GE(p.liste()->height(), 240);
    // The scroll range is above zero only when the text is taller than the visible area, which
    // proves that the box scrolls and did not grow to fit.
    EXPECT_GT(p.liste()->verticalScrollBar()->maximum(), 0);
    EXPECT_LT(p.height(), 1000);
}

}  // namespace
}  // namespace vesikon
