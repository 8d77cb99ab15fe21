// Sizes the user defines: a name, a width and a height and, if wanted, a
// head range with what it measures. They are stored in the settings as the
// record ozel_kayit gives and built back with ozel_olcu.
#pragma once

#include <cstddef>
#include <utility>

#include "cekirdek/json_dosya.h"
#include "cekirdek/olculer.h"

namespace vesikon {

// Smallest and largest side of a user size, both inclusive.
inline constexpr std::pair<double, double> OZEL_KENAR_MM{10.0, 200.0};
// Longest name, in code points after white space is stripped from both ends.
inline constexpr std::size_t OZEL_AD_UZUNLUGU = 40;

// Checks a user's record and builds the size of kind "ozel". GecersizDeger
// with the first failing part's code: "kod", "ad", "boyut", "bas" or "tanim"
// (also the suffix of the dialog's language key). TurHatasi when `kod` is not
// a text or `kayit` is not an object.
Olcu ozel_olcu(const Json& kod, const Json& kayit);

// The stored record of a user size: kod, ad, genislik_mm, yukseklik_mm and,
// only with a head range, bas_mm and bas_tanimi. ozel_olcu builds it back.
Json ozel_kayit(const Olcu& olcu);

}  // namespace vesikon
