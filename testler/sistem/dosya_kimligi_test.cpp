#include "sistem/dosya_kimligi.h"

#include <gtest/gtest.h>

#include "goruntu_deneme.h"

namespace vesikon {
namespace {

namespace fs = std::filesystem;

// Paths of one group name one file: their identities and their hashes agree,
// and no identity agrees with one of another group, for files that are there
// and for paths that cannot be looked at.
TEST(DosyaKimligi, AyniDosyaninYollariBirKimlik) {
    const fs::path k = deneme::yol_bicimleri();
    const fs::path eski = fs::current_path();
    fs::current_path(k / "alt");
    const std::pair<fs::path, int> yollar[] = {
        {k / "foto.jpg", 1},          {"../foto.jpg", 1},
        {k / "alt/.././foto.jpg", 1}, {k / "sert.jpg", 1},
        {k / "sembolik.jpg", 1},      {k / "baska.jpg", 2},
        {k / "FOTO.jpg", 3},  // this file system tells case apart
        {k / "yeni.jpg", 4},  // not there: compared as text
        {"../yeni.jpg", 4},           {k / "alt/../yeni.jpg", 4},
        {k / "kopuk.jpg", 5},  // a link that points nowhere
        {k / "./kopuk.jpg", 5},
    };
    for (const auto& [a, grup_a] : yollar) {
        for (const auto& [b, grup_b] : yollar) {
            const DosyaKimligi ka = dosya_kimligi(a), kb = dosya_kimligi(b);
            EXPECT_EQ(ka == kb, grup_a == grup_b) << a << " " << b;
            if (grup_a == grup_b) {
                EXPECT_EQ(DosyaKimligiOzeti{}(ka), DosyaKimligiOzeti{}(kb)) << a << " " << b;
            }
        }
    }
    fs::current_path(eski);
}

}  // namespace
}  // namespace vesikon
