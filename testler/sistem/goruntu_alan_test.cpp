#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>
#include <random>

#include "sistem/goruntu.h"

namespace {

using vesikon::goruntu_ic::alan_kucult;

// Noise, flat areas and near-white values, where rounding at .5 and the
// 255 ceiling show.
cv::Mat resim(cv::Size boyut, int tur) {
    cv::Mat m(boyut, CV_8UC3);
    if (tur == 0) cv::randu(m, 0, 256);
    if (tur == 1) m.setTo(cv::Scalar(255, 0, 128));
    if (tur == 2) cv::randu(m, 250, 256);
    return m;
}

void ayni(const cv::Mat& kaynak, cv::Size boyut) {
    cv::Mat beklenen, sonuc;
    cv::resize(kaynak, beklenen, boyut, 0, 0, cv::INTER_AREA);
    alan_kucult(kaynak, sonuc, boyut);
    ASSERT_EQ(sonuc.size(), beklenen.size());
    ASSERT_EQ(sonuc.type(), beklenen.type());
    EXPECT_EQ(cv::norm(sonuc, beklenen, cv::NORM_INF), 0.0);
}

TEST(AlanKucult, OpenCvIleAyniPikseller) {
    struct Satir {
        const char* ad;
        cv::Size kaynak, hedef;
    };
    const Satir satirlar[] = {
        {"24 MP ekran kopyasi", {6000, 4000}, {1600, 1067}},
        {"dikey 12 MP", {3000, 4000}, {1200, 1600}},
        {"600 dpi fotograf", {2000, 2571}, {827, 1063}},
        {"tek piksel", {37, 23}, {1, 1}},
        {"tek satir", {500, 1}, {133, 1}},
        {"katsayi 1'e cok yakin", {1601, 7}, {1600, 7}},
        {"tam kat (OpenCV'nin hizli yolu)", {1200, 900}, {400, 300}},
        {"bir yonde buyutme", {300, 100}, {120, 150}},
        {"ayni boy", {64, 48}, {64, 48}},
    };
    for (const auto& s : satirlar)
        for (int tur = 0; tur < 3; ++tur) {
            SCOPED_TRACE(std::string(s.ad) + ", resim " + std::to_string(tur));
            ayni(resim(s.kaynak, tur), s.hedef);
        }
}

TEST(AlanKucult, RastgeleBoylarVeKesitler) {
    std::mt19937 rng(11);
    for (int i = 0; i < 300; ++i) {
        const int w = 1 + int(rng() % 300), h = 1 + int(rng() % 200);
        const cv::Size hedef(1 + int(rng() % w), 1 + int(rng() % h));
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " -> " +
                     std::to_string(hedef.width) + "x" + std::to_string(hedef.height));
        const cv::Mat buyuk = resim({w + 5, h + 3}, i % 3);
        // A region of a larger picture: rows that are not contiguous.
        ayni(buyuk(cv::Rect(2, 1, w, h)), hedef);
    }
}

}  // namespace
