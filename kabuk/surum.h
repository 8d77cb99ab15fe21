// The product's name and the program's version.
#pragma once

#include <string_view>

namespace vesikon {

inline constexpr std::string_view AD = "Vesikon";
inline constexpr std::string_view SURUM = "1.0.0";

}  // namespace vesikon
