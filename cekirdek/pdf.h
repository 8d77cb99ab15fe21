// A laid-out sheet as a one-page PDF 1.4 file, written by hand: cut lines and
// the scale line as vector paths, each photo as the very JPEG bytes given, no
// metadata. Bytes travel in std::string, as elsewhere in the program.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cekirdek/sayfa.h"

namespace vesikon {

// PDF points per millimetre.
inline constexpr double NOKTA = 72.0 / 25.4;

struct JpegBoyutu {
    int genislik = 0;
    int yukseklik = 0;
    bool operator==(const JpegBoyutu&) const = default;
};

// The whole PDF file. `jpegler` are the photos that `icerik` indexes, or the
// one photo of every box when `icerik` is empty; each is embedded once.
// GecersizDeger "kutulara karsilik fotograf yok", "sayfa olcusu gecersiz" or
// the message of jpeg_boyutu.
std::string sayfa_pdf(const Sayfa& sayfa, const std::vector<std::string>& jpegler);

// A JPEG's pixel size from its first frame header. GecersizDeger "JPEG degil",
// "JPEG bolumu bozuk" or "JPEG cerceve basligi yok".
JpegBoyutu jpeg_boyutu(std::string_view veri);

namespace pdf_ic {
// Fixed point with four decimals, ties to even, trailing zeros and point
// dropped: 100 -> "100", 0.5 -> "0.5", -0.00004 -> "-0".
std::string sayi(double deger);
}  // namespace pdf_ic

}  // namespace vesikon
