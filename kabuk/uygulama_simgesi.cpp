/*
 * Renders one SVG into a transparent square pixmap per listed size and gathers them in a QIcon;
 * the overload without a parameter only supplies the path.
 */
#include "kabuk/uygulama_simgesi.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include "cekirdek/kok.h"

namespace vesikon {

namespace ic {
QIcon uygulama_simgesi(const std::filesystem::path& svg) {
    QSvgRenderer cizici(QString::fromStdString(svg.string()));
    QIcon simge;
    if (!cizici.isValid()) return simge;
    for (const int boyut : SIMGE_BOYUTLARI) {
        QPixmap resim(boyut, boyut);
        // A new QPixmap's pixels are undefined until filled.
        resim.fill(Qt::transparent);
        QPainter boyaci(&resim);
        cizici.render(&boyaci);
        // Painting must finish before the icon takes its copy of the pixmap.
        boyaci.end();
        simge.addPixmap(resim, QIcon::Normal);
    }
    return simge;
}
}  // namespace ic

QIcon uygulama_simgesi() {
    // Resolved once, on the first call; the icon itself is drawn anew each time.
    static const std::filesystem::path svg = [] {
        std::error_code hata;
        const auto yol = paket_koku() / "arayuz" / "simge.svg";
        const auto gercek = std::filesystem::weakly_canonical(yol, hata);
        return hata ? yol : gercek;
    }();
    return ic::uygulama_simgesi(svg);
}

}  // namespace vesikon
