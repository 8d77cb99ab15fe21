// Affine warps of photos beyond OpenCV's limit of 32766 pixels a side, such
// as a wide panorama: the detector's letterbox, the landmark region and the
// frame cut read only part of the photo, or need it only at a small scale.
#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>

#include "sistem/goruntu.h"

namespace vesikon::goruntu_ic {

namespace {

bool sinirda(const cv::Mat& m) { return m.cols <= EGME_SINIRI && m.rows <= EGME_SINIRI; }

}  // namespace

cv::Mat afin_donustur(const cv::Mat& kaynak, const cv::Mat& donusum, cv::Size boyut, int kenar) {
    cv::Mat sonuc;
    if (sinirda(kaynak)) {
        cv::warpAffine(kaynak, sonuc, donusum, boyut, cv::INTER_LINEAR, kenar, cv::Scalar());
        return sonuc;
    }
    // From output pixels back to image pixels.
    cv::Matx23d ileri;
    donusum.convertTo(ileri, CV_64F);
    cv::Matx23d ters;
    cv::invertAffineTransform(ileri, ters);

    // The image pixels the output reads: where the output's corners (a pixel
    // beyond them) fall, with the neighbours interpolation takes, inside the
    // image. At least one pixel, for a border that repeats the edge.
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const double u : {-1.0, double(boyut.width)}) {
        for (const double v : {-1.0, double(boyut.height)}) {
            const double x = ters(0, 0) * u + ters(0, 1) * v + ters(0, 2);
            const double y = ters(1, 0) * u + ters(1, 1) * v + ters(1, 2);
            x0 = std::min(x0, x), x1 = std::max(x1, x);
            y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    }
    if (!std::isfinite(x0 + y0 + x1 + y1)) {  // a degenerate transform: the whole image
        x0 = y0 = 0;
        x1 = kaynak.cols;
        y1 = kaynak.rows;
    }
    const auto sinirla = [](double v, int sinir) { return int(std::clamp(v, 0.0, double(sinir))); };
    const int sol = std::min(sinirla(std::floor(x0) - 1, kaynak.cols), kaynak.cols - 1);
    const int ust = std::min(sinirla(std::floor(y0) - 1, kaynak.rows), kaynak.rows - 1);
    const int sag = std::max(sinirla(std::ceil(x1) + 2, kaynak.cols), sol + 1);
    const int alt = std::max(sinirla(std::ceil(y1) + 2, kaynak.rows), ust + 1);
    cv::Mat parca = kaynak(cv::Rect(sol, ust, sag - sol, alt - ust));
    ters(0, 2) -= sol;
    ters(1, 2) -= ust;

    if (!sinirda(parca)) {
        // Shrunk by area averaging until it fits; pixel centres map as in
        // resize: (x + 0.5) * olcek = x' + 0.5.
        const double k = double(EGME_SINIRI) / std::max(parca.cols, parca.rows);
        const cv::Size kucuk(std::clamp(int(parca.cols * k), 1, EGME_SINIRI),
                             std::clamp(int(parca.rows * k), 1, EGME_SINIRI));
        const double kx = double(kucuk.width) / parca.cols;
        const double ky = double(kucuk.height) / parca.rows;
        cv::Mat ara;
        alan_kucult(parca, ara, kucuk);
        parca = ara;
        ters = cv::Matx23d(ters(0, 0) * kx, ters(0, 1) * kx, (ters(0, 2) + 0.5) * kx - 0.5,
                           ters(1, 0) * ky, ters(1, 1) * ky, (ters(1, 2) + 0.5) * ky - 0.5);
    }
    cv::warpAffine(parca, sonuc, ters, boyut, cv::INTER_LINEAR | cv::WARP_INVERSE_MAP, kenar,
                   cv::Scalar());
    return sonuc;
}

}  // namespace vesikon::goruntu_ic
