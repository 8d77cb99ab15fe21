#include "cekirdek/olculer.h"

#include "cekirdek/kok.h"

namespace vesikon {

std::filesystem::path olcu_dosyasi() { return paket_koku() / DOSYA; }

}  // namespace vesikon
