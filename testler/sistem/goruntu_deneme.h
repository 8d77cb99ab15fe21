// Helpers of the image-file tests: a fresh fixture folder inside the build
// folder for each test, the sample photos, and bytes in and out of files.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "cekirdek/json_dosya.h"
#include "cekirdek/kok.h"

namespace vesikon::deneme {

namespace fs = std::filesystem;

// An empty folder of the running test's own, so parallel test processes
// never share fixtures.
inline fs::path klasor() {
    const auto* bilgi = testing::UnitTest::GetInstance()->current_test_info();
    std::string ad = std::string(bilgi->test_suite_name()) + "." + bilgi->name();
    for (char& c : ad)
        if (c == '/') c = '_';
    const fs::path yol = paket_koku() / "deneme_goruntu" / ad;
    fs::remove_all(yol);
    fs::create_directories(yol);
    return yol;
}

inline fs::path ornek(std::string_view ad) { return fs::path(VESIKON_ORNEKLER) / ad; }

inline std::string oku(const fs::path& yol) { return dosya_oku(yol); }

inline void yaz(const fs::path& yol, std::string_view veri) {
    std::ofstream dosya(yol, std::ios::binary | std::ios::trunc);
    dosya.write(veri.data(), static_cast<std::streamsize>(veri.size()));
    ASSERT_TRUE(dosya.good());
}

}  // namespace vesikon::deneme
