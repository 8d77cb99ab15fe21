// Shared set-up of the window tests: texts in English under the English
// locale, the theme applied, settings at their defaults, a data folder inside
// the build folder, links caught before they reach the desktop, and answers
// for the modal boxes a window opens.
#pragma once

#include <QList>
#include <QLocale>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>
#include <string>

#include "testler/arayuz/orlavik_tema/tema_duzeni.h"

class QAbstractSpinBox;
class QWidget;

namespace vesikon::test {

// Catches every address handed to the desktop with one of the schemes while
// it lives, so nothing is launched.
class AdresYakalayici : public QObject {
    Q_OBJECT

public:
    explicit AdresYakalayici(const QStringList& semalar = {"http", "https", "mailto", "file"});
    ~AdresYakalayici() override;

    QList<QUrl> adresler;

public slots:
    void ac(const QUrl& adres);

private:
    QStringList _semalar;
};

// Calls `yanit` with the first modal window that becomes active after this
// call (other than the one active now), from inside its event loop. A test
// that waits for a window which never opens fails after 60 s (a bound on a
// hang: the work before the window is slow on a busy machine) and has every
// modal window rejected, so it does not hang.
void modal_yanitla(std::function<void(QWidget*)> yanit);

// Clicks the button of `kutu` (a QMessageBox or a dialog) whose text is `metin`.
void dugmeye_bas(QWidget* kutu, const QString& metin);

// While it lives, every message box that comes up is closed and its text
// kept, so a box that no answer waits for fails a test instead of hanging it.
class KutuYakalayici {
public:
    KutuYakalayici();
    ~KutuYakalayici();
    KutuYakalayici(const KutuYakalayici&) = delete;
    KutuYakalayici& operator=(const KutuYakalayici&) = delete;

    QStringList metinler;

private:
    QObject* _zamanlayici;
};

// Presses Tab, or Shift+Tab, where the keyboard focus is and lets the
// posted events run; gives the widget that has the focus then.
QWidget* sekme_bas(bool ileri);

// Shows `pencere` active, focuses `kutu` as Tab would, types `metin` over
// all it shows, keystroke by keystroke, then presses `onay` (none leaves the
// text unconfirmed, the focus in the box).
void kutuya_yaz(QWidget& pencere, QAbstractSpinBox* kutu, const QString& metin,
                std::optional<Qt::Key> onay);

// The scroll areas around `w` that do not show it whole, by class and
// accessible name; empty when every one shows it.
std::string gizleyen_alan(const QWidget* w);

class PencereTesti : public orlavik_tema::test::TemaTesti {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    QLocale _onceki_yerel;
};

}  // namespace vesikon::test
