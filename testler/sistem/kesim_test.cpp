#include "sistem/kesim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <opencv2/imgproc.hpp>

#include "sistem/goruntu.h"
#include "testler/ornekler.h"

namespace vesikon {
namespace {

cv::Mat rastgele(int w, int h) {
    cv::Mat m(h, w, CV_8UC3);
    cv::randu(m, 0, 256);
    return m;
}

Kirpma dik_cerceve(double cx, double cy, double olcek, double w_mm, double h_mm) {
    return Kirpma{{cx, cy}, olcek, {0.0, -1.0}, w_mm, h_mm};
}

double en_buyuk_fark(const cv::Mat& a, const cv::Mat& b) { return cv::norm(a, b, cv::NORM_INF); }

TEST(Kirp, DikCerceveFotografinParcasidir) {
    const cv::Mat foto = rastgele(400, 300);
    // 50 x 40 mm at 2 px/mm: 100 x 80 px with its top-left corner at (150, 110).
    const cv::Mat m = kirp(foto, dik_cerceve(200, 150, 2.0, 50, 40), 100, 80);
    ASSERT_EQ(m.size(), cv::Size(100, 80));
    EXPECT_EQ(en_buyuk_fark(m, foto(cv::Rect(150, 110, 100, 80))), 0.0);
}

TEST(Kirp, DonukCerceveninUstKenariSonucunUstKenaridir) {
    // Two dots on a line tilted by 20 degrees: a frame turned with the line
    // puts both on one row of the result.
    cv::Mat foto(600, 600, CV_8UC3, cv::Scalar::all(255));
    const double a = 20.0 * std::numbers::pi / 180.0;
    const cv::Point2d orta(300, 300);
    const cv::Point2d saga(std::cos(a), std::sin(a));
    cv::circle(foto, orta - 80.0 * saga, 6, cv::Scalar(0, 0, 255), cv::FILLED);
    cv::circle(foto, orta + 80.0 * saga, 6, cv::Scalar(255, 0, 0), cv::FILLED);
    const Kirpma cerceve{{300, 300}, 4.0, {saga.y, -saga.x}, 60, 60};
    ASSERT_NEAR(cerceve.saga().x, saga.x, 1e-12);
    const cv::Mat m = kirp(foto, cerceve, 240, 240);

    const auto agirlik_merkezi = [&](int kanal) {
        cv::Mat kanallar[3];
        cv::split(m, kanallar);
        cv::Mat leke = (kanallar[kanal] > 200) & (kanallar[(kanal + 1) % 3] < 60);
        const cv::Moments mo = cv::moments(leke, true);
        return cv::Point2d(mo.m10 / mo.m00, mo.m01 / mo.m00);
    };
    const cv::Point2d kirmizi = agirlik_merkezi(2);
    const cv::Point2d mavi = agirlik_merkezi(0);
    EXPECT_NEAR(kirmizi.y, 120, 1.0);
    EXPECT_NEAR(mavi.y, 120, 1.0);
    EXPECT_NEAR(kirmizi.x, 40, 1.0);  // red stays on the left
    EXPECT_NEAR(mavi.x, 200, 1.0);
}

TEST(Kirp, FotografDisiKenarRenginiTekrarlarSiyahOlmaz) {
    cv::Mat foto(200, 200, CV_8UC3, cv::Scalar(200, 100, 50));
    foto.col(0).setTo(cv::Scalar(0, 0, 255));
    foto.row(199).setTo(cv::Scalar(0, 255, 0));
    // Reaches 50 px past the left edge and 50 px past the bottom.
    const cv::Mat m = kirp(foto, dik_cerceve(25, 175, 1.0, 150, 150), 150, 150);
    EXPECT_EQ(m.at<cv::Vec3b>(40, 10), cv::Vec3b(0, 0, 255));
    EXPECT_EQ(m.at<cv::Vec3b>(140, 100), cv::Vec3b(0, 255, 0));
    cv::Mat gri;
    cv::cvtColor(m, gri, cv::COLOR_BGR2GRAY);
    double en_az = 0.0;
    cv::minMaxLoc(gri, &en_az);
    EXPECT_GT(en_az, 50.0);

    // Entirely outside the photo: still an image, of replicated edge colour.
    const cv::Mat uzak = kirp(foto, dik_cerceve(5000, -3000, 1.0, 30, 30), 30, 30);
    EXPECT_EQ(uzak.at<cv::Vec3b>(15, 15), foto.at<cv::Vec3b>(0, 199));
}

// A panorama beyond warpAffine's limit of 32766 pixels a side: the frame is
// cut from it as from its own part of the photo.
TEST(Kirp, SiniriAsanPanoramadanKeser) {
    const cv::Mat parca = rastgele(1500, 1200);
    cv::Mat panorama(1200, 33000, CV_8UC3, cv::Scalar::all(90));
    parca.copyTo(panorama(cv::Rect(25000, 0, 1500, 1200)));
    const Kirpma cerceve{{750, 500}, 12.0, {std::sin(0.1), -std::cos(0.1)}, 35, 45};
    Kirpma kaymis = cerceve;
    kaymis.merkez.x += 25000;
    const cv::Mat m = kirp(panorama, kaymis, 413, 531);
    ASSERT_EQ(m.size(), cv::Size(413, 531));
    // Corners in float put the far frame a few thousandths of a pixel apart:
    // the same pixels, within rounding.
    EXPECT_LT(cv::norm(m, kirp(parca, cerceve, 413, 531), cv::NORM_L1) / (3.0 * m.total()), 0.1);
}

TEST(Kirp, KucultmeAlanOrtalamasiBuyutmeBikubik) {
    // A one-pixel checkerboard shrunk by area averaging turns flat grey.
    cv::Mat dama(2100, 2100, CV_8UC3);
    for (int y = 0; y < dama.rows; ++y)
        for (int x = 0; x < dama.cols; ++x)
            dama.at<cv::Vec3b>(y, x) = cv::Vec3b::all((x + y) % 2 ? 200 : 40);
    cv::Scalar ort, sapma;
    cv::meanStdDev(kirp(dama, dik_cerceve(1050, 1050, 2000.0 / 35, 35, 35), 413, 413), ort, sapma);
    EXPECT_LT(sapma[0], 10.0);

    // A step from 50 to 200 enlarged bicubically overshoots on both sides;
    // area averaging would stay within the step.
    cv::Mat basamak(400, 400, CV_8UC3, cv::Scalar::all(50));
    basamak(cv::Rect(200, 0, 200, 400)).setTo(cv::Scalar::all(200));
    const cv::Mat buyuk = kirp(basamak, dik_cerceve(200, 200, 300.0 / 35, 35, 35), 413, 413);
    double en_az = 0.0, en_cok = 0.0;
    cv::minMaxLoc(buyuk.reshape(1), &en_az, &en_cok);
    EXPECT_LT(en_az, 49.0);
    EXPECT_GT(en_cok, 201.0);

    // Equal widths count as shrinking: no overshoot.
    const cv::Mat esit = kirp(basamak, dik_cerceve(200, 200, 413.0 / 35, 35, 35), 413, 400);
    cv::minMaxLoc(esit.reshape(1), &en_az, &en_cok);
    EXPECT_GE(en_az, 50.0);
    EXPECT_LE(en_cok, 200.0);
}

TEST(Kirp, SifiraYuvarlananCerceveBirPikselKeser) {
    const cv::Mat foto(100, 100, CV_8UC3, cv::Scalar(1, 2, 3));
    const cv::Mat m = kirp(foto, dik_cerceve(50, 50, 0.001, 35, 45), 35, 45);
    ASSERT_EQ(m.size(), cv::Size(35, 45));
    EXPECT_EQ(m.at<cv::Vec3b>(44, 34), cv::Vec3b(1, 2, 3));
    EXPECT_THROW(kirp(foto, dik_cerceve(50, 50, 1, 35, 45), 0, 45), GecersizDeger);
}

TEST(Fotograf, SablonunBaskiOlcusundedir) {
    const cv::Mat foto = rastgele(1200, 1600);
    const Kirpma cerceve = dik_cerceve(600, 800, 20.0, 35, 45);
    EXPECT_EQ(fotograf(foto, cerceve, 300).size(), cv::Size(413, 531));
    EXPECT_EQ(fotograf(foto, cerceve, 600).size(), cv::Size(827, 1063));
}

TEST(DenetimOnizlemesi, EkranKopyasindanAyniYeriKeser) {
    ORNEKLER_GEREKIR();
    const cv::Mat foto = oku(VESIKON_ORNEKLER "/obama.jpg");
    const auto [kucuk, olcek] = kucult(foto, 400);
    ASSERT_LT(olcek, 1.0);
    const Kirpma cerceve{{455, 420}, 12.0, {0.1, -0.99498743710662}, 35, 45};
    const cv::Mat onizleme = denetim_onizlemesi(kucuk, olcek, cerceve);
    ASSERT_EQ(onizleme.size(), cv::Size(200, 257));
    // The same place cut from the full photo looks the same.
    const cv::Mat tam = kirp(foto, cerceve, 200, 257);
    cv::Mat fark;
    cv::absdiff(onizleme, tam, fark);
    EXPECT_LT(cv::mean(fark)[0], 6.0);

    const cv::Mat kare = denetim_onizlemesi(kucuk, olcek, dik_cerceve(400, 400, 5, 50, 50));
    EXPECT_EQ(kare.size(), cv::Size(200, 200));
}

TEST(FonSapmasi, SeritlerVeDegerleri) {
    EXPECT_EQ(fon_sapmasi(cv::Mat(257, 200, CV_8UC3, cv::Scalar(30, 60, 90))), 0.0);

    // Only the top 77 rows of the outer 10 columns count.
    cv::Mat p(257, 200, CV_8UC3, cv::Scalar::all(128));
    cv::randu(p(cv::Rect(10, 0, 180, 257)), 0, 256);
    cv::randu(p(cv::Rect(0, 77, 200, 180)), 0, 256);
    EXPECT_EQ(fon_sapmasi(p), 0.0);

    // A shadow in the right strip: half its pixels 100 darker in red.
    cv::Mat golge(257, 200, CV_8UC3, cv::Scalar(120, 120, 200));
    golge(cv::Rect(190, 0, 10, 38)).setTo(cv::Scalar(120, 120, 100));
    golge(cv::Rect(190, 38, 10, 1)).setTo(cv::Scalar(120, 120, 100));
    // 39 of 77 rows: population deviation 100 * sqrt(39 * 38) / 77.
    EXPECT_NEAR(fon_sapmasi(golge), 100.0 * std::sqrt(39.0 * 38.0) / 77.0, 1e-9);

    // One pixel wide: both strips are the same column.
    cv::Mat ince(10, 1, CV_8UC3, cv::Scalar::all(0));
    ince.at<cv::Vec3b>(0, 0) = cv::Vec3b(0, 0, 90);
    ince.at<cv::Vec3b>(2, 0) = cv::Vec3b(0, 0, 90);
    EXPECT_NEAR(fon_sapmasi(ince), std::sqrt(1800.0), 1e-9);  // three rows: 90, 0, 90
}

}  // namespace
}  // namespace vesikon
