// Size templates: one photo size and, for an official document, the photo
// rules of its source. Records are values; nothing changes after building.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cekirdek/json_dosya.h"

namespace vesikon {

struct Olcu {
    std::string kod;
    std::string tur;  // "belge", "genel" or "ozel"
    double genislik_mm = 0.0;
    double yukseklik_mm = 0.0;
    // Source and rule fields.
    std::optional<std::pair<double, double>> bas_mm;  // (lower, upper)
    std::optional<std::string> bas_hukum;
    std::optional<std::string> bas_tanimi;
    std::string bas_kaynak_sozu;
    std::vector<std::string> kullanim_notu;
    std::optional<std::string> kullanim_durumu;
    std::string kullanim_tarama;
    std::vector<std::string> kullanim_kaynak_url;
    std::string kaynak_url;
    std::string kontrol_tarihi;
    std::string kaynak_alinti;
    std::string ek_kaynak_url;
    std::string ek_kaynak_alinti;
    // A name of the record's own; empty means the language key names it.
    std::string ad;

    // "sablon." + kod + ".ad": the language key of the display name.
    std::string ad_anahtari() const { return "sablon." + kod + ".ad"; }
    // The middle of the head range, or no value without one.
    std::optional<double> bas_hedef_mm() const {
        if (!bas_mm) return std::nullopt;
        return (bas_mm->first + bas_mm->second) / 2.0;
    }

    bool operator==(const Olcu&) const = default;
};

inline constexpr std::array<std::string_view, 2> TURLER{"belge", "genel"};
inline constexpr std::array<std::string_view, 3> BAS_TANIMLARI{"tepe_sac_haric", "tepe",
                                                               "sac_bitimi_cene"};
inline constexpr std::array<std::string_view, 2> BAS_HUKUMLERI{"kural", "bilgi"};
inline constexpr std::array<std::string_view, 2> KULLANIM_DURUMLARI{"uyari", "bilgi"};
// The thirteen source and rule fields; a "genel" record carries none of them.
inline constexpr std::array<std::string_view, 13> KURAL_ALANLARI{
    "bas_mm",          "bas_hukum",       "bas_tanimi",      "bas_kaynak_sozu",
    "kullanim_notu",   "kullanim_durumu", "kullanim_tarama", "kullanim_kaynak_url",
    "kaynak_url",      "kontrol_tarihi",  "kaynak_alinti",   "ek_kaynak_url",
    "ek_kaynak_alinti"};
// The templates file, relative to the package root.
inline constexpr std::string_view DOSYA = "cekirdek/olculer.json";

// The templates file of the running program.
std::filesystem::path olcu_dosyasi();

// Reads, validates and builds every template of the file, in the file's
// order. A faulty file is refused whole: GecersizDeger with every message of
// every record joined by "; ", or the read/parse error, or TurHatasi for a top
// level that is not an array, an element that is not an object or a key that
// is not a field. The caller gets every template or none.
std::vector<Olcu> yukle(const std::filesystem::path& dosya = olcu_dosyasi());

// The validation messages of one template object, in rule order; empty when
// it is acceptable. TurHatasi when `kayit` is not an object.
std::vector<std::string> hatalar(const Json& kayit);

// Builds a record from an object of field names to values, checking types
// only. A text field takes a text, and an empty value (null, false, 0, "",
// [], {}) leaves its default. TurHatasi naming the key for a name that is not
// a field, a missing required field or a value of the wrong type.
Olcu olcu_yap(const Json& nesne);

namespace olculer_ic {
// An ISO date of the years 1 to 9999 naming a real day: YYYY-MM-DD,
// YYYYMMDD, YYYY-Www-D, YYYYWwwD, YYYY-Www or YYYYWww.
bool tarih_mi(const Json& deger);
// A JSON number; true and false are not numbers.
bool sayi_mi(const Json& deger);
// Absent (nullptr), null, false, a zero, "", [] or {}.
bool bos_mu(const Json* deger);
// Unicode white space, the set that blank and strip work over.
bool bosluk_mu(char32_t c);
// Without leading and trailing white space.
std::string kirp(std::string_view metin);
// Empty or white space only.
bool bos_metin_mi(std::string_view metin);
// Length in code points.
std::size_t uzunluk(std::string_view metin);
// A value written as a literal: 'text', None, True, False, 12, 1.5, [..], {..}.
std::string literal(const Json& deger);
}  // namespace olculer_ic

}  // namespace vesikon
