// A laid-out print sheet as output: an image at a print resolution (the JPEG
// sheet), a preview of it at a screen's size, or a one-page PDF that embeds
// each photo's own JPEG. Photos of a print sheet arrive at their box's pixel
// size and are never rescaled.
#pragma once

#include <filesystem>
#include <opencv2/core.hpp>
#include <vector>

#include "cekirdek/sayfa.h"

namespace vesikon {

// Draws the sheet on white: every box's photo pixels unchanged inside a
// one-pixel light grey cut ring, then the scale line with ticks and its
// length, clipped at the page edge. With an empty `icerik` the first photo
// fills every box; otherwise box i shows fotolar[icerik[i]]. GecersizDeger
// "fotograf pikselleri kutunun olcusune uymuyor" when a photo is not 8-bit BGR
// of its box's size, "kutulara karsilik fotograf yok" when a box names no
// photo, "kutu sayfanin disina tasiyor" when a box leaves the page.
cv::Mat sayfa_ciz(const std::vector<cv::Mat>& fotolar, const Sayfa& sayfa, int dpi);
cv::Mat sayfa_ciz(const cv::Mat& foto, const Sayfa& sayfa, int dpi);

// The same sheet for a screen: drawn at the scale that makes its longer side
// `kenar_px` pixels, the boxes, cut rings and scale line placed as sayfa_ciz
// places them at that scale, each photo shrunk once to its boxes' size. A
// preview costs what its own pixels cost, not what the paper's would.
// `fotolar` as for sayfa_ciz, of any size. GecersizDeger as sayfa_ciz, and
// "onizleme olcusu gecersiz" for a side or a sheet without size.
cv::Mat onizleme_ciz(const std::vector<cv::Mat>& fotolar, const Sayfa& sayfa, int kenar_px);

// Writes the sheet as a one-page PDF whose photos are their JPEGs at `dpi`,
// the bytes a single export of each would have. Everything is built in memory
// first; a failed write leaves what was at the target. GoruntuHatasi
// uzanti_pdf, kodlanamadi or yazilamadi; the PDF writer's GecersizDeger passes
// through.
void pdf_yaz(const std::vector<cv::Mat>& fotolar, const Sayfa& sayfa,
             const std::filesystem::path& hedef, int dpi);
void pdf_yaz(const cv::Mat& foto, const Sayfa& sayfa, const std::filesystem::path& hedef, int dpi);

}  // namespace vesikon
