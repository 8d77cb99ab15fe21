// The sample photos with reference face points lie beside the clone, not in
// it: a test that reads them skips, saying why, where they are missing. The
// build decides that, as it does for the self-test's face photo.
#pragma once

#include <gtest/gtest.h>

namespace vesikon::test {

inline constexpr bool ornekler_var() { return VESIKON_ORNEKLER_VAR; }

}  // namespace vesikon::test

#define ORNEKLER_GEREKIR()                                         \
    if (!::vesikon::test::ornekler_var())                          \
    GTEST_SKIP() << "sample photos not found in " VESIKON_ORNEKLER \
                    " (no obama.jpg there): this test reads them"
