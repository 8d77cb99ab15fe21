// A scratch folder of this test process inside the build folder, removed when
// the process ends; one per process, since ctest runs tests side by side.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "cekirdek/kok.h"

namespace vesikon::deneme {

inline const std::filesystem::path& gecici_klasor() {
    static const struct Klasor {
        std::filesystem::path yol = paket_koku() / "deneme_cekirdek" / std::to_string(::getpid());
        Klasor() { std::filesystem::create_directories(yol); }
        ~Klasor() {
            std::error_code yok_say;
            std::filesystem::remove_all(yol, yok_say);
        }
    } klasor;
    return klasor.yol;
}

}  // namespace vesikon::deneme
