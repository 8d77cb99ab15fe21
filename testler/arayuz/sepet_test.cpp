#include "arayuz/sepet.h"

#include <gtest/gtest.h>

#include <vector>

#include "arayuz/sayfa_modeli.h"
#include "cekirdek/birim.h"
#include "sistem/sayfa_ciz.h"
#include "testler/arayuz/sepet_deneme.h"
#include "testler/ornekler.h"

namespace vesikon {
namespace {

// The sheet drawing copies photos without rescaling and refuses one that
// misses its box by a pixel, so an entry is only usable if its cut matches
// mm_px at every offered resolution, odd sizes included.
TEST(SepetOgesi, HerCozunurlukteFotografKutusunaUyar) {
    ORNEKLER_GEREKIR();
    for (const auto& [en, boy] : std::vector<std::pair<double, double>>{
             {35.0, 45.0}, {50.0, 60.0}, {33.0, 48.0}, {50.8, 50.8}, {25.4, 30.5}}) {
        SCOPED_TRACE(testing::Message() << en << " x " << boy);
        deneme::OgeTarifi tarif;
        tarif.olcu = deneme::boyut("olcu", en, boy);
        const Sepet sepet{deneme::sepet_ogesi(tarif)};
        const SepetOgesi& oge = *sepet.front();
        ASSERT_EQ(oge.fotolar.size(), COZUNURLUKLER.size());
        EXPECT_EQ(oge.adet, 1);
        EXPECT_FALSE(oge.sart_onayli);
        for (const int dpi : COZUNURLUKLER) {
            const cv::Mat& foto = oge.fotolar.at(dpi);
            EXPECT_EQ(foto.type(), CV_8UC3);
            EXPECT_EQ(foto.cols, mm_px(en, dpi));
            EXPECT_EQ(foto.rows, mm_px(boy, dpi));
            const auto sayfa = sepet_yerlesimi(sepet, KAGITLAR[2].second);
            ASSERT_TRUE(sayfa);
            EXPECT_NO_THROW(sayfa_ciz(sepet_fotolari(sepet, dpi), *sayfa, dpi));
        }
    }
}

}  // namespace
}  // namespace vesikon
