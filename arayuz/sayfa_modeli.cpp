/*
 * Answers the sheet window's questions about papers and the tray, which it only reads.
 * sepet_yerlesimi reduces the entries to sizes and counts for the layout, and sepet_goruntusu
 * draws that layout with the photos.
 */
#include "arayuz/sayfa_modeli.h"

#include "cekirdek/hatalar.h"
#include "sistem/sayfa_ciz.h"

namespace vesikon {

std::optional<Kagit> kagit_olcusu(std::string_view kod) {
    for (const auto& [k, kagit] : KAGITLAR)
        if (k == kod) return kagit;
    return std::nullopt;
}

int adet_siniri(const SepetOgesi& oge, Kagit kagit) {
    // An entry too large for the paper still gets 1, so a range from 1 to this limit is never
    // empty.
    return std::max(1, sigan_adet(oge.genislik_mm, oge.yukseklik_mm, kagit));
}

std::optional<Sayfa> sepet_yerlesimi(const Sepet& sepet, Kagit kagit) {
    if (sepet.empty()) return std::nullopt;
    std::vector<Oge> ogeler;
    ogeler.reserve(sepet.size());
    for (const auto& oge : sepet)
        ogeler.push_back({oge->genislik_mm, oge->yukseklik_mm, oge->adet});
    try {
        return karisik_yerlesim(ogeler, kagit);
    } catch (const GecersizDeger&) {
        // Nothing to place or no room: a state the window shows, not an error.
        return std::nullopt;
    }
}

std::vector<cv::Mat> sepet_fotolari(const Sepet& sepet, int dpi) {
    std::vector<cv::Mat> fotolar;
    fotolar.reserve(sepet.size());
    for (const auto& oge : sepet) fotolar.push_back(oge->fotolar.at(dpi));
    return fotolar;
}

std::optional<cv::Mat> sepet_goruntusu(const Sepet& sepet, Kagit kagit, int dpi) {
    const std::optional<Sayfa> sayfa = sepet_yerlesimi(sepet, kagit);
    // Leaving here comes before the photos are looked up, so without a layout even a resolution
    // not offered throws nothing.
    if (!sayfa) return std::nullopt;
    return sayfa_ciz(sepet_fotolari(sepet, dpi), *sayfa, dpi);
}

}  // namespace vesikon
