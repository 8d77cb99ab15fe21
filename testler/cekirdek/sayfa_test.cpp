/*
 * Checks the sheet layout code with tables of hand-worked sheets and with a sweep over many sizes.
 * One group of tests covers the grid that fills a sheet with copies of one size and the count that
 * predicts it; another covers mixed sheets built from a list of sizes and copies. Good layouts are
 * compared with expected sheets or box counts and then passed to a shared checker of margins, gaps
 * and the scale line. Bad input is told apart by the exact error text, so a changed message fails
 * here too.
 */
#include "cekirdek/sayfa.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "cekirdek/hatalar.h"
#include "testler/cekirdek/hata_metni.h"

namespace vesikon {
namespace {

// The trailing underscore keeps the name clear of the NAN macro that cmath defines.
constexpr double NAN_ = std::numeric_limits<double>::quiet_NaN();
constexpr double SONSUZ = std::numeric_limits<double>::infinity();
// The singular text is what the one-size grid raises and the plural one below what the mixed
// layout raises, so they can't be swapped in the tables.
const std::string SIGMIYOR = "fotograf bu sayfaya sigmiyor";
const std::string HEPSI_SIGMIYOR = "fotograflar bu sayfaya sigmiyor";
const std::string GECERSIZ = "yerlestirilecek fotograf yok ya da olcusu gecersiz";
const std::string KAGIT = "kagit olcusu sinirlarin disinda";

constexpr auto hata = &deneme::hata_metni;

// What every laid-out sheet must hold: boxes inside the usable area, never
// overlapping, at least a cutting gap apart, the scale line in its strip.
void duzeni_denetle(const Sayfa& s, double pay) {
    // Boxes must end above the strip kept for the scale line, not merely above the bottom margin.
    // On a 100 mm high sheet that is 100 - 5 - 7 = 88 mm.
    const double alt_sinir = s.yukseklik_mm - KENAR_MM - CETVEL_SERIDI_MM;
    for (std::size_t i = 0; i < s.kutular.size(); ++i) {
        const Kutu& a = s.kutular[i];
        EXPECT_GE(a.x, KENAR_MM - pay) << i;
        EXPECT_GE(a.y, KENAR_MM - pay) << i;
        EXPECT_LE(a.x + a.w, s.genislik_mm - KENAR_MM + pay) << i;
        EXPECT_LE(a.y + a.h, alt_sinir + pay) << i;
        for (std::size_t j = i + 1; j < s.kutular.size(); ++j) {
            const Kutu& b = s.kutular[j];
            // Two boxes are apart when one clears the other by the gap on at least one side; boxes
            // in the same row share their y range, so asking for it on both axes would fail good
            // sheets. The slack pay absorbs rounding.
            const bool ayri =
                a.x + a.w + ARALIK_MM <= b.x + pay || b.x + b.w + ARALIK_MM <= a.x + pay ||
                a.y + a.h + ARALIK_MM <= b.y + pay || b.y + b.h + ARALIK_MM <= a.y + pay;
            EXPECT_TRUE(ayri) << "kutu " << i << " ve " << j;
        }
    }
    // Equal space left and right of the line means twice its x plus its length gives the sheet
    // width, as in 2 * 50 + 50 = 150.
    EXPECT_DOUBLE_EQ(s.cetvel.x * 2 + s.cetvel.uzunluk, s.genislik_mm);
    EXPECT_DOUBLE_EQ(s.cetvel.y, s.yukseklik_mm - KENAR_MM - CETVEL_SERIDI_MM / 2);
    EXPECT_EQ(s.cetvel.uzunluk, CETVEL_MM);
}

TEST(Sayfa, KagitlarSunulduklariSirada) {
    // Stops the test here on a wrong count, since the lines below index the list by position.
    ASSERT_EQ(KAGITLAR.size(), 4u);
    EXPECT_EQ(KAGITLAR[0].first, "10x15");
    EXPECT_EQ(KAGITLAR[1].first, "13x18");
    EXPECT_EQ(KAGITLAR[2].first, "a4");
    EXPECT_EQ(KAGITLAR[3].first, "letter");
    EXPECT_EQ(KAGITLAR[0].second, SAYFA_10X15);
    EXPECT_EQ(KAGITLAR[3].second, (Kagit{215.9, 279.4}));
}

TEST(Sayfa, IzgaraYerlesimi) {
    struct Satir {
        const char* ne;
        double w, h;
        Kagit kagit;
        double sayfa_w, sayfa_h;
        std::size_t adet;
        Kutu ilk, son;
        Cetvel cetvel;
    };
    // The numbers follow from a 5 mm margin, a 2 mm gap and a 7 mm strip. For 35x45 on 100x150 the
    // usable area is 90x133: two columns take 72 and two rows 92, so the first box sits at (100 -
    // 72) / 2 = 14 and 5 + (133 - 92) / 2 = 25.5. Lying down, the sheet would hold only three in
    // one row.
    const Satir satirlar[] = {
        {"dikey daha cok alir",
         35,
         45,
         SAYFA_10X15,
         100,
         150,
         4,
         {14, 25.5, 35, 45},
         {51, 72.5, 35, 45},
         {25, 141.5, 50}},
        {"esitlikte yatay kazanir",
         50,
         60,
         SAYFA_10X15,
         150,
         100,
         2,
         {24, 16.5, 50, 60},
         {76, 16.5, 50, 60},
         {50, 91.5, 50}},
        {"iki fotograf eni tam doldurur",
         69,
         40,
         SAYFA_10X15,
         150,
         100,
         4,
         {5, 5.5, 69, 40},
         {76, 47.5, 69, 40},
         {50, 91.5, 50}},
        {"alti satir boyu tam doldurur",
         35,
         45,
         {210, 297},
         210,
         297,
         30,
         {13.5, 5, 35, 45},
         {161.5, 240, 35, 45},
         {80, 288.5, 50}},
        {"verilis yonu onemsiz",
         35,
         45,
         {297, 210},
         210,
         297,
         30,
         {13.5, 5, 35, 45},
         {161.5, 240, 35, 45},
         {80, 288.5, 50}},
    };
    for (const auto& s : satirlar) {
        SCOPED_TRACE(s.ne);
        const Sayfa sayfa = yerlesim(s.w, s.h, s.kagit);
        EXPECT_EQ(sayfa.genislik_mm, s.sayfa_w);
        EXPECT_EQ(sayfa.yukseklik_mm, s.sayfa_h);
        // Must stop the test on a mismatch, because front and back on an empty list are undefined.
        ASSERT_EQ(sayfa.kutular.size(), s.adet);
        EXPECT_EQ(sayfa.kutular.front(), s.ilk);
        EXPECT_EQ(sayfa.kutular.back(), s.son);
        EXPECT_EQ(sayfa.cetvel, s.cetvel);
        EXPECT_TRUE(sayfa.icerik.empty());
        EXPECT_EQ(static_cast<int>(s.adet), sigan_adet(s.w, s.h, s.kagit));
        // No slack is needed: these sizes and positions are whole or half millimetres, which
        // doubles hold exactly.
        duzeni_denetle(sayfa, 0.0);
    }
    // Row by row from the top, left to right.
    const Sayfa ornek = yerlesim(35, 45);
    const std::vector<Kutu> beklenen{
        {14, 25.5, 35, 45}, {51, 25.5, 35, 45}, {14, 72.5, 35, 45}, {51, 72.5, 35, 45}};
    EXPECT_EQ(ornek.kutular, beklenen);
}

TEST(Sayfa, SiganAdet) {
    struct Satir {
        double w, h;
        Kagit kagit;
        int adet;
    };
    // Unlike yerlesim, the count answers bad sizes and papers with 0 instead of raising. The last
    // row has a quotient far beyond the range of int, so the count must stop at INT_MAX.
    const Satir satirlar[] = {
        {35, 45, SAYFA_10X15, 4},
        {35, 45, {210, 297}, 30},
        {50, 60, SAYFA_10X15, 2},
        {150, 150, SAYFA_10X15, 0},
        {35, 45, {10, 10}, 0},
        {35, 45, {-100, 150}, 0},
        {0, 45, SAYFA_10X15, 0},
        {35, -1, SAYFA_10X15, 0},
        {NAN_, 45, SAYFA_10X15, 0},
        {35, SONSUZ, SAYFA_10X15, 0},
        {35, 45, {NAN_, 100}, 0},
        {35, 45, {SONSUZ, 100}, 0},
        {1e-300, 1e-300, {1e300, 1e300}, INT_MAX},
    };
    for (const auto& s : satirlar)
        EXPECT_EQ(sigan_adet(s.w, s.h, s.kagit), s.adet)
            << s.w << "x" << s.h << " on " << s.kagit.genislik_mm << "x" << s.kagit.yukseklik_mm;
}

TEST(Sayfa, YerlesimKotuGirdiyiReddeder) {
    // A finite paper that is too small, even zero or negative, counts as not fitting; a photo size
    // that isn't positive and finite is invalid, and a paper that isn't finite is out of limits.
    EXPECT_EQ(hata([] { yerlesim(150, 150); }), SIGMIYOR);
    EXPECT_EQ(hata([] { yerlesim(35, 45, {20, 20}); }), SIGMIYOR);
    EXPECT_EQ(hata([] { yerlesim(35, 45, {0, 0}); }), SIGMIYOR);
    EXPECT_EQ(hata([] { yerlesim(35, 45, {-150, -100}); }), SIGMIYOR);
    for (double kotu : {0.0, -35.0, NAN_, SONSUZ, -SONSUZ}) {
        EXPECT_EQ(hata([=] { yerlesim(kotu, 45); }), GECERSIZ) << kotu;
        EXPECT_EQ(hata([=] { yerlesim(35, kotu); }), GECERSIZ) << kotu;
    }
    EXPECT_EQ(hata([] { yerlesim(35, 45, {NAN_, 100}); }), KAGIT);
    EXPECT_EQ(hata([] { yerlesim(35, 45, {150, SONSUZ}); }), KAGIT);
    // Millions of boxes would exhaust memory long before being drawn.
    EXPECT_EQ(hata([] { yerlesim(1, 1, {1e7, 1e7}); }), KAGIT);
}

TEST(Sayfa, OzelKagit) {
    EXPECT_EQ(ozel_kagit(50, 500), (Kagit{50, 500}));
    EXPECT_EQ(ozel_kagit(500, 50), (Kagit{500, 50}));
    EXPECT_EQ(ozel_kagit(100, 148), (Kagit{100, 148}));
    // Both sides are bounded, with 50 and 500 themselves accepted above, so 49.9 and 500.1 probe
    // just outside each end.
    const std::pair<double, double> kotuler[] = {{49.9, 100}, {600, 100},  {100, 500.1}, {100, 0},
                                                 {NAN_, 100}, {100, NAN_}, {SONSUZ, 100}};
    for (const auto& [w, h] : kotuler) EXPECT_EQ(hata([=] { ozel_kagit(w, h); }), KAGIT) << w;
}

TEST(Sayfa, KarisikYerlesim) {
    struct Satir {
        const char* ne;
        std::vector<Oge> ogeler;
        Kagit kagit;
        // The whole sheet is compared: width, height, boxes, scale line, and last, for each box,
        // the index of the entry in ogeler it belongs to.
        Sayfa beklenen;
    };
    // Rows are filled in list order, each centred across the sheet, and the stack of rows is
    // centred in the usable height. In the second case the given way needs 45 + 2 + 45 = 92 mm of
    // 83, so the sheet is turned; there the rows take 45 + 2 + 45 + 2 + 35 = 129 of 133, and the
    // first starts at 5 + 4 / 2 = 7.
    const Satir satirlar[] = {
        {"iki olcu bir satirda, uste hizali",
         {{35, 45, 1}, {50, 60, 1}},
         SAYFA_10X15,
         {150, 100, {{31.5, 16.5, 35, 45}, {68.5, 16.5, 50, 60}}, {50, 91.5, 50}, {0, 1}}},
        {"verildigi yonde sigmayinca dondurulur",
         {{35, 45, 4}, {25, 35, 3}},
         SAYFA_10X15,
         {100,
          150,
          {{14, 7, 35, 45},
           {51, 7, 35, 45},
           {14, 54, 35, 45},
           {51, 54, 35, 45},
           {10.5, 101, 25, 35},
           {37.5, 101, 25, 35},
           {64.5, 101, 25, 35}},
          {25, 141.5, 50},
          {0, 0, 0, 0, 1, 1, 1}}},
        {"sigdikca kagit verildigi gibi kalir",
         {{35, 45, 1}},
         SAYFA_10X15,
         {150, 100, {{57.5, 24, 35, 45}}, {50, 91.5, 50}, {0}}},
        {"eni tam dolduran satir",
         {{69, 40, 2}},
         SAYFA_10X15,
         {150, 100, {{5, 26.5, 69, 40}, {76, 26.5, 69, 40}}, {50, 91.5, 50}, {0, 0}}},
        {"genis fotograf A4'u dondurur",
         {{250, 50, 1}},
         {210, 297},
         {297, 210, {{23.5, 76.5, 250, 50}}, {123.5, 201.5, 50}, {0}}},
        {"13x18 uzerinde iki kopya",
         {{35, 45, 2}},
         {180, 130},
         {180, 130, {{54, 39, 35, 45}, {91, 39, 35, 45}}, {65, 121.5, 50}, {0, 0}}},
        // The third photo would fit the first row, but a closed row takes no more.
        {"kapanan satir sonra gelen dar fotografi almaz",
         {{100, 20, 1}, {50, 20, 1}, {30, 20, 1}},
         SAYFA_10X15,
         {150,
          100,
          {{25, 25.5, 100, 20}, {34, 47.5, 50, 20}, {86, 47.5, 30, 20}},
          {50, 91.5, 50},
          {0, 1, 2}}},
    };
    for (const auto& s : satirlar) {
        SCOPED_TRACE(s.ne);
        const Sayfa sayfa = karisik_yerlesim(s.ogeler, s.kagit);
        EXPECT_EQ(sayfa, s.beklenen);
        duzeni_denetle(sayfa, 1e-9);
    }
}

TEST(Sayfa, KarisikYerlesimHatalari) {
    struct Satir {
        const char* ne;
        std::vector<Oge> ogeler;
        Kagit kagit;
        std::string mesaj;
    };
    // Six 35x45 photos fail both ways: three to a row gives 92 mm of 83, and two to a row gives 3
    // * 45 + 2 * 2 = 139 of 133. In the last case the photos would fit the huge paper, so only the
    // paper limit can refuse them.
    const Satir satirlar[] = {
        {"iki yonde de fazla satir", {{50, 60, 3}}, SAYFA_10X15, HEPSI_SIGMIYOR},
        {"dondurulunce 139 mm", {{35, 45, 6}}, SAYFA_10X15, HEPSI_SIGMIYOR},
        {"iki yonde de fazla genis", {{300, 20, 1}}, SAYFA_10X15, HEPSI_SIGMIYOR},
        {"kullanilir alan kalmayan kagit", {{35, 45, 1}}, {0, 0}, HEPSI_SIGMIYOR},
        {"cok buyuk adet", {{35, 45, INT_MAX}}, SAYFA_10X15, HEPSI_SIGMIYOR},
        {"bos liste", {}, SAYFA_10X15, GECERSIZ},
        {"sifir kopya", {{35, 45, 0}}, SAYFA_10X15, GECERSIZ},
        {"eksi kopya", {{35, 45, -1}}, SAYFA_10X15, GECERSIZ},
        {"sifir en", {{0, 45, 1}}, SAYFA_10X15, GECERSIZ},
        {"sifir boy", {{35, 0, 1}}, SAYFA_10X15, GECERSIZ},
        {"sonlu olmayan olcu", {{NAN_, 45, 1}}, SAYFA_10X15, GECERSIZ},
        {"sonsuz olcu", {{35, SONSUZ, 1}}, SAYFA_10X15, GECERSIZ},
        // Every entry is checked before any layout is tried.
        {"gecersiz oge sondan", {{300, 20, 1}, {35, 0, 1}}, SAYFA_10X15, GECERSIZ},
        {"sonlu olmayan kagit", {{35, 45, 1}}, {NAN_, 100}, KAGIT},
        {"sonsuz kagit", {{35, 45, 1}}, {SONSUZ, SONSUZ}, KAGIT},
        {"milyonlarca kutu", {{1, 1, INT_MAX}}, {1e7, 1e7}, KAGIT},
    };
    for (const auto& s : satirlar)
        EXPECT_EQ(hata([&] { karisik_yerlesim(s.ogeler, s.kagit); }), s.mesaj) << s.ne;
}

// Layouts over a spread of sizes and papers keep their promises: the grid holds
// what sigan_adet says, and every sheet keeps margins, gaps and the strip.
TEST(Sayfa, YerlesimlerKurallaraUyar) {
    // Sizes such as 33.3 and 100.1 have no exact binary form, which is why the checks below allow
    // 1e-9 mm.
    const double olculer[] = {20, 25, 33.3, 35, 40, 45, 50, 51, 60, 69, 100.1};
    for (const auto& [ad, kagit] : KAGITLAR) {
        for (double w : olculer) {
            for (double h : olculer) {
                SCOPED_TRACE(std::string(ad) + " " + std::to_string(w) + "x" + std::to_string(h));
                const int adet = sigan_adet(w, h, kagit);
                // With a count of 0 yerlesim raises instead of returning an empty sheet, so it is
                // called only when something fits.
                if (adet > 0) {
                    const Sayfa sayfa = yerlesim(w, h, kagit);
                    EXPECT_EQ(sayfa.kutular.size(), static_cast<std::size_t>(adet));
                    duzeni_denetle(sayfa, 1e-9);
                }
                // Six photos in three shapes: the size itself, the same turned on its side, and
                // one of half the width, so rows mix widths and heights.
                const std::vector<Oge> ogeler{{w, h, 2}, {h, w, 1}, {w / 2, h, 3}};
                try {
                    const Sayfa sayfa = karisik_yerlesim(ogeler, kagit);
                    EXPECT_EQ(sayfa.kutular.size(), 6u);
                    // Boxes keep the order of the list, each index repeated once per copy.
                    EXPECT_EQ(sayfa.icerik, (std::vector<int>{0, 0, 1, 2, 2, 2}));
                    duzeni_denetle(sayfa, 1e-9);
                } catch (const GecersizDeger& e) {
                    // Not fitting is the one refusal accepted here, since these sizes and papers
                    // are all valid; an exception of another type escapes the catch and fails the
                    // test.
                    EXPECT_EQ(e.what(), HEPSI_SIGMIYOR);
                }
            }
        }
    }
}

}  // namespace
}  // namespace vesikon
