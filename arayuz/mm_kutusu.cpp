/*
 * Fixes the number box at one decimal; everything else is inherited.
 */
#include "arayuz/mm_kutusu.h"

namespace vesikon {

MmKutusu::MmKutusu(QWidget* ust) : SayiKutusu(ust) { setDecimals(1); }

}  // namespace vesikon
