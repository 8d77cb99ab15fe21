/*
 * The folder comes from the target of /proc/self/exe; if that link can't be read, the working
 * directory stands in.
 */
#include "cekirdek/kok.h"

#include <system_error>

namespace vesikon {

std::filesystem::path paket_koku() {
    std::error_code hata;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", hata);
    if (hata) return std::filesystem::current_path();
    return program.parent_path();
}

}  // namespace vesikon
