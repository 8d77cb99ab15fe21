// Design tokens: the two colour sets, the spacing scale, the corner radii and
// the type steps every window takes its look from. Code outside the theme
// reaches ACIK and KOYU only through etkin_belirtecler().
#pragma once

#include <QLatin1StringView>
#include <array>
#include <optional>

namespace vesikon::orlavik_tema {

// One colour set; each field is "#RRGGBB", upper-case.
struct Belirtecler {
    QLatin1StringView vurgu;              // accent
    QLatin1StringView vurgu_dolgu;        // accent fill: links, the primary button's face
    QLatin1StringView vurgu_dolgu_metin;  // text on the accent fill
    QLatin1StringView vurgu_acik;         // light accent; too faint to mark a selection
    QLatin1StringView metin;              // text, icons
    QLatin1StringView metin_soluk;        // placeholders, disabled text, captions, check frames
    QLatin1StringView zemin;              // window background
    QLatin1StringView zemin_alt;          // cards, buttons, tooltips, alternate rows
    QLatin1StringView cizgi;              // lines and borders
    QLatin1StringView olumlu;
    QLatin1StringView uyari;
    QLatin1StringView olumsuz;

    bool operator==(const Belirtecler&) const = default;
};

inline constexpr Belirtecler ACIK{
    QLatin1StringView("#3A7BFD"), QLatin1StringView("#2B62D9"), QLatin1StringView("#FFFFFF"),
    QLatin1StringView("#EAF1FF"), QLatin1StringView("#0F141B"), QLatin1StringView("#566171"),
    QLatin1StringView("#FFFFFF"), QLatin1StringView("#F5F7FA"), QLatin1StringView("#E2E7EE"),
    QLatin1StringView("#1A7F4B"), QLatin1StringView("#9A5B00"), QLatin1StringView("#B4232A"),
};

inline constexpr Belirtecler KOYU{
    QLatin1StringView("#8AB4FF"), QLatin1StringView("#8AB4FF"), QLatin1StringView("#0B1017"),
    QLatin1StringView("#16233A"), QLatin1StringView("#EEF2F7"), QLatin1StringView("#9AA7B6"),
    QLatin1StringView("#0B1017"), QLatin1StringView("#121923"), QLatin1StringView("#253041"),
    QLatin1StringView("#4CC38A"), QLatin1StringView("#F0B34A"), QLatin1StringView("#FF7B80"),
};

// Spacing steps for layout margins and spacings, in layout pixels.
inline constexpr int BOSLUK_4 = 4;
inline constexpr int BOSLUK_8 = 8;
inline constexpr int BOSLUK_12 = 12;
inline constexpr int BOSLUK_16 = 16;
inline constexpr int BOSLUK_24 = 24;
inline constexpr int BOSLUK_32 = 32;
inline constexpr std::array<int, 6> BOSLUKLAR{BOSLUK_4,  BOSLUK_8,  BOSLUK_12,
                                              BOSLUK_16, BOSLUK_24, BOSLUK_32};

// Corner radii in pixels: controls (the primary button) and cards.
inline constexpr int YARICAP_KONTROL = 4;
inline constexpr int YARICAP_PANEL = 8;

// Type steps in points. Body text sets no size: the system's default stays.
inline constexpr std::optional<int> PUNTO_GOVDE = std::nullopt;
inline constexpr int PUNTO_ALT_BASLIK = 11;
inline constexpr int PUNTO_BASLIK = 14;
inline constexpr bool KALIN_ALT_BASLIK = true;
inline constexpr bool KALIN_BASLIK = true;

// Upper bound for any animation; nothing in the program animates.
inline constexpr int ANIMASYON_SURE_MAKS_MS = 200;

}  // namespace vesikon::orlavik_tema
