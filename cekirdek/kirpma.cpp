/*
 * Computes where the print frame lies on the photo and measures the face inside it. The work runs
 * along the face axis: yuz_ekseni gives its direction, eksendeki_uzaklik turns a point into a
 * height above the chin, and eksen_noktasi turns a height back into a point. yerlestir chains
 * these into a Kirpma, whose cerceveye and goruntuye then convert between photo pixels and print
 * millimetres.
 */
#include "cekirdek/kirpma.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "cekirdek/hatalar.h"

namespace vesikon {

using namespace kirpma_ic;

namespace kirpma_ic {

Nokta cikar(Nokta a, Nokta b) { return {a.x - b.x, a.y - b.y}; }

double ic(Nokta a, Nokta b) { return a.x * b.x + a.y * b.y; }

Nokta dondur(Nokta v, double aci_radyan) {
    const double c = std::cos(aci_radyan), s = std::sin(aci_radyan);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

Nokta goz_ortasi(const YuzNoktalari& yuz) {
    return {(yuz.sag_goz.x + yuz.sol_goz.x) / 2.0, (yuz.sag_goz.y + yuz.sol_goz.y) / 2.0};
}

Nokta eksen_noktasi(const YuzNoktalari& yuz, double t) {
    const Nokta u = yuz_ekseni(yuz);
    const Nokta m = goz_ortasi(yuz);
    // The axis runs through the middle of the eyes, not through the chin, so the walk starts there
    // and covers only the difference: with the eyes 100 above the chin, t = 135 moves 35 further
    // up.
    const double k = t - ic(cikar(m, yuz.cene), u);
    return {m.x + k * u.x, m.y + k * u.y};
}

}  // namespace kirpma_ic

Nokta Kirpma::cerceveye(Nokta nokta) const {
    const Nokta q = cikar(nokta, merkez);
    return {genislik_mm / 2.0 + ic(q, saga()) / olcek, yukseklik_mm / 2.0 - ic(q, yukari) / olcek};
}

// The inverse of cerceveye: offsets from the frame's centre are scaled to pixels, and y is
// subtracted along yukari because frame y grows downwards.
Nokta Kirpma::goruntuye(double x_mm, double y_mm) const {
    const double dx = (x_mm - genislik_mm / 2.0) * olcek;
    const double dy = (y_mm - yukseklik_mm / 2.0) * olcek;
    const Nokta s = saga();
    return {merkez.x + dx * s.x - dy * yukari.x, merkez.y + dx * s.y - dy * yukari.y};
}

std::array<Nokta, 4> Kirpma::koseler() const {
    return {goruntuye(0, 0), goruntuye(genislik_mm, 0), goruntuye(genislik_mm, yukseklik_mm),
            goruntuye(0, yukseklik_mm)};
}

bool Kirpma::goruntu_icinde(int genislik, int yukseklik) const {
    return std::ranges::all_of(koseler(), [&](Nokta k) {
        return -0.5 <= k.x && k.x <= genislik + 0.5 && -0.5 <= k.y && k.y <= yukseklik + 0.5;
    });
}

Nokta yuz_ekseni(const YuzNoktalari& yuz) {
    const Nokta e = cikar(yuz.sol_goz, yuz.sag_goz);
    const double boy = std::sqrt(e.x * e.x + e.y * e.y);
    if (boy == 0.0) throw GecersizDeger("gozler ayni noktada");
    Nokta u{e.y / boy, -e.x / boy};
    // The perpendicular has two directions; a negative height of the eyes over the chin means the
    // wrong one was taken.
    if (ic(cikar(goz_ortasi(yuz), yuz.cene), u) < 0.0) u = {-u.x, -u.y};
    return u;
}

double eksendeki_uzaklik(const YuzNoktalari& yuz, Nokta nokta) {
    return ic(cikar(nokta, yuz.cene), yuz_ekseni(yuz));
}

Nokta eksene_izdusur(const YuzNoktalari& yuz, Nokta nokta) {
    return eksen_noktasi(yuz, eksendeki_uzaklik(yuz, nokta));
}

double bas_yuksekligi_mm(const YuzNoktalari& yuz, Nokta cizgi, const Kirpma& kirpma) {
    return eksendeki_uzaklik(yuz, cizgi) / kirpma.olcek;
}

double yuz_sapmasi_mm(const YuzNoktalari& yuz, const Kirpma& kirpma) {
    return kirpma.cerceveye(goz_ortasi(yuz)).x - kirpma.genislik_mm / 2.0;
}

double goz_egimi_derece(const YuzNoktalari& yuz, const Kirpma& kirpma) {
    const Nokta e = cikar(yuz.sol_goz, yuz.sag_goz);
    // The minus makes a clockwise tilt positive: in an upright frame, a left eye 10 px lower and
    // 100 px to the right gives about 5.7 degrees.
    return std::atan2(-ic(e, kirpma.yukari), ic(e, kirpma.saga())) * 180.0 / std::numbers::pi;
}

Nokta baslangic_cizgisi(const YuzNoktalari& yuz, const std::optional<std::string>& bas_tanimi) {
    const double k = bas_tanimi == "sac_bitimi_cene" ? SAC_BITIMI_KATSAYISI : TEPE_KATSAYISI;
    // A forehead 100 px above the chin puts the crown at 135.5 and the hairline at 112.4.
    return eksen_noktasi(yuz, eksendeki_uzaklik(yuz, yuz.alin) * k);
}

double bas_hedef_mm(const Olcu& olcu) {
    if (const auto hedef = olcu.bas_hedef_mm()) return *hedef;
    // The width caps the general target: 35 x 45 mm gives 33.75, but 30 x 45 mm gives 30.
    return std::min(GENEL_BAS_ORANI * olcu.yukseklik_mm, olcu.genislik_mm);
}

Kirpma yerlestir(const YuzNoktalari& yuz, const Olcu& olcu, Nokta cizgi, const Ayar& ayar) {
    const Nokta u = yuz_ekseni(yuz);
    const double t_cizgi = eksendeki_uzaklik(yuz, cizgi);
    if (t_cizgi <= 0.0) throw GecersizDeger("kilavuz cizgisi cenenin ustunde olmali");
    if (ayar.yakinlik <= 0.0) throw GecersizDeger("yakinlik pozitif olmali");

    // A 675 px head aimed at 33.75 mm gives 20 px per mm; yakinlik 2 halves that, so the head
    // prints twice as large.
    const double olcek = t_cizgi / bas_hedef_mm(olcu) / ayar.yakinlik;
    const double t_tepe = olcu.bas_tanimi == "sac_bitimi_cene"
                              ? t_cizgi * TEPE_KATSAYISI / SAC_BITIMI_KATSAYISI
                              : t_cizgi;
    const double yukseklik_px = olcu.yukseklik_mm * olcek;
    // Of the height left over by the head, 0.4 goes above the crown: a 900 px frame with the crown
    // at 675 gets 90 px there, which puts its centre at 315. A head taller than the frame gets no
    // gap.
    const double ust_bosluk = std::max(UST_BOSLUK_PAYI * (yukseklik_px - t_tepe), 0.0);
    const double t_merkez = t_tepe + ust_bosluk - yukseklik_px / 2.0;

    const Nokta yukari = dondur(u, ayar.donme_derece * std::numbers::pi / 180.0);
    const Nokta saga{-yukari.y, yukari.x};
    const double kx = ayar.kaydir_x_mm * olcek, ky = ayar.kaydir_y_mm * olcek;
    const Nokta eksende = eksen_noktasi(yuz, t_merkez);
    // The corrections move the frame, not the photo: a positive x shift takes it right, so the
    // face lands further left in the print.
    const Nokta merkez{eksende.x + kx * saga.x - ky * yukari.x,
                       eksende.y + kx * saga.y - ky * yukari.y};
    return Kirpma{merkez, olcek, yukari, olcu.genislik_mm, olcu.yukseklik_mm};
}

}  // namespace vesikon
