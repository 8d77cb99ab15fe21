/*
 * Judges whether light or dark is in force and signals each real change, in one of three ways
 * picked by the Qt version. From 6.8 on both reading and forcing go straight to Qt. From 6.5 to
 * 6.7 Qt reports the system's scheme while the forced one is kept here; before 6.5 the scheme is
 * worked out from the platform palette whenever a palette event passes. In the two older builds a
 * system change and a forced scheme both end in yeniden_oku(), which compares with _son and stays
 * silent when nothing changed.
 */
#include "arayuz/orlavik_tema/renk_semasi.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QStyleHints>
#include <exception>
#include <stdexcept>

#include "kabuk/gunluk.h"

#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
#include <private/qguiapplication_p.h>
#include <qpa/qplatformtheme.h>
#endif

namespace vesikon::orlavik_tema {

namespace {

#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
RenkSemasi qtden(Qt::ColorScheme sema) {
    switch (sema) {
        case Qt::ColorScheme::Light:
            return RenkSemasi::Light;
        case Qt::ColorScheme::Dark:
            return RenkSemasi::Dark;
        default:
            return RenkSemasi::Unknown;
    }
}
#else
// Watches every event of the application: the platform reports a new palette
// with a theme change (sent to the windows) or an application palette change.
class PaletDinleyici : public QObject {
public:
    PaletDinleyici(QObject* ebeveyn, std::function<void()> degisince)
        : QObject(ebeveyn), _degisince(std::move(degisince)) {}

protected:
    bool eventFilter(QObject* nesne, QEvent* olay) override {
        const QEvent::Type tur = olay->type();
        if (tur == QEvent::ThemeChange || tur == QEvent::ApplicationPaletteChange) {
            try {
                // One system switch can bring several such events, one for each window, so this
                // may run repeatedly; yeniden_oku() lets only the first real change through.
                _degisince();
            } catch (...) {
                // An exception must not travel out through Qt's event delivery, so it ends here.
                gunluk::yakalanmamis(std::current_exception());
            }
        }
        // The base returns false, so the event still reaches its receiver.
        return QObject::eventFilter(nesne, olay);
    }

private:
    std::function<void()> _degisince;
};
#endif

}  // namespace

RenkSemasi paletin_semasi(const QPalette& palet) {
    // qGray weighs the channels into 0 to 255: white text (255) on a #202020 window (32) gives
    // Dark.
    const int metin = qGray(palet.color(QPalette::Active, QPalette::WindowText).rgb());
    const int zemin = qGray(palet.color(QPalette::Active, QPalette::Window).rgb());
    if (metin > zemin) return RenkSemasi::Dark;
    if (metin < zemin) return RenkSemasi::Light;
    return RenkSemasi::Unknown;
}

SemaIpuclari* SemaIpuclari::ornek() {
    // The application object deletes the instance as its child; the QPointer then turns null, so a
    // later application gets a new one instead of a dangling pointer.
    static QPointer<SemaIpuclari> tek;
    if (!tek) {
        QCoreApplication* uygulama = QCoreApplication::instance();
        if (!uygulama) throw std::logic_error("renk semasi uygulama nesnesinden once soruldu");
        tek = new SemaIpuclari(uygulama);
    }
    return tek;
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)

// Qt has the whole API: the forced scheme and the change signal are Qt's.
SemaIpuclari::SemaIpuclari(QObject* ebeveyn) : QObject(ebeveyn) {
    connect(QGuiApplication::styleHints(), &QStyleHints::colorSchemeChanged, this,
            [this](Qt::ColorScheme sema) { emit renk_semasi_degisti(qtden(sema)); });
}

RenkSemasi SemaIpuclari::renk_semasi() const {
    return qtden(QGuiApplication::styleHints()->colorScheme());
}

void SemaIpuclari::renk_semasi_ayarla(RenkSemasi sema) {
    // Indexed by the enum's value, so the order must stay that of RenkSemasi: Unknown 0, Light 1,
    // Dark 2.
    static constexpr Qt::ColorScheme QT[] = {Qt::ColorScheme::Unknown, Qt::ColorScheme::Light,
                                             Qt::ColorScheme::Dark};
    QGuiApplication::styleHints()->setColorScheme(QT[static_cast<int>(sema)]);
}

#else

SemaIpuclari::SemaIpuclari(QObject* ebeveyn) : QObject(ebeveyn) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    connect(QGuiApplication::styleHints(), &QStyleHints::colorSchemeChanged, this,
            [this] { yeniden_oku(); });
#else
    // Installed on the application object, the filter sees the events of
    // every object of the GUI thread.
    ebeveyn->installEventFilter(new PaletDinleyici(this, [this] { yeniden_oku(); }));
#endif
    // Takes the starting scheme as already known, so the first re-read signals only a difference
    // from it.
    _son = renk_semasi();
}

RenkSemasi SemaIpuclari::renk_semasi() const {
    return _zorunlu != RenkSemasi::Unknown ? _zorunlu : sistem_semasi();
}

void SemaIpuclari::renk_semasi_ayarla(RenkSemasi sema) {
    // With a dark system, forcing Dark sends nothing, forcing Light sends Light, and going back to
    // Unknown sends Dark.
    _zorunlu = sema;
    yeniden_oku();
}

RenkSemasi SemaIpuclari::sistem_semasi() const {
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    return qtden(QGuiApplication::styleHints()->colorScheme());
#else
    // The first call yields the stored function and the second runs it, so a replaced source
    // counts from the next read.
    const std::optional<QPalette> palet = ic::sistem_paleti_kaynagi()();
    return palet ? paletin_semasi(*palet) : RenkSemasi::Unknown;
#endif
}

void SemaIpuclari::yeniden_oku() {
    const RenkSemasi yeni = renk_semasi();
    if (yeni == _son) return;
    // Noted before the signal: a receiver that sets a palette brings us back
    // here, and must find nothing new.
    _son = yeni;
    emit renk_semasi_degisti(yeni);
}

#endif

#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
namespace ic {
std::function<std::optional<QPalette>()>& sistem_paleti_kaynagi() {
    static std::function<std::optional<QPalette>()> kaynak = []() -> std::optional<QPalette> {
        const QPlatformTheme* tema = QGuiApplicationPrivate::platformTheme();
        // Null without a platform theme or without its system palette; both end as Unknown in
        // sistem_semasi().
        const QPalette* palet = tema ? tema->palette(QPlatformTheme::SystemPalette) : nullptr;
        if (!palet) return std::nullopt;
        return *palet;
    };
    return kaynak;
}
}  // namespace ic
#endif

}  // namespace vesikon::orlavik_tema
