/*
 * Turns a user's stored JSON record into an Olcu and back. ozel_olcu checks code, name, sides,
 * head range and definition in that order and stops at the first failure, so the exception names
 * one part even when several are wrong. The Olcu is built once name and sides have passed, and the
 * head fields are filled in last. ozel_kayit writes the fields that ozel_olcu reads back.
 */
#include "cekirdek/ozel_olcu.h"

#include <algorithm>

#include "cekirdek/hatalar.h"

namespace vesikon {

using olculer_ic::sayi_mi;

namespace {

bool kod_gecerli(const std::string& kod) {
    constexpr std::string_view ON = "ozel_";
    // The length test refuses a bare "ozel_", which all_of would accept because it holds for an
    // empty rest; "ozel_7" passes.
    return kod.size() > ON.size() && kod.starts_with(ON) &&
           std::ranges::all_of(kod.substr(ON.size()), [](char c) { return c >= '0' && c <= '9'; });
}

const Json* al(const Json& kayit, const char* ad) {
    const auto it = kayit.find(ad);
    return it == kayit.end() ? nullptr : &*it;
}

bool kenar_gecerli(const Json* deger) {
    if (!deger || !sayi_mi(*deger)) return false;
    const double mm = deger->get<double>();
    return OZEL_KENAR_MM.first <= mm && mm <= OZEL_KENAR_MM.second;
}

}  // namespace

Olcu ozel_olcu(const Json& kod, const Json& kayit) {
    if (!kod.is_string()) throw TurHatasi("kod metin olmali");
    if (!kayit.is_object()) throw TurHatasi("kayit nesne olmali");
    if (!kod_gecerli(kod.get_ref<const std::string&>())) throw GecersizDeger("kod");

    const Json* ad = al(kayit, "ad");
    if (!ad || !ad->is_string()) throw GecersizDeger("ad");
    std::string kirpik = olculer_ic::kirp(ad->get_ref<const std::string&>());
    if (kirpik.empty() || olculer_ic::uzunluk(kirpik) > OZEL_AD_UZUNLUGU) throw GecersizDeger("ad");

    const Json* genislik = al(kayit, "genislik_mm");
    const Json* yukseklik = al(kayit, "yukseklik_mm");
    if (!kenar_gecerli(genislik) || !kenar_gecerli(yukseklik)) throw GecersizDeger("boyut");

    Olcu olcu{.kod = kod.get<std::string>(),
              .tur = "ozel",
              .genislik_mm = genislik->get<double>(),
              .yukseklik_mm = yukseklik->get<double>(),
              .ad = std::move(kirpik)};

    const Json* bas = al(kayit, "bas_mm");
    // Without a range the size is complete here, and a bas_tanimi in the record is left unread.
    if (!bas || bas->is_null()) return olcu;
    if (!bas->is_array() || bas->size() != 2 || !sayi_mi((*bas)[0]) || !sayi_mi((*bas)[1]))
        throw GecersizDeger("bas");
    const double alt = (*bas)[0].get<double>(), ust = (*bas)[1].get<double>();
    // The range must rise strictly and end below the photo's height: with a height of 45, 32 to 36
    // passes, while 36 to 36 or 32 to 45 fails.
    if (!(0 < alt && alt < ust && ust < olcu.yukseklik_mm)) throw GecersizDeger("bas");

    const Json* tanim = al(kayit, "bas_tanimi");
    if (!tanim || !tanim->is_string() ||
        std::ranges::find(BAS_TANIMLARI, tanim->get_ref<const std::string&>()) ==
            BAS_TANIMLARI.end())
        throw GecersizDeger("tanim");

    olcu.bas_mm = std::pair{alt, ust};
    olcu.bas_hukum = "kural";
    olcu.bas_tanimi = tanim->get<std::string>();
    return olcu;
}

Json ozel_kayit(const Olcu& olcu) {
    Json kayit = {{"kod", olcu.kod},
                  {"ad", olcu.ad},
                  {"genislik_mm", olcu.genislik_mm},
                  {"yukseklik_mm", olcu.yukseklik_mm}};
    // bas_hukum can stay out of the record because ozel_olcu sets it to "kural" whenever there is
    // a range.
    if (olcu.bas_mm) {
        kayit["bas_mm"] = Json::array({olcu.bas_mm->first, olcu.bas_mm->second});
        kayit["bas_tanimi"] = olcu.bas_tanimi ? Json(*olcu.bas_tanimi) : Json();
    }
    return kayit;
}

}  // namespace vesikon
