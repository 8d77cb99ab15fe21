#include <gtest/gtest.h>

#include <cmath>
#include <opencv2/imgproc.hpp>

#include "sistem/goruntu.h"

namespace {

using vesikon::goruntu_ic::afin_donustur;
using vesikon::goruntu_ic::EGME_SINIRI;

// The 2x3 transform that turns by `derece` about `merkez` and scales by
// `olcek`, then moves `merkez` to `hedef`.
cv::Mat donusum(cv::Point2d merkez, double derece, double olcek, cv::Point2d hedef) {
    cv::Mat m = cv::getRotationMatrix2D(merkez, derece, olcek);
    m.at<double>(0, 2) += hedef.x - merkez.x;
    m.at<double>(1, 2) += hedef.y - merkez.y;
    return m;
}

// The same transform for the same content moved by `kayma` in the image.
cv::Mat kaydir(const cv::Mat& m, cv::Point2d kayma) {
    cv::Mat k = m.clone();
    k.at<double>(0, 2) -= m.at<double>(0, 0) * kayma.x + m.at<double>(0, 1) * kayma.y;
    k.at<double>(1, 2) -= m.at<double>(1, 0) * kayma.x + m.at<double>(1, 1) * kayma.y;
    return k;
}

// A strip of noise placed across a panorama beyond warpAffine's limit, wide
// or tall: what the output reads of the strip comes out as warpAffine gives
// it from the strip alone. Regions inside the strip, turned, cut by the
// panorama's edge (repeated) and wholly beyond it.
TEST(AfinDonustur, SiniriAsanGoruntudeSeritinKendisiGibi) {
    cv::Mat serit(1200, 1500, CV_8UC3);
    cv::randu(serit, 0, 256);
    cv::GaussianBlur(serit, serit, {5, 5}, 0);  // neighbours differ little, as in a photo
    struct Satir {
        const char* ad;
        cv::Mat m;  // on the strip
        cv::Size boyut;
    };
    const Satir satirlar[] = {
        {"yuz bolgesi, donuk", donusum({700, 500}, 17, 256.0 / 450, {128, 128}), {256, 256}},
        {"cerceve, ust kenari asar", donusum({750, 150}, -4, 1.0, {300, 400}), {600, 800}},
        {"buyutme", donusum({400, 1100}, 30, 3.5, {64, 64}), {128, 128}},
        {"tamamen disarida", donusum({700, 1800}, 0, 1.0, {20, 20}), {40, 40}},
    };
    for (const bool genis : {true, false}) {
        const cv::Point kayma(25000, 0);
        cv::Mat panorama(1200, 33000, CV_8UC3, cv::Scalar(0, 255, 0));
        serit.copyTo(panorama(cv::Rect(kayma, serit.size())));
        for (const Satir& s : satirlar) {
            SCOPED_TRACE(std::string(s.ad) + (genis ? " genis" : " uzun"));
            cv::Mat beklenen, sonuc;
            if (genis) {
                cv::warpAffine(serit, beklenen, s.m, s.boyut, cv::INTER_LINEAR,
                               cv::BORDER_REPLICATE);
                sonuc = afin_donustur(panorama, kaydir(s.m, kayma), s.boyut, cv::BORDER_REPLICATE);
            } else {
                // The same, turned: x and y swap in the image and the transform.
                cv::Mat m = s.m.clone();
                std::swap(m.at<double>(0, 0), m.at<double>(0, 1));
                std::swap(m.at<double>(1, 0), m.at<double>(1, 1));
                cv::warpAffine(serit.t(), beklenen, m, s.boyut, cv::INTER_LINEAR,
                               cv::BORDER_REPLICATE);
                sonuc = afin_donustur(panorama.t(), kaydir(m, cv::Point2d(kayma.y, kayma.x)),
                                      s.boyut, cv::BORDER_REPLICATE);
            }
            ASSERT_EQ(sonuc.size(), s.boyut);
            EXPECT_LE(cv::norm(sonuc, beklenen, cv::NORM_INF), 1.0);
        }
    }
}

// The whole panorama into a small letterbox: shrunk first, in place, with
// black outside the photo.
TEST(AfinDonustur, SiniriAsanGoruntununTamamiKuculur) {
    cv::Mat panorama(1200, 33000, CV_8UC3, cv::Scalar(0, 0, 255));
    panorama.colRange(16500, 33000).setTo(cv::Scalar(255, 0, 0));
    const double s = 128.0 / 33000, dy = (128 - 1200 * s) / 2;
    const cv::Matx23f m(float(s), 0, 0, 0, float(s), float(dy));
    const cv::Mat kutu = afin_donustur(panorama, cv::Mat(m), {128, 128}, cv::BORDER_CONSTANT);
    ASSERT_EQ(kutu.size(), cv::Size(128, 128));
    EXPECT_EQ(kutu.at<cv::Vec3b>(63, 20), cv::Vec3b(0, 0, 255));
    EXPECT_EQ(kutu.at<cv::Vec3b>(63, 108), cv::Vec3b(255, 0, 0));
    EXPECT_EQ(kutu.at<cv::Vec3b>(20, 64), cv::Vec3b(0, 0, 0));
    EXPECT_EQ(kutu.at<cv::Vec3b>(108, 64), cv::Vec3b(0, 0, 0));
    // Within the limit, exactly warpAffine.
    const cv::Mat kucuk = panorama.colRange(0, EGME_SINIRI);
    cv::Mat beklenen;
    cv::warpAffine(kucuk, beklenen, m, {128, 128}, cv::INTER_LINEAR, cv::BORDER_CONSTANT);
    EXPECT_EQ(cv::norm(afin_donustur(kucuk, cv::Mat(m), {128, 128}, cv::BORDER_CONSTANT), beklenen,
                       cv::NORM_INF),
              0.0);
}

}  // namespace
