// Crop geometry: from four face points and a size template to an oriented
// frame in the photo. Photo coordinates are pixels, y down; frame coordinates
// are print millimetres from the frame's top-left corner, y down. A positive
// angle turns clockwise as seen on the photo.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "cekirdek/olculer.h"

namespace vesikon {

struct Nokta {
    double x = 0.0;
    double y = 0.0;
    bool operator==(const Nokta&) const = default;
};

struct YuzNoktalari {
    Nokta sag_goz;  // the person's right eye: on the left of an unmirrored photo
    Nokta sol_goz;
    Nokta cene;
    Nokta alin;  // top of the forehead, not of the head
    bool operator==(const YuzNoktalari&) const = default;
};

// Manual corrections on top of the automatic placement, in frame units.
struct Ayar {
    double kaydir_x_mm = 0.0;
    double kaydir_y_mm = 0.0;
    double yakinlik = 1.0;
    double donme_derece = 0.0;
    bool operator==(const Ayar&) const = default;
};

struct Kirpma {
    Nokta merkez;
    double olcek = 1.0;  // photo pixels per print millimetre
    Nokta yukari;        // unit vector towards the frame's top edge
    double genislik_mm = 0.0;
    double yukseklik_mm = 0.0;

    Nokta saga() const { return {-yukari.y, yukari.x}; }
    double genislik_px() const { return genislik_mm * olcek; }
    double yukseklik_px() const { return yukseklik_mm * olcek; }

    Nokta cerceveye(Nokta nokta) const;
    Nokta goruntuye(double x_mm, double y_mm) const;
    // Top left, top right, bottom right, bottom left of the print.
    std::array<Nokta, 4> koseler() const;
    // Every corner within half a pixel of the photo.
    bool goruntu_icinde(int genislik, int yukseklik) const;

    bool operator==(const Kirpma&) const = default;
};

inline constexpr double TEPE_KATSAYISI = 1.355;
inline constexpr double SAC_BITIMI_KATSAYISI = 1.124;
inline constexpr double UST_BOSLUK_PAYI = 0.4;
inline constexpr double GENEL_BAS_ORANI = 0.75;

namespace kirpma_ic {
Nokta cikar(Nokta a, Nokta b);
double ic(Nokta a, Nokta b);
Nokta dondur(Nokta v, double aci_radyan);
Nokta goz_ortasi(const YuzNoktalari& yuz);
Nokta eksen_noktasi(const YuzNoktalari& yuz, double t);
}  // namespace kirpma_ic

// Unit vector up the face, at a right angle to the eye line, away from the
// chin. GecersizDeger "gozler ayni noktada" when the eyes coincide.
Nokta yuz_ekseni(const YuzNoktalari& yuz);
// Height of a point above the chin level along the face axis, photo pixels.
double eksendeki_uzaklik(const YuzNoktalari& yuz, Nokta nokta);
// The point of the face axis level with `nokta`.
Nokta eksene_izdusur(const YuzNoktalari& yuz, Nokta nokta);

double bas_yuksekligi_mm(const YuzNoktalari& yuz, Nokta cizgi, const Kirpma& kirpma);
double yuz_sapmasi_mm(const YuzNoktalari& yuz, const Kirpma& kirpma);
double goz_egimi_derece(const YuzNoktalari& yuz, const Kirpma& kirpma);

// The suggested guide line: the hairline for "sac_bitimi_cene", else the crown.
Nokta baslangic_cizgisi(const YuzNoktalari& yuz, const std::optional<std::string>& bas_tanimi);
// The head height the placement aims at, in mm.
double bas_hedef_mm(const Olcu& olcu);
// Places the frame so the head from chin to guide line is at the head target,
// then applies the corrections.
Kirpma yerlestir(const YuzNoktalari& yuz, const Olcu& olcu, Nokta cizgi, const Ayar& ayar = {});

}  // namespace vesikon
