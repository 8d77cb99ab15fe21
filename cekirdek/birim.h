// The one conversion between print millimetres and whole pixels, so that every
// part that needs a pixel count for a length gets the same number.
#pragma once

namespace vesikon {

inline constexpr double MM_INC = 25.4;

// floor(mm * dpi / 25.4 + 0.5): halves always go up, also below zero.
// AritmetikHata for a length that is not finite or does not fit an int.
int mm_px(double mm, int dpi);

// px * 25.4 / dpi, not rounded. AritmetikHata for dpi 0.
double px_mm(double px, int dpi);

}  // namespace vesikon
