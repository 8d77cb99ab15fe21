// The package root: the folder of the running program, which holds the data
// files (diller/, yardim/, modeller/, cekirdek/olculer.json, arayuz/...).
#pragma once

#include <filesystem>

namespace vesikon {

std::filesystem::path paket_koku();

}  // namespace vesikon
