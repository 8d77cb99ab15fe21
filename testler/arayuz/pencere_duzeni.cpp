/*
 * Helpers that let a test drive windows alone. Because an open modal window holds up the code that
 * opened it, the answers come from timers running inside its event loop and have to be armed
 * before the window opens. Link handlers and message box watchers work for as long as their object
 * lives. The fixture puts language, locale and settings into a known state before a test and again
 * after it, and the settings land in a folder owned by this process.
 */
#include "testler/arayuz/pencere_duzeni.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "arayuz/tekerlek.h"
#include "cekirdek/kok.h"
#include "kabuk/ayarlar.h"
#include "kabuk/ceviri.h"

namespace vesikon::test {

namespace {

// The data folder of this test process: LOCALAPPDATA is set before the first
// test, so the settings file never lands in the real home.
class VeriKlasoru : public ::testing::Environment {
public:
    void SetUp() override {
        // Process numbers are reused, so a folder left by a run that never reached TearDown is
        // emptied first.
        std::filesystem::remove_all(_klasor);
        std::filesystem::create_directories(_klasor);
        setenv("LOCALAPPDATA", _klasor.c_str(), 1);
    }
    void TearDown() override { std::filesystem::remove_all(_klasor); }

private:
    std::filesystem::path _klasor =
        paket_koku() / "arayuz_test_verisi" / ("surec_" + std::to_string(getpid()));
};

// Registered during static initialisation, ahead of the test run. GoogleTest owns the object and
// deletes it.
[[maybe_unused]] ::testing::Environment* const veri_klasoru =
    ::testing::AddGlobalTestEnvironment(new VeriKlasoru);

}  // namespace

AdresYakalayici::AdresYakalayici(const QStringList& semalar) : _semalar(semalar) {
    // Qt calls the slot by its name, so renaming `ac` must change this string too. Handlers are
    // process-wide, one per scheme.
    for (const QString& sema : _semalar) QDesktopServices::setUrlHandler(sema, this, "ac");
}

AdresYakalayici::~AdresYakalayici() {
    for (const QString& sema : _semalar) QDesktopServices::unsetUrlHandler(sema);
}

void AdresYakalayici::ac(const QUrl& adres) { adresler.append(adres); }

void modal_yanitla(std::function<void(QWidget*)> yanit) {
    auto* zamanlayici = new QTimer(qApp);
    auto sure = std::make_shared<QElapsedTimer>();
    sure->start();
    // A QPointer turns null when that window is destroyed, so a new window at the same address
    // still counts as new.
    QPointer<QWidget> onceki = QApplication::activeModalWidget();
    zamanlayici->setInterval(10);
    QObject::connect(zamanlayici, &QTimer::timeout, [=] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != onceki) {
            // Stopped before `yanit` runs, since an answer that opens a nested event loop would
            // otherwise be called again 10 ms later. The timer is inside its own signal here,
            // hence deleteLater.
            zamanlayici->stop();
            zamanlayici->deleteLater();
            yanit(modal);
        } else if (sure->elapsed() > 60000) {
            zamanlayici->stop();
            zamanlayici->deleteLater();
            // Rejecting the top dialog makes the one beneath it active, so the loop unwinds the
            // whole stack.
            ADD_FAILURE() << "no modal window opened";
            while (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
        }
    });
    zamanlayici->start();
}

// The text must match exactly, including any & that marks a mnemonic. It returns right after the
// click, which may destroy the box and its buttons.
void dugmeye_bas(QWidget* kutu, const QString& metin) {
    for (auto* dugme : kutu->findChildren<QAbstractButton*>()) {
        if (dugme->text() == metin) {
            dugme->click();
            return;
        }
    }
    ADD_FAILURE() << "no button " << metin.toStdString();
}

KutuYakalayici::KutuYakalayici() {
    auto* zamanlayici = new QTimer;
    _zamanlayici = zamanlayici;
    zamanlayici->setInterval(10);
    QObject::connect(zamanlayici, &QTimer::timeout, [this] {
        if (auto* kutu = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            // The text is read before the reject, which ends the box. Stacked boxes are taken one
            // per tick, topmost first.
            metinler << kutu->text();
            kutu->reject();
        }
    });
    zamanlayici->start();
}

KutuYakalayici::~KutuYakalayici() { delete _zamanlayici; }

QWidget* sekme_bas(bool ileri) {
    QWidget* odak = QApplication::focusWidget();
    if (!odak) return nullptr;
    if (ileri)
        QTest::keyClick(odak, Qt::Key_Tab);
    else
        QTest::keyClick(odak, Qt::Key_Backtab, Qt::ShiftModifier);
    QApplication::processEvents();
    return QApplication::focusWidget();
}

void kutuya_yaz(QWidget& pencere, QAbstractSpinBox* kutu, const QString& metin,
                std::optional<Qt::Key> onay) {
    pencere.show();
    QApplication::setActiveWindow(&pencere);
    // Keyboard focus only settles in an active window, so this wait comes before setFocus. A
    // failed ASSERT leaves this function only; the caller goes on.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&pencere));
    kutu->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(kutu->hasFocus());
    kutu->selectAll();
    QTest::keyClicks(kutu, metin);
    if (onay) QTest::keyClick(kutu, *onay);
}

std::string gizleyen_alan(const QWidget* w) {
    std::string sonuc;
    for (const QWidget* u = w->parentWidget(); u; u = u->parentWidget()) {
        const auto* alan = qobject_cast<const QScrollArea*>(u);
        if (!alan || !alan->widget() || !alan->widget()->isAncestorOf(w)) continue;
        // In viewport coordinates: a widget 30 high at y 180 in a viewport 200 high ends at 209,
        // past the last row 199, and is reported. Being cut off sideways counts too.
        const QRect yer(w->mapTo(alan->viewport(), QPoint(0, 0)), w->size());
        if (!alan->viewport()->rect().contains(yer))
            sonuc += std::string(" ") + alan->metaObject()->className() + " " +
                     alan->accessibleName().toStdString() + " hides it at y " +
                     std::to_string(yer.y()) + " of " + std::to_string(alan->viewport()->height());
    }
    return sonuc;
}

void PencereTesti::SetUp() {
    TemaTesti::SetUp();
    odagi_gorunur_tut();
    ceviri::yukle("en");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ayarlar::ata("dil", "sistem");
    ayarlar::ata("tema", "sistem");
}

void PencereTesti::TearDown() {
    ceviri::yukle("en");
    // The fixture's member took the default locale when it was constructed, before SetUp changed
    // it.
    QLocale::setDefault(_onceki_yerel);
    ayarlar::ata("dil", "sistem");
    ayarlar::ata("tema", "sistem");
    TemaTesti::TearDown();
}

}  // namespace vesikon::test
