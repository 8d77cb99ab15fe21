/*
 * Pins the theme's colour sets, spacing steps and version to literal values, so a change to one of
 * them fails here until the expected value is changed too. One check is made at compile time; the
 * others compare constants and share no state.
 */
#include "arayuz/orlavik_tema/belirtecler.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "arayuz/orlavik_tema/orlavik_tema.h"

namespace vesikon::orlavik_tema {
namespace {

// The inner parentheses make decltype give a reference that carries the object's const; without
// them it gives the member's plain declared type, which is assignable.
static_assert(!std::is_assignable_v<decltype((ACIK.vurgu)), QLatin1StringView>,
              "the colour sets are constants");

TEST(Belirtecler, IkiRenkKumesiAlanSirasiylaTablodakiDegerleriTasir) {
    using L = QLatin1StringView;
    // Built field by field in declaration order: a reordered field breaks equality.
    const Belirtecler acik{L("#3A7BFD"), L("#2B62D9"), L("#FFFFFF"), L("#EAF1FF"),
                           L("#0F141B"), L("#566171"), L("#FFFFFF"), L("#F5F7FA"),
                           L("#E2E7EE"), L("#1A7F4B"), L("#9A5B00"), L("#B4232A")};
    const Belirtecler koyu{L("#8AB4FF"), L("#8AB4FF"), L("#0B1017"), L("#16233A"),
                           L("#EEF2F7"), L("#9AA7B6"), L("#0B1017"), L("#121923"),
                           L("#253041"), L("#4CC38A"), L("#F0B34A"), L("#FF7B80")};
    EXPECT_TRUE(acik == ACIK);
    EXPECT_TRUE(koyu == KOYU);
    // Guards the two checks above against an equality that holds for any pair.
    EXPECT_FALSE(ACIK == KOYU);

    EXPECT_EQ(KOYU.vurgu, KOYU.vurgu_dolgu);
    EXPECT_NE(ACIK.vurgu, ACIK.vurgu_dolgu);
    EXPECT_EQ(ACIK.vurgu_dolgu_metin, ACIK.zemin);
    EXPECT_EQ(KOYU.vurgu_dolgu_metin, KOYU.zemin);
}

TEST(Belirtecler, BoslukOlcegiSiraliVeGovdeYazisiBoyutsuz) {
    EXPECT_EQ(BOSLUKLAR, (std::array<int, 6>{4, 8, 12, 16, 24, 32}));
    // Ties each named step to its place in the array.
    EXPECT_EQ(BOSLUKLAR,
              (std::array<int, 6>{BOSLUK_4, BOSLUK_8, BOSLUK_12, BOSLUK_16, BOSLUK_24, BOSLUK_32}));
    // No size at all, not 0: the system's body size stays.
    EXPECT_FALSE(PUNTO_GOVDE.has_value());
    EXPECT_STREQ(SURUM, "1.2.1");
}

}  // namespace
}  // namespace vesikon::orlavik_tema
