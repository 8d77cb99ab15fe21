/*
 * Cuts a crop frame, which may be turned, out of a photo with one affine transform and brings the
 * cut to the size asked for. The print photo and the check preview both go through kirp and differ
 * only in source image, frame scale and target size. The background measure then reads two corner
 * strips of an image it is given.
 */
#include "sistem/kesim.h"

#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>

#include "cekirdek/birim.h"
#include "cekirdek/hatalar.h"
#include "sistem/goruntu.h"

namespace vesikon {

namespace {

int yuvarla(double x) { return static_cast<int>(std::nearbyint(x)); }

cv::Point2f nokta(Nokta n) { return {static_cast<float>(n.x), static_cast<float>(n.y)}; }

double serit_sapmasi(const cv::Mat& serit) {
    cv::Scalar ortalama, sapma;
    cv::meanStdDev(serit, ortalama, sapma);
    return std::max({sapma[0], sapma[1], sapma[2]});
}

}  // namespace

cv::Mat kirp(const cv::Mat& bgr, const Kirpma& cerceve, int genislik_px, int yukseklik_px) {
    if (genislik_px < 1 || yukseklik_px < 1) throw GecersizDeger("kesim olcusu pozitif olmali");
    const auto koseler = cerceve.koseler();
    // Cut at the photo's own scale first, then resize: one resampling of
    // the rotated pixels, and area averaging for the shrink.
    const int ara_w = std::max(1, yuvarla(cerceve.genislik_px()));
    const int ara_h = std::max(1, yuvarla(cerceve.yukseklik_px()));
    // Three corners fix an affine map: 0, 1 and 3 land on the cut's top left, top right and bottom
    // left, and corner 2 follows.
    const cv::Point2f kaynak[3] = {nokta(koseler[0]), nokta(koseler[1]), nokta(koseler[3])};
    const cv::Point2f hedef[3] = {
        {0.0F, 0.0F}, {static_cast<float>(ara_w), 0.0F}, {0.0F, static_cast<float>(ara_h)}};
    const cv::Mat donusum = cv::getAffineTransform(kaynak, hedef);
    const cv::Mat ara =
        goruntu_ic::afin_donustur(bgr, donusum, cv::Size(ara_w, ara_h), cv::BORDER_REPLICATE);
    if (ara_w == genislik_px && ara_h == yukseklik_px) return ara;
    cv::Mat sonuc;
    if (genislik_px <= ara_w)
        goruntu_ic::alan_kucult(ara, sonuc, cv::Size(genislik_px, yukseklik_px));
    else
        cv::resize(ara, sonuc, cv::Size(genislik_px, yukseklik_px), 0, 0, cv::INTER_CUBIC);
    return sonuc;
}

cv::Mat fotograf(const cv::Mat& bgr, const Kirpma& cerceve, int dpi) {
    return kirp(bgr, cerceve, mm_px(cerceve.genislik_mm, dpi), mm_px(cerceve.yukseklik_mm, dpi));
}

cv::Mat denetim_onizlemesi(const cv::Mat& kucuk, double olcek, const Kirpma& cerceve) {
    // Centre and scale take the copy's factor, while the millimetre sizes keep the aspect: 35 x 45
    // mm gives 200 * 45 / 35 = 257.14, so 257 rows.
    Kirpma olcekli = cerceve;
    olcekli.merkez = {cerceve.merkez.x * olcek, cerceve.merkez.y * olcek};
    olcekli.olcek = cerceve.olcek * olcek;
    const int yukseklik = yuvarla(ONIZLEME_GENISLIGI * cerceve.yukseklik_mm / cerceve.genislik_mm);
    return kirp(kucuk, olcekli, ONIZLEME_GENISLIGI, yukseklik);
}

double fon_sapmasi(const cv::Mat& foto) {
    const int h = foto.rows;
    const int w = foto.cols;
    // A 200 x 257 preview gives strips of 10 x 77 pixels; the floor of 1 keeps a tiny image from
    // giving an empty strip.
    const int serit_w = std::max(1, w * 5 / 100);
    const int serit_h = std::max(1, h * 30 / 100);
    const double sol = serit_sapmasi(foto(cv::Rect(0, 0, serit_w, serit_h)));
    const double sag = serit_sapmasi(foto(cv::Rect(w - serit_w, 0, serit_w, serit_h)));
    return std::max(sol, sag);
}

}  // namespace vesikon
