/*
 * Holds the editing state of one photo and turns it into a frame and findings. The setters change
 * the line, its flags, the template or the corrections; cerceve() then places the frame from these
 * and from _yer, which the constructor fixes, and bulgular() checks that same frame.
 */
#include "arayuz/oturum.h"

#include <algorithm>

namespace vesikon {

// On a 600 x 800 photo kisa is 600, so the eyes land at (252, 370) and (348, 370) and the two axis
// points at (300, 508) and (300, 298).
YuzNoktalari _vekil_yuz(int genislik, int yukseklik) {
    const double kisa = std::min(genislik, yukseklik);
    const double cx = genislik / 2.0;
    const double cy = yukseklik / 2.0;
    return {{cx - 0.08 * kisa, cy - 0.05 * kisa},
            {cx + 0.08 * kisa, cy - 0.05 * kisa},
            {cx, cy + 0.18 * kisa},
            {cx, cy - 0.17 * kisa}};
}

Oturum::Oturum(std::filesystem::path yol, int genislik, int yukseklik,
               std::optional<YuzNoktalari> yuz, int yuz_sayisi, Olcu olcu, int dpi, Nokta cizgi,
               bool cizgi_elle, bool cizgi_onayli, Ayar ayar)
    : yol(std::move(yol)),
      genislik(genislik),
      yukseklik(yukseklik),
      yuz(std::move(yuz)),
      yuz_sayisi(yuz_sayisi),
      olcu(std::move(olcu)),
      dpi(dpi),
      cizgi(cizgi),
      cizgi_elle(cizgi_elle),
      cizgi_onayli(cizgi_onayli),
      ayar(ayar),
      _yer(this->yuz ? *this->yuz : _vekil_yuz(genislik, yukseklik)) {
    // The parameters yuz and olcu are moved from by now, so the members are read through this->; a
    // plain cizgi would change only the parameter.
    if (!this->cizgi_elle) this->cizgi = baslangic_cizgisi(_yer, this->olcu.bas_tanimi);
}

void Oturum::sablon_sec(const Olcu& yeni) {
    // Compared before olcu is overwritten, or the old definition would be lost.
    if (yeni.bas_tanimi != olcu.bas_tanimi) cizgi_onayli = false;
    olcu = yeni;
    if (!cizgi_elle) cizgi = baslangic_cizgisi(_yer, olcu.bas_tanimi);
}

void Oturum::cizgi_tasi(Nokta nokta) {
    const Nokta yeni = eksene_izdusur(_yer, nokta);
    if (eksendeki_uzaklik(_yer, yeni) <= 0.0) return;
    cizgi = yeni;
    cizgi_elle = true;
    cizgi_onayli = yuz_var();
}

void Oturum::cizgi_kaydir(double mm) {
    if (!yuz_var()) return;
    const Nokta u = yuz_ekseni(_yer);
    // olcek turns millimetres into photo pixels: at 12, 0.5 mm gives an adim of 6.
    const double adim = mm * cerceve().olcek;
    cizgi_tasi({cizgi.x + adim * u.x, cizgi.y + adim * u.y});
}

void Oturum::cizgi_onayla() { cizgi_onayli = yuz_var(); }

void Oturum::kaydir(double dx_mm, double dy_mm) {
    ayar.kaydir_x_mm += dx_mm;
    ayar.kaydir_y_mm += dy_mm;
}

void Oturum::yakinlastir(double carpan) {
    ayar.yakinlik =
        std::min(YAKINLIK_SINIRI.second, std::max(YAKINLIK_SINIRI.first, ayar.yakinlik * carpan));
}

void Oturum::dondur(double derece) {
    ayar.donme_derece = std::min(DONME_SINIRI, std::max(-DONME_SINIRI, ayar.donme_derece + derece));
}

void Oturum::otomatige_don() { ayar = Ayar(); }

Kirpma Oturum::cerceve() const { return yerlestir(_yer, olcu, cizgi, ayar); }

std::vector<Bulgu> Oturum::bulgular(std::optional<double> fon_sapmasi) const {
    // Without a face the check gets no line, though cizgi still places the frame.
    return denetle(olcu, yuz, yuz_var() ? std::optional<Nokta>(cizgi) : std::nullopt, cizgi_onayli,
                   cerceve(), {genislik, yukseklik}, dpi, fon_sapmasi, yuz_sayisi);
}

}  // namespace vesikon
