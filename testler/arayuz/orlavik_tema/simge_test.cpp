/*
 * Checks that icons are drawn in the theme's text colour at the asked size, and that bad requests
 * end in the right error. The drawing tests render an icon to an image and reduce it to two
 * numbers: how much is covered and how many pixels have a wrong colour. The error tests write
 * small SVG files into a temporary folder and call the inner overload that takes a folder. An icon
 * keeps the colour it was made with, so after a scheme switch a new one has to be requested.
 */
#include "arayuz/orlavik_tema/simge.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>

#include "cekirdek/hatalar.h"
#include "tema_duzeni.h"

namespace vesikon::orlavik_tema {
namespace {

using test::TemaTesti;

// ARGB32 stores colours unpremultiplied, so a partly covered pixel can be compared with the plain
// text colour.
QImage resmi(const QIcon& simge, int boyut) {
    return simge.pixmap(boyut, boyut).toImage().convertToFormat(QImage::Format_ARGB32);
}

struct Ozet {
    long kapsama = 0;     // the sum of alpha over the image
    int yanlis_renk = 0;  // mostly covered pixels of another colour
};

// Edges are antialiased: a pixel's colour is checked once it is at least half
// covered, within what unpremultiplying may round away.
Ozet ozetle(const QImage& resim, QColor renk) {
    Ozet o;
    for (int y = 0; y < resim.height(); ++y)
        for (int x = 0; x < resim.width(); ++x) {
            const QColor p = resim.pixelColor(x, y);
            o.kapsama += p.alpha();
            // The faint pixels skipped here have already been added to the coverage.
            if (p.alpha() < 128) continue;
            if (std::abs(p.red() - renk.red()) > 2 || std::abs(p.green() - renk.green()) > 2 ||
                std::abs(p.blue() - renk.blue()) > 2)
                ++o.yanlis_renk;
        }
    return o;
}

TEST_F(TemaTesti, PaketinSimgeleriMetinRengindeVeSaydamZeminde) {
    for (const char* ad : {"checkmark_circle", "error_circle", "warning", "info"})
        for (bool dolu : {false, true}) {
            SCOPED_TRACE(std::string(ad) + (dolu ? " filled" : " regular"));
            const QImage r = resmi(simge(ad, 20, dolu), 20);
            EXPECT_EQ(r.size(), QSize(20, 20));
            const Ozet o = ozetle(r, QColor("#0F141B"));
            // 5100 is the alpha of twenty opaque pixels out of 400, enough to tell a drawing from
            // an empty image.
            EXPECT_GT(o.kapsama, 20 * 255);
            EXPECT_EQ(o.yanlis_renk, 0);
            EXPECT_EQ(r.pixelColor(0, 0).alpha(), 0) << "uncovered corner stays transparent";
        }
}

TEST_F(TemaTesti, BoyutVeDoluSecenegi) {
    const QIcon ince = simge("info");
    EXPECT_EQ(ince.availableSizes(), QList<QSize>{QSize(20, 20)});
    const QIcon dolu = simge("info", 32, true);
    EXPECT_EQ(dolu.availableSizes(), QList<QSize>{QSize(32, 32)});
    // The filled drawing covers more of the square than the outlined one.
    EXPECT_GT(ozetle(resmi(dolu, 32), QColor("#0F141B")).kapsama,
              ozetle(resmi(simge("info", 32, false), 32), QColor("#0F141B")).kapsama);
}

TEST_F(TemaTesti, KoyuSemadaSimgeAcikMetinRenginde) {
    // Made while the light scheme is in force, but rendered only after the switch.
    const QIcon onceki = simge("warning");
    SemaIpuclari::ornek()->renk_semasi_ayarla(RenkSemasi::Dark);
    const Ozet koyu = ozetle(resmi(simge("warning"), 20), QColor("#EEF2F7"));
    EXPECT_GT(koyu.kapsama, 20 * 255);
    EXPECT_EQ(koyu.yanlis_renk, 0);
    EXPECT_EQ(ozetle(resmi(onceki, 20), QColor("#0F141B")).yanlis_renk, 0)
        << "an icon made before the switch keeps its colour";
}

// A folder of icon files written by the test.
class SimgeKlasoru : public TemaTesti {
protected:
    std::filesystem::path klasor() const { return _dizin.path().toStdString(); }
    void yaz(const std::string& ad, const std::string& icerik) const {
        // The stream is a temporary, so the file is flushed and closed at the end of the
        // statement, before an icon is read from it. Binary mode writes the bytes exactly as
        // given.
        std::ofstream(klasor() / ad, std::ios::binary) << icerik;
    }
    std::string yol(const std::string& ad) const { return (klasor() / ad).string(); }

private:
    QTemporaryDir _dizin;
};

// Hata is named by the caller and F is deduced. An error of an unrelated type passes through and
// fails the test; no error at all is recorded as a failure and gives an empty string.
template <class Hata, class F>
std::string mesaji(F&& f) {
    try {
        f();
    } catch (const Hata& h) {
        return h.what();
    }
    ADD_FAILURE() << "no error";
    return {};
}

constexpr const char* YARDIM =
    "\nOnce dosyayi bu paketin simgeler/ klasorune ekleyin (kaynak: Microsoft Fluent UI System "
    "Icons, bkz. simgeler/KAYNAK.md).\nPakette mevcut simgeler: ";

TEST_F(SimgeKlasoru, EksikSimgeMevcutlariSiraliListeler) {
    EXPECT_EQ(mesaji<DosyaBulunamadi>([&] { ic::simge(klasor(), "info", 20, false); }),
              "Simge bulunamadi: " + yol("ic_fluent_info_20_regular.svg") + YARDIM + "(yok)");

    // Written out of order and beside a text file: the list must come back sorted by name and hold
    // only the icons.
    yaz("ic_fluent_warning_20_regular.svg", "<svg/>");
    yaz("ic_fluent_add_20_filled.svg", "<svg/>");
    yaz("notlar.txt", "");
    EXPECT_EQ(mesaji<DosyaBulunamadi>([&] { ic::simge(klasor(), "info", 20, true); }),
              "Simge bulunamadi: " + yol("ic_fluent_info_20_filled.svg") + YARDIM +
                  "ic_fluent_add_20_filled.svg, ic_fluent_warning_20_regular.svg");

    // A folder that does not exist gives the same message as an empty one, not a filesystem error.
    const std::filesystem::path yok = klasor() / "yok";
    EXPECT_EQ(
        mesaji<DosyaBulunamadi>([&] { ic::simge(yok, "info", 20, false); }),
        "Simge bulunamadi: " + (yok / "ic_fluent_info_20_regular.svg").string() + YARDIM + "(yok)");
}

TEST_F(SimgeKlasoru, KaynakRengiOlmayanBozukVeUtf8OlmayanDosyalarReddedilir) {
    // Well-formed, but its only fill is red, so there is no source colour to replace.
    yaz("ic_fluent_kirmizi_20_regular.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 20 20">)"
        R"(<rect width="20" height="20" fill="#FF0000"/></svg>)");
    EXPECT_EQ(mesaji<GecersizDeger>([&] { ic::simge(klasor(), "kirmizi", 20, false); }),
              "Simge beklenmeyen bicimde, fill='#212121' bulunamadi: " +
                  yol("ic_fluent_kirmizi_20_regular.svg"));

    yaz("ic_fluent_bozuk_20_regular.svg", R"(<svg fill="#212121" <<<)");
    EXPECT_EQ(
        mesaji<GecersizDeger>([&] { ic::simge(klasor(), "bozuk", 20, false); }),
        "Simge SVG'si Qt tarafindan gecersiz sayildi: " + yol("ic_fluent_bozuk_20_regular.svg"));

    // The byte FE occurs in no valid UTF-8 text. The source colour is present, so its absence
    // cannot be the cause of the error.
    yaz("ic_fluent_latin_20_regular.svg", "<svg fill=\"#212121\"><!-- \xFE --></svg>");
    EXPECT_THROW(ic::simge(klasor(), "latin", 20, false), GecersizDeger);

    yaz("ic_fluent_info_20_regular.svg", "<svg/>");
    EXPECT_THROW(ic::simge(klasor(), "info", 0, false), GecersizDeger);
}

TEST_F(SimgeKlasoru, KaynakRengininHerGecisiDegisirDigerRenklerKalir) {
    // Left half: two shapes in the source colour; right half: red.
    yaz("ic_fluent_karma_20_regular.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20" viewBox="0 0 20 20">)"
        R"(<rect x="0" y="0" width="10" height="10" fill="#212121"/>)"
        R"(<rect x="0" y="10" width="10" height="10" fill="#212121"/>)"
        R"(<rect x="10" y="0" width="10" height="20" fill="#FF0000"/></svg>)");
    const QImage r = resmi(ic::simge(klasor(), "karma", 20, false), 20);
    // (5,5) and (5,15) lie in the upper and the lower left square, so replacing only the first
    // match would leave the second at #212121.
    EXPECT_EQ(r.pixelColor(5, 5), QColor("#0F141B"));
    EXPECT_EQ(r.pixelColor(5, 15), QColor("#0F141B"));
    EXPECT_EQ(r.pixelColor(15, 10), QColor("#FF0000"));
}

}  // namespace
}  // namespace vesikon::orlavik_tema
