// The editing state of the one open photo: its template, the guide line with
// its two flags and the user's corrections. Plain C++ without Qt, so the
// workflow's rules run without a window; the frame and the findings are
// computed afresh on every request, nothing is cached.
#pragma once

#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "cekirdek/denetim.h"
#include "cekirdek/kirpma.h"
#include "cekirdek/olculer.h"

namespace vesikon {

// Bounds of the zoom factor, both inclusive.
inline constexpr std::pair<double, double> YAKINLIK_SINIRI{0.4, 2.5};
// The rotation stays within -DONME_SINIRI..DONME_SINIRI degrees.
inline constexpr double DONME_SINIRI = 30.0;

// Face points that give the frame a sensible start on a photo without a
// detected face: a level eye line around the photo's centre.
YuzNoktalari _vekil_yuz(int genislik, int yukseklik);

// Fields are public: callers write dpi, the guide line, its flags and the
// corrections directly (the batch restores a queued photo's work that way).
// The photo fields (yol, genislik, yukseklik, yuz) are read at construction
// to fix the working face points; changing them later moves nothing.
// Errors of the geometry (GecersizDeger) reach the caller unchanged.
class Oturum {
public:
    // Unless cizgi_elle is true, cizgi is replaced by the suggestion for the
    // template's head definition. GecersizDeger "gozler ayni noktada" when
    // the working eye points coincide.
    Oturum(std::filesystem::path yol, int genislik, int yukseklik, std::optional<YuzNoktalari> yuz,
           int yuz_sayisi, Olcu olcu, int dpi = 300, Nokta cizgi = {}, bool cizgi_elle = false,
           bool cizgi_onayli = false, Ayar ayar = {});

    std::filesystem::path yol;  // kept for the callers, never read here
    int genislik;
    int yukseklik;
    std::optional<YuzNoktalari> yuz;  // the detected points, none without a face
    int yuz_sayisi;
    Olcu olcu;
    int dpi;
    Nokta cizgi;  // the guide point in photo pixels, on the face axis
    bool cizgi_elle;
    bool cizgi_onayli;
    Ayar ayar;

    bool yuz_var() const { return yuz.has_value(); }

    // Another template: a different head definition drops the confirmation;
    // a line the user has not placed follows the new suggestion.
    void sablon_sec(const Olcu& yeni);
    // The line to the face axis point level with `nokta`; ignored at or below
    // the chin's level. Placed by hand; confirmed only with a detected face.
    void cizgi_tasi(Nokta nokta);
    // Steps the line along the face axis, + up the face, in millimetres of
    // the framed photo. Nothing without a detected face.
    void cizgi_kaydir(double mm);
    void cizgi_onayla();
    // Shifts the frame along its own axes: + x right, + y down.
    void kaydir(double dx_mm, double dy_mm);
    // Multiplies the zoom, clamped to YAKINLIK_SINIRI.
    void yakinlastir(double carpan);
    // Adds to the rotation, clamped to +-DONME_SINIRI.
    void dondur(double derece);
    // All corrections back to their defaults; the line and its flags stay.
    void otomatige_don();

    Kirpma cerceve() const;
    std::vector<Bulgu> bulgular(std::optional<double> fon_sapmasi = std::nullopt) const;

private:
    // The points all geometry works with: yuz, or the substitutes.
    YuzNoktalari _yer;
};

}  // namespace vesikon
