/*
 * Builds the checklist for one framed photo. denetle() runs its checks one after another, appends
 * their findings and finally sorts them by the rank from sira(). The checks on head height,
 * centring and tilt need both a face and a guide point, while resolution and framing are judged
 * without them. The helpers keep no state; they turn measured values into a Bulgu with its state,
 * language key and placeholders.
 */
#include "cekirdek/denetim.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "cekirdek/birim.h"

namespace vesikon {

namespace {

Bulgu bulgu(std::string_view kod, std::string_view durum, std::string anahtar,
            Json alanlar = Json::object()) {
    return {std::string(kod), std::string(durum), std::move(anahtar), std::move(alanlar)};
}

// Passes and warnings share a pattern: "denetim.<kod>.uygun" or ".uyari".
Bulgu gecer_mi(std::string_view kod, bool gecer, Json alanlar = Json::object()) {
    // The state's text is also the last part of the language key, so changing UYGUN or UYARI
    // changes which sentences are looked up.
    const std::string_view durum = gecer ? UYGUN : UYARI;
    return bulgu(kod, durum, "denetim." + std::string(kod) + "." + std::string(durum),
                 std::move(alanlar));
}

Bulgu bas(const Olcu& olcu, const YuzNoktalari& yuz, Nokta cizgi, bool onayli,
          const Kirpma& cerceve) {
    if (!olcu.bas_mm) {
        return olcu.tur == "ozel" ? bulgu("bas", BILGI, "denetim.bas.aralik_yok")
                                  : bulgu("bas", BILGI, "denetim.bas.kural_yok");
    }
    // Measured before the confirmation test, so the waiting sentence shows it.
    const double olculen = bas_yuksekligi_mm(yuz, cizgi, cerceve);
    // The order of the tests matters: an unconfirmed line is never judged, and a "bilgi" template
    // only reports. Otherwise both limits count as inside: for 32 to 36 mm, 36.0 is in range and
    // 36.1 is not.
    const auto [alt, ust] = *olcu.bas_mm;
    Json alanlar = {{"olculen", olculen}, {"alt", alt}, {"ust", ust}};
    if (!onayli) return bulgu("bas", BILGI, "denetim.bas.onay_bekliyor", std::move(alanlar));
    if (olcu.bas_hukum == "bilgi")
        return bulgu("bas", BILGI, "denetim.bas.bilgi", std::move(alanlar));
    if (alt <= olculen && olculen <= ust)
        return bulgu("bas", ARALIKTA, "denetim.bas.aralikta", std::move(alanlar));
    return bulgu("bas", ARALIK_DISI, "denetim.bas.aralik_disi", std::move(alanlar));
}

// What needs a look first, the template's usage note last.
int sira(const Bulgu& b) {
    // Tested before the state, which comes from the template here and could otherwise lift the
    // note to the top.
    if (b.kod == "kullanim") return 3;
    if (b.durum == UYARI || b.durum == ARALIK_DISI) return 0;
    // The head height ranks here even when in range, so it stays ahead of the plain passes.
    if (b.kod == "bas" || b.durum == BILGI) return 1;
    return 2;
}

// A pixel width cut toward zero; only a frame no placement makes could leave
// the integer range, and it then keeps its unrounded value.
Json tam_kisim(double px) {
    // The bound lies below 2^63, about 9.22e18, so the cast is defined; infinity and NaN fail the
    // first test.
    if (std::isfinite(px) && std::abs(px) < 9.0e18)
        return static_cast<std::int64_t>(std::trunc(px));
    return px;
}

}  // namespace

std::vector<Bulgu> denetle(const Olcu& olcu, const std::optional<YuzNoktalari>& yuz,
                           const std::optional<Nokta>& cizgi, bool cizgi_onayli,
                           const Kirpma& cerceve, std::pair<int, int> goruntu_boyutu, int dpi,
                           std::optional<double> fon_sapmasi, int yuz_sayisi) {
    std::vector<Bulgu> bulgular;

    if (!olcu.kullanim_notu.empty()) {
        std::string alinti = olcu.kullanim_notu.front();
        for (std::size_t i = 1; i < olcu.kullanim_notu.size(); ++i)
            alinti += " | " + olcu.kullanim_notu[i];
        bulgular.push_back(bulgu("kullanim", olcu.kullanim_durumu.value_or(""), "denetim.kullanim",
                                 {{"alinti", alinti}, {"olcu", olcu.kod}}));
    }

    // If either is missing, this one warning replaces the checks that measure the face.
    if (!yuz || !cizgi) {
        bulgular.push_back(bulgu("yuz", UYARI, "denetim.yuz.bulunamadi"));
    } else {
        if (yuz_sayisi > 1)
            bulgular.push_back(
                bulgu("yuz", UYARI, "denetim.yuz.birden_cok", {{"sayi", yuz_sayisi}}));
        bulgular.push_back(bas(olcu, *yuz, *cizgi, cizgi_onayli, cerceve));
        // The side does not matter, only the distance. The limit grows with the frame: 35 mm wide
        // allows 0.03 * 35 = 1.05 mm.
        const double sapma = std::abs(yuz_sapmasi_mm(*yuz, cerceve));
        bulgular.push_back(gecer_mi("ortalama", sapma <= ORTALAMA_ESIGI * cerceve.genislik_mm,
                                    {{"sapma", sapma}}));
        const double egim = std::abs(goz_egimi_derece(*yuz, cerceve));
        bulgular.push_back(gecer_mi("egim", egim <= EGIM_ESIGI_DERECE, {{"egim", egim}}));
    }

    // 35 mm at 300 dpi needs 413 pixels. The comparison uses the uncut width, so 412.8 fails, and
    // it is shown as 412; rounding would show 413 beside a need of 413.
    const int gereken = mm_px(olcu.genislik_mm, dpi);
    const double mevcut = cerceve.genislik_px();
    bulgular.push_back(
        gecer_mi("cozunurluk", mevcut >= gereken,
                 {{"gereken", gereken}, {"mevcut", tam_kisim(mevcut)}, {"dpi", dpi}}));

    const bool icinde = cerceve.goruntu_icinde(goruntu_boyutu.first, goruntu_boyutu.second);
    bulgular.push_back(gecer_mi("kadraj", icinde));

    // The background is left out when it was not measured or the frame leaves the photo. Above the
    // limit it is information, not a warning.
    if (fon_sapmasi && icinde) {
        bulgular.push_back(*fon_sapmasi <= FON_ESIGI ? bulgu("fon", UYGUN, "denetim.fon.uygun")
                                                     : bulgu("fon", BILGI, "denetim.fon.bilgi"));
    }

    // Stability matters: findings of equal rank keep the order in which they were appended.
    std::ranges::stable_sort(bulgular, {}, sira);
    return bulgular;
}

}  // namespace vesikon
