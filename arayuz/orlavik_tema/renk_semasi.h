// The application's colour scheme: the system's light or dark setting, or a
// scheme the user forced. Qt 6.4 has no colour-scheme API, so this layer
// keeps the meaning of QStyleHints::colorScheme, setColorScheme and
// colorSchemeChanged, and forwards to them on a Qt that has them. The theme
// and the settings window use only this layer.
#pragma once

#include <QObject>
#include <QPalette>
#include <functional>
#include <optional>

namespace vesikon::orlavik_tema {

// The values of Qt::ColorScheme; Unknown means no preference is known.
enum class RenkSemasi { Unknown, Light, Dark };

// Sends renk_semasi_degisti when the scheme in force changes (the system's
// changes while nothing is forced, or another scheme is forced); never for a
// change that leaves the scheme in force as it was.
class SemaIpuclari : public QObject {
    Q_OBJECT

public:
    // The one instance of the running application, made on first use and
    // owned by the application object.
    static SemaIpuclari* ornek();

    // The forced scheme when one is set, else the system's.
    RenkSemasi renk_semasi() const;
    // Forces a scheme; Unknown follows the system again.
    void renk_semasi_ayarla(RenkSemasi sema);

signals:
    void renk_semasi_degisti(vesikon::orlavik_tema::RenkSemasi sema);

private:
    explicit SemaIpuclari(QObject* ebeveyn);
    RenkSemasi sistem_semasi() const;
    // Sends the signal when the scheme in force is not the one last sent.
    void yeniden_oku();

    RenkSemasi _zorunlu = RenkSemasi::Unknown;
    RenkSemasi _son = RenkSemasi::Unknown;
};

// The scheme a platform palette stands for: dark when its window text is
// lighter than its window, light when darker, unknown when both are equal.
RenkSemasi paletin_semasi(const QPalette& palet);

#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
namespace ic {
// Where the system's palette comes from on a Qt without a scheme API: the
// platform theme's palette, or none. Replaceable so tests can play a system
// switch.
std::function<std::optional<QPalette>()>& sistem_paleti_kaynagi();
}  // namespace ic
#endif

}  // namespace vesikon::orlavik_tema
