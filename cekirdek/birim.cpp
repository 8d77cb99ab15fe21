/*
 * Converts lengths between millimetres and pixels at a given dpi.
 */
#include "cekirdek/birim.h"

#include <climits>
#include <cmath>

#include "cekirdek/hatalar.h"

namespace vesikon {

int mm_px(double mm, int dpi) {
    const double px = std::floor(mm * dpi / MM_INC + 0.5);
    // Both tests precede the cast, which is undefined outside int's range; NaN would pass the
    // comparisons below.
    if (!std::isfinite(px)) throw AritmetikHata("sonlu olmayan uzunluk");
    if (px < INT_MIN || px > INT_MAX) throw AritmetikHata("uzunluk cok buyuk");
    return static_cast<int>(px);
}

double px_mm(double px, int dpi) {
    if (dpi == 0) throw AritmetikHata("sifira bolme");
    return px * MM_INC / dpi;
}

}  // namespace vesikon
