// The sample photos with reference face points lie beside the clone, not in
// it: a test that reads them skips, saying why, where they are missing.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

namespace vesikon::test {

inline bool ornekler_var() { return std::filesystem::is_directory(VESIKON_ORNEKLER); }

}  // namespace vesikon::test

#define ORNEKLER_GEREKIR()                \
    if (!::vesikon::test::ornekler_var()) \
    GTEST_SKIP() << "sample photos not found in " VESIKON_ORNEKLER ": this test reads them"
