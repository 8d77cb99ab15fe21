// The Orlavik theme: one look for every window. Tokens (belirtecler.h), style
// and palette following the colour scheme (stil.h, renk_semasi.h), icons
// (simge.h) and shared widgets (bilesenler.h).
#pragma once

#include "arayuz/orlavik_tema/belirtecler.h"
#include "arayuz/orlavik_tema/bilesenler.h"
#include "arayuz/orlavik_tema/renk_semasi.h"
#include "arayuz/orlavik_tema/simge.h"
#include "arayuz/orlavik_tema/stil.h"

namespace vesikon::orlavik_tema {

// The theme's own version, independent of the program's.
inline constexpr char SURUM[] = "1.2.1";

}  // namespace vesikon::orlavik_tema
