/*
 * Checks the conversion between millimetres and pixels in both directions, with its rounding and
 * the input it refuses.
 */
#include "cekirdek/birim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "cekirdek/hatalar.h"

namespace vesikon {
namespace {

TEST(Birim, MilimetreyiPikseleCevirir) {
    struct Satir {
        double mm;
        int dpi;
        int px;
    };
    // The count is mm * dpi / 25.4, rounded to whole pixels: 35 mm at 300 dpi is 413.39, so 413.
    const Satir satirlar[] = {
        {35.0, 300, 413},  {45.0, 300, 531},   {35.0, 600, 827},
        {45.0, 600, 1063}, {25.4, 300, 300},   {10.0, 300, 118},
        {200.0, 600, 4724},
        {12.7, 1, 1},    // exact half goes up, not to even
        {63.5, 1, 3},    // 2.5 px
        {-12.7, 1, 0},   // a negative half goes up as well
        {0.0, 300, 0},
    };
    for (const auto& s : satirlar) EXPECT_EQ(mm_px(s.mm, s.dpi), s.px) << s.mm << " mm @" << s.dpi;
}

TEST(Birim, PikseliMilimetreyeCevirirYuvarlamadan) {
    EXPECT_DOUBLE_EQ(px_mm(600, 300), 50.8);
    // 35 mm became 413 px, yet 413 px gives 34.967 mm: the rounding is not undone on the way back.
    EXPECT_NEAR(px_mm(413, 300), 34.967, 1e-3);
    EXPECT_DOUBLE_EQ(px_mm(413, 300), 413 * 25.4 / 300);
}

TEST(Birim, TanimsizGirdiAritmetikHatasidir) {
    EXPECT_THROW(mm_px(std::numeric_limits<double>::quiet_NaN(), 300), AritmetikHata);
    EXPECT_THROW(mm_px(std::numeric_limits<double>::infinity(), 300), AritmetikHata);
    EXPECT_THROW(mm_px(1e300, 300), AritmetikHata);
    EXPECT_THROW(px_mm(10, 0), AritmetikHata);
}

}  // namespace
}  // namespace vesikon
