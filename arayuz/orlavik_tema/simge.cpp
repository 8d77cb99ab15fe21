/*
 * Turns an icon's name into a pixmap icon in the theme's text colour: the name becomes a file
 * name, the file is read and checked, its fill colour is swapped in the SVG text, and Qt draws the
 * result. Each check throws with the path in its message, before anything is drawn. Only the
 * folder's path is kept between calls.
 */
#include "arayuz/orlavik_tema/simge.h"

#include <QByteArray>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <algorithm>
#include <string>
#include <system_error>
#include <vector>

#include "arayuz/orlavik_tema/stil.h"
#include "cekirdek/dosya_oku.h"
#include "cekirdek/hatalar.h"
#include "cekirdek/json_dosya.h"
#include "cekirdek/kok.h"

namespace vesikon::orlavik_tema {

namespace {

// The one fill colour every source file paints its shapes with.
constexpr std::string_view KAYNAK_FILL = "#212121";

// Taken by value because make_preferred() changes it in place; the UTF-8 bytes are then copied one
// by one, since char8_t text does not convert to std::string.
std::string yol_metni(std::filesystem::path yol) {
    yol.make_preferred();
    const std::u8string metin = yol.u8string();
    return std::string(metin.begin(), metin.end());
}

// The SVG files of the folder by full name, sorted; empty when there is no
// folder.
std::string mevcut_simgeler(const std::filesystem::path& klasor) {
    // With the error_code forms a missing or unreadable folder ends the loop instead of throwing,
    // which would replace the error this list is made for.
    std::vector<std::string> adlar;
    std::error_code hata;
    for (std::filesystem::directory_iterator i(klasor, hata), son; !hata && i != son;
         i.increment(hata)) {
        const std::u8string ad = i->path().filename().u8string();
        if (ad.ends_with(u8".svg")) adlar.emplace_back(ad.begin(), ad.end());
    }
    if (adlar.empty()) return "(yok)";
    // Directory order is unspecified; sorting keeps the message the same from run to run.
    std::sort(adlar.begin(), adlar.end());
    std::string liste;
    for (const std::string& ad : adlar) {
        if (!liste.empty()) liste += ", ";
        liste += ad;
    }
    return liste;
}

}  // namespace

const std::filesystem::path& simgeler_klasoru() {
    static const std::filesystem::path klasor = [] {
        std::error_code hata;
        const std::filesystem::path yol = paket_koku() / "arayuz" / "orlavik_tema" / "simgeler";
        // Works even when the folder does not exist; on an error the path is made absolute with
        // its links left as they are.
        std::filesystem::path tam = std::filesystem::weakly_canonical(yol, hata);
        return hata ? std::filesystem::absolute(yol) : tam;
    }();
    return klasor;
}

QString simge_dosya_adi(const QString& ad, bool dolu) {
    // "save" with dolu set gives "ic_fluent_save_20_filled.svg".
    return QStringLiteral("ic_fluent_") + ad + QStringLiteral("_20_") +
           (dolu ? QStringLiteral("filled") : QStringLiteral("regular")) + QStringLiteral(".svg");
}

QIcon simge(const QString& ad, int boyut, bool dolu) {
    return ic::simge(simgeler_klasoru(), ad, boyut, dolu);
}

namespace ic {

QIcon simge(const std::filesystem::path& klasor, const QString& ad, int boyut, bool dolu) {
    // A size of 0 or less would make a null pixmap and so an empty icon.
    if (boyut < 1) throw GecersizDeger("Simge boyutu pozitif olmali");
    const std::filesystem::path yol =
        klasor / std::filesystem::path(simge_dosya_adi(ad, dolu).toStdU16String());

    std::error_code yok;
    if (!std::filesystem::exists(yol, yok))
        throw DosyaBulunamadi(
            "Simge bulunamadi: " + yol_metni(yol) +
            "\nOnce dosyayi bu paketin simgeler/ klasorune ekleyin (kaynak: Microsoft Fluent UI "
            "System Icons, bkz. simgeler/KAYNAK.md).\nPakette mevcut simgeler: " +
            mevcut_simgeler(klasor));

    const std::string metin = dosya_oku(yol);
    if (!utf8_gecerli(metin)) throw KodCozmeHatasi("Simge UTF-8 degil: " + yol_metni(yol));
    // Without this colour the replacement below would change nothing, and the icon would keep its
    // own colours in light and dark alike.
    if (metin.find(KAYNAK_FILL) == std::string::npos)
        throw GecersizDeger("Simge beklenmeyen bicimde, fill='" + std::string(KAYNAK_FILL) +
                            "' bulunamadi: " + yol_metni(yol));

    QByteArray svg = QByteArray::fromStdString(metin);
    const QLatin1StringView renk = etkin_belirtecler().metin;
    // Replaces every occurrence, so all shapes in the source colour follow the theme.
    svg.replace(QByteArrayView(KAYNAK_FILL.data(), KAYNAK_FILL.size()),
                QByteArrayView(renk.data(), renk.size()));

    QSvgRenderer cizici(svg);
    if (!cizici.isValid())
        throw GecersizDeger("Simge SVG'si Qt tarafindan gecersiz sayildi: " + yol_metni(yol));

    QPixmap resim(boyut, boyut);
    // A new pixmap's content is undefined until it is filled.
    resim.fill(Qt::transparent);
    {
        // The block ends the painter before the pixmap is handed to the icon. The drawing is
        // scaled to the whole pixmap, so at boyut 40 a 20-pixel drawing comes out doubled.
        QPainter boyaci(&resim);
        cizici.render(&boyaci);
    }
    return QIcon(resim);
}

}  // namespace ic

}  // namespace vesikon::orlavik_tema
