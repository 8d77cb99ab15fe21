// Turning a crop frame into pixels: the saved photo at print size, the small
// check preview the checklist judges, and the background measure on it.
#pragma once

#include <opencv2/core.hpp>

#include "cekirdek/kirpma.h"

namespace vesikon {

// Width of the check preview in pixels.
inline constexpr int ONIZLEME_GENISLIGI = 200;

// Cuts the frame out as an upright image of the given size. Where the frame
// reaches past the photo the edge pixels are repeated, never black.
// GecersizDeger when a size is below 1.
cv::Mat kirp(const cv::Mat& bgr, const Kirpma& cerceve, int genislik_px, int yukseklik_px);

// The frame at the template's pixel size for a print resolution.
cv::Mat fotograf(const cv::Mat& bgr, const Kirpma& cerceve, int dpi);

// The frame (in full-resolution photo pixels) cut from the screen copy made
// with factor `olcek`, 200 pixels wide. The main window and the batch judge a
// photo on exactly these pixels.
cv::Mat denetim_onizlemesi(const cv::Mat& kucuk, double olcek, const Kirpma& cerceve);

// How uneven the background beside the head is: the largest per-channel
// standard deviation of two narrow strips at the top corners of the preview.
double fon_sapmasi(const cv::Mat& foto);

}  // namespace vesikon
