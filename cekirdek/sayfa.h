// Print sheets in millimetres: ID photos laid out with a margin, a gap to cut
// along and a 50 mm scale line that shows whether the printer scaled the page.
// Photos are never scaled or turned; only the paper is. Sheet coordinates start
// at the paper's top-left corner, y down. No pixels, files or state here.
#pragma once

#include <array>
#include <string_view>
#include <utility>
#include <vector>

namespace vesikon {

// A paper's two sides in the orientation meant.
struct Kagit {
    double genislik_mm = 0.0;
    double yukseklik_mm = 0.0;
    bool operator==(const Kagit&) const = default;
};

// One photo size and how many copies of it. Built without checks.
struct Oge {
    double genislik_mm = 0.0;
    double yukseklik_mm = 0.0;
    int adet = 1;
    bool operator==(const Oge&) const = default;
};

// A photo's place on the sheet: top-left corner and the photo's own size.
struct Kutu {
    double x = 0.0;
    double y = 0.0;
    double w = 0.0;
    double h = 0.0;
    bool operator==(const Kutu&) const = default;
};

// The scale line: its left end, the height of the line and its length.
struct Cetvel {
    double x = 0.0;
    double y = 0.0;
    double uzunluk = 0.0;
    bool operator==(const Cetvel&) const = default;
};

// A laid-out sheet. Width and height are as laid out, so a turned paper
// arrives turned; boxes run row by row from the top, left to right.
struct Sayfa {
    double genislik_mm = 0.0;
    double yukseklik_mm = 0.0;
    std::vector<Kutu> kutular;
    Cetvel cetvel;
    // Per box, the index of the entry whose photo fills it; empty when one
    // photo fills every box.
    std::vector<int> icerik;
    bool operator==(const Sayfa&) const = default;
};

inline constexpr Kagit SAYFA_10X15{150.0, 100.0};
// The papers offered for printing, in the order offered. Photo papers are
// stored landscape, office papers portrait; the mixed layout tries them so.
inline constexpr std::array<std::pair<std::string_view, Kagit>, 4> KAGITLAR{{
    {"10x15", {150.0, 100.0}},
    {"13x18", {180.0, 130.0}},
    {"a4", {210.0, 297.0}},
    {"letter", {215.9, 279.4}},
}};
// Smallest and largest side of a custom paper, both included.
inline constexpr std::pair<double, double> OZEL_KAGIT_SINIRI{50.0, 500.0};
inline constexpr double KENAR_MM = 5.0;
inline constexpr double ARALIK_MM = 2.0;
inline constexpr double CETVEL_MM = 50.0;
// Kept free for the scale line directly above the bottom margin.
inline constexpr double CETVEL_SERIDI_MM = 7.0;

// As many copies of one size as fit, as a grid centred on the paper, in
// whichever orientation holds more of them (landscape on a tie). GecersizDeger
// "fotograf bu sayfaya sigmiyor" when not one copy fits.
Sayfa yerlesim(double foto_w_mm, double foto_h_mm, Kagit sayfa = SAYFA_10X15);

// How many copies of one size the grid holds on the paper in its better
// orientation; 0 when none fits.
int sigan_adet(double foto_w_mm, double foto_h_mm, Kagit sayfa);

// A custom paper in the order given, or GecersizDeger "kagit olcusu sinirlarin
// disinda" when a side lies outside OZEL_KAGIT_SINIRI.
Kagit ozel_kagit(double genislik_mm, double yukseklik_mm);

// Every copy of every entry in rows in the order given, each row and the block
// centred; the paper is turned only when the photos fit no other way. `icerik`
// names each box's entry. GecersizDeger "yerlestirilecek fotograf yok ya da
// olcusu gecersiz" or "fotograflar bu sayfaya sigmiyor".
Sayfa karisik_yerlesim(const std::vector<Oge>& ogeler, Kagit sayfa);

}  // namespace vesikon
