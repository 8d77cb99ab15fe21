// Rule checks: one framed photo becomes the checklist's findings. Every
// finding is a warning or information for the user; none blocks saving.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cekirdek/json_dosya.h"
#include "cekirdek/kirpma.h"
#include "cekirdek/olculer.h"

namespace vesikon {

struct Bulgu {
    std::string kod;      // topic: "kullanim", "yuz", "bas", "ortalama", ...
    std::string durum;    // one of the five states below
    std::string anahtar;  // language key of the sentence
    // Named values for the sentence's placeholders, in order: a JSON object
    // whose numbers keep their kind (is_number_integer() for counts and pixels,
    // is_number_float() for millimetres and degrees); texts stay texts.
    Json alanlar = Json::object();

    bool operator==(const Bulgu&) const = default;
};

inline constexpr std::string_view ARALIKTA = "aralikta";
inline constexpr std::string_view ARALIK_DISI = "aralik_disi";
inline constexpr std::string_view UYGUN = "uygun";
inline constexpr std::string_view UYARI = "uyari";
inline constexpr std::string_view BILGI = "bilgi";

// Tolerances; a value equal to the limit passes.
inline constexpr double ORTALAMA_ESIGI = 0.03;  // share of the frame's width
inline constexpr double EGIM_ESIGI_DERECE = 2.0;
inline constexpr double FON_ESIGI = 12.0;  // standard deviation on the 0-255 scale

// The findings of one framed photo, warnings first and the template's usage
// note last. `yuz` and `cizgi` have no value when no face was found;
// `goruntu_boyutu` is the full-resolution photo's width and height.
// Raises nothing of its own; a measure's error passes through.
std::vector<Bulgu> denetle(const Olcu& olcu, const std::optional<YuzNoktalari>& yuz,
                           const std::optional<Nokta>& cizgi, bool cizgi_onayli,
                           const Kirpma& cerceve, std::pair<int, int> goruntu_boyutu, int dpi,
                           std::optional<double> fon_sapmasi = std::nullopt, int yuz_sayisi = 1);

}  // namespace vesikon
