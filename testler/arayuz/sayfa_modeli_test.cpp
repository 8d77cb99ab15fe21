/*
 * Checks the page model from paper lookup to finished picture: which papers have a name, how many
 * copies of a photo one sheet takes, when a tray has no layout, and whether the drawn page holds
 * the right photos. Sizes are in millimetres until mm_px turns them into pixels for a given
 * resolution.
 */
#include "arayuz/sayfa_modeli.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <stdexcept>
#include <vector>

#include "cekirdek/birim.h"
#include "testler/arayuz/sepet_deneme.h"
#include "testler/ornekler.h"

namespace vesikon {
namespace {

// Picked by position, so reordering KAGITLAR changes which paper these names stand for.
constexpr Kagit K10X15 = KAGITLAR[0].second;
constexpr Kagit K13X18 = KAGITLAR[1].second;
constexpr Kagit A4 = KAGITLAR[2].second;

TEST(SayfaModeli, AdliKagitlarSaklandigiGibi) {
    for (const auto& [kod, kagit] : KAGITLAR) EXPECT_EQ(kagit_olcusu(kod), kagit) << kod;
    for (const char* kod : {"ozel", "A4", ""}) EXPECT_FALSE(kagit_olcusu(kod)) << kod;
}

// The limit never drops below one, even for a photo larger than the sheet, such as 600 x 600 on
// A4. Two 120 mm squares fit along the 297 mm side of A4 but not across its 210 mm, which gives 2.
TEST(SayfaModeli, AdetSiniriEnAzBir) {
    struct Durum {
        double en, boy;
        Kagit kagit;
        int sinir;
    };
    // 35 x 45 on 10x15: four upright (two by two) beat three landscape.
    for (const Durum& d : {Durum{35, 45, K10X15, 4}, Durum{120, 120, K10X15, 1},
                           Durum{120, 120, A4, 2}, Durum{600, 600, A4, 1}}) {
        SCOPED_TRACE(testing::Message() << d.en << " x " << d.boy);
        EXPECT_EQ(adet_siniri(*deneme::duz_oge(d.en, d.boy), d.kagit), d.sinir);
    }
}

TEST(SayfaModeli, YerlesimYokKenHicbirSeyCizilmez) {
    Sepet sepet;
    EXPECT_FALSE(sepet_yerlesimi(sepet, K10X15));
    EXPECT_FALSE(sepet_goruntusu(sepet, K10X15, 300));

    sepet.push_back(deneme::duz_oge(35, 45));
    sepet.front()->adet = 5;  // one more than 10x15 holds
    EXPECT_FALSE(sepet_yerlesimi(sepet, K10X15));
    EXPECT_FALSE(sepet_goruntusu(sepet, K10X15, 300));
    // The same tray fits on A4, so the refusals above come from the paper size.
    EXPECT_TRUE(sepet_yerlesimi(sepet, A4));

    // Beside the 120 mm square a strip of about 60 x 130 mm remains, room for at most three of the
    // five small photos. The whole layout is then refused, not cut short.
    sepet.push_back(deneme::duz_oge(120, 120));
    EXPECT_FALSE(sepet_yerlesimi(sepet, K13X18));
}

// Every box holds, pixel for pixel, the photo at the drawing's resolution of
// the tray position the layout names for it.
TEST(SayfaModeli, SayfaHerKutuyaKendiFotografiniKoyar) {
    ORNEKLER_GEREKIR();
    deneme::OgeTarifi buyuk;
    buyuk.olcu = deneme::boyut("buyuk", 50.0, 60.0);
    Sepet sepet{deneme::sepet_ogesi(), deneme::sepet_ogesi(buyuk)};
    sepet[0]->adet = 2;

    const std::optional<Sayfa> sayfa = sepet_yerlesimi(sepet, K13X18);
    ASSERT_TRUE(sayfa);
    // One entry per box, holding a tray index: two copies of item 0, then item 1.
    EXPECT_EQ(sayfa->icerik, (std::vector<int>{0, 0, 1}));
    for (const int dpi : COZUNURLUKLER) {
        SCOPED_TRACE(dpi);
        const std::optional<cv::Mat> resim = sepet_goruntusu(sepet, K13X18, dpi);
        ASSERT_TRUE(resim);
        EXPECT_EQ(resim->cols, mm_px(sayfa->genislik_mm, dpi));
        EXPECT_EQ(resim->rows, mm_px(sayfa->yukseklik_mm, dpi));
        for (std::size_t i = 0; i < sayfa->kutular.size(); ++i) {
            const Kutu& k = sayfa->kutular[i];
            const cv::Mat& foto =
                sepet[static_cast<std::size_t>(sayfa->icerik[i])]->fotolar.at(dpi);
            // The cut-out takes its size from the photo, so a photo reaching past the page edge
            // makes OpenCV throw.
            const cv::Mat kutu =
                (*resim)(cv::Rect(mm_px(k.x, dpi), mm_px(k.y, dpi), foto.cols, foto.rows));
            // NORM_INF is the largest single difference, so one channel off by 1 already fails.
            EXPECT_EQ(cv::norm(kutu, foto, cv::NORM_INF), 0.0) << "box " << i;
        }
    }
    // This tray does have a layout, so a resolution without a prepared photo is told apart from an
    // empty result.
    EXPECT_THROW(sepet_goruntusu(sepet, K13X18, 450), std::out_of_range);
}

}  // namespace
}  // namespace vesikon
