// Sums and products of sizes that stop at the top instead of wrapping to a
// small number, which would pass every limit it is compared with.
#pragma once

#include <cstdint>
#include <limits>

namespace vesikon {

inline std::uint64_t doymali_topla(std::uint64_t a, std::uint64_t b) {
    std::uint64_t sonuc = 0;
    return __builtin_add_overflow(a, b, &sonuc) ? std::numeric_limits<std::uint64_t>::max() : sonuc;
}

inline std::uint64_t doymali_carp(std::uint64_t a, std::uint64_t b) {
    std::uint64_t sonuc = 0;
    return __builtin_mul_overflow(a, b, &sonuc) ? std::numeric_limits<std::uint64_t>::max() : sonuc;
}

}  // namespace vesikon
