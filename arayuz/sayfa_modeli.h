// The sheet tray laid out on a paper, without widgets: the papers the print
// sheet window offers, how many copies a row may ask for, the mixed layout of
// the tray and the sheet drawn from the entries' own photos. Nothing is kept
// between calls.
#pragma once

#include <algorithm>
#include <opencv2/core.hpp>
#include <optional>
#include <string_view>
#include <vector>

#include "arayuz/sepet.h"
#include "cekirdek/sayfa.h"

namespace vesikon {

// Side of the square sheet preview, in logical pixels.
inline constexpr int ONIZLEME_KENARI = 320;
// The resolution whose photos the preview is shrunk from: an offered one,
// since entries carry their photos only at those.
inline constexpr int ONIZLEME_DPI = 300;
static_assert(std::ranges::find(COZUNURLUKLER, ONIZLEME_DPI) != COZUNURLUKLER.end());

// The custom paper's code; it follows KAGITLAR's codes in the paper choice.
inline constexpr std::string_view OZEL_KAGIT = "ozel";
// The custom size a print sheet window starts with.
inline constexpr Kagit OZEL_KAGIT_ILK{100.0, 148.0};

// A named paper's size exactly as KAGITLAR stores it; none for another code.
std::optional<Kagit> kagit_olcusu(std::string_view kod);

// The most copies a row offers for the entry on the paper: as many as fit as
// a grid of that size alone, never less than 1.
int adet_siniri(const SepetOgesi& oge, Kagit kagit);

// Every copy of every entry on the paper, rows in tray order, `icerik` naming
// each box's tray position. None for an empty tray or copies that fit the
// paper neither way; the refusal goes no further.
std::optional<Sayfa> sepet_yerlesimi(const Sepet& sepet, Kagit kagit);

// Each entry's photo at the resolution, in tray order: one per entry, not per
// copy. std::out_of_range for a resolution that is not offered.
std::vector<cv::Mat> sepet_fotolari(const Sepet& sepet, int dpi);

// The sheet drawn at the resolution from each entry's photo at that
// resolution; none where sepet_yerlesimi gives none.
std::optional<cv::Mat> sepet_goruntusu(const Sepet& sepet, Kagit kagit, int dpi);

}  // namespace vesikon
