/*
 * Loads the size templates from JSON, checks them and turns them into Olcu values. yukle first
 * runs hatalar over the whole list and throws the collected messages as one error; only when there
 * are none does olcu_yap convert the records. hatalar judges values and how fields depend on one
 * another, while olcu_yap judges field names and JSON types. The helpers in olculer_ic supply what
 * both lean on: dates, emptiness, white space by code point, and the literal form in which a bad
 * code is quoted.
 */
#include "cekirdek/olculer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

#include "cekirdek/hatalar.h"
#include "cekirdek/kok.h"

namespace vesikon {

std::filesystem::path olcu_dosyasi() { return paket_koku() / DOSYA; }

namespace olculer_ic {
namespace {

// One code point of UTF-8 text. A byte that starts no valid sequence reads as
// itself, one byte long, with `gecerli` false; such bytes only reach here from
// values built in memory, since the file reader refuses invalid UTF-8.
struct KodNoktasi {
    char32_t deger;
    // At least 1 even for an invalid byte, so loops that step by it move on.
    std::size_t boy;
    bool gecerli;
};

// Needs i < s.size(), since s[i] is read at once. The lead byte gives the length and the top bits,
// and each following byte adds six more: E2 82 AC starts as 2, becomes 0x82, then 0x20AC.
KodNoktasi sonraki(std::string_view s, std::size_t i) {
    const auto bayt = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned c = bayt(i);
    if (c < 0x80) return {c, 1, true};
    std::size_t boy;
    char32_t deger;
    if (c >= 0xC2 && c <= 0xDF) {
        boy = 2, deger = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        boy = 3, deger = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        boy = 4, deger = c & 0x07;
    } else {
        return {c, 1, false};
    }
    if (s.size() - i < boy) return {c, 1, false};
    for (std::size_t k = 1; k < boy; ++k) {
        if ((bayt(i + k) & 0xC0) != 0x80) return {c, 1, false};
        deger = (deger << 6) | (bayt(i + k) & 0x3F);
    }
    // The smallest value that needs each length, indexed by that length. It refuses overlong
    // forms: E0 80 80 decodes to 0, which is below 0x800.
    const char32_t en_az[] = {0, 0, 0x80, 0x800, 0x10000};
    if (deger < en_az[boy] || deger > 0x10FFFF || (deger >= 0xD800 && deger <= 0xDFFF))
        return {c, 1, false};
    return {deger, boy, true};
}

bool rakam(char c) { return c >= '0' && c <= '9'; }

// Whether `s` has the shape of `kalip`, where '9' stands for an ASCII digit.
bool kalipta(std::string_view s, std::string_view kalip) {
    if (s.size() != kalip.size()) return false;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (kalip[i] == '9' ? !rakam(s[i]) : s[i] != kalip[i]) return false;
    return true;
}

// Checks nothing itself: tarih_mi calls it after kalipta has confirmed digits at these places, and
// for four at most, so the int can't overflow.
int sayi_oku(std::string_view s, std::size_t bas, std::size_t boy) {
    int sonuc = 0;
    for (std::size_t i = bas; i < bas + boy; ++i) sonuc = sonuc * 10 + (s[i] - '0');
    return sonuc;
}

bool artik_yil(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// `a` must be 1 to 12, as it indexes the table; takvim_tarihi tests the month before it calls
// this.
int ay_gunleri(int y, int a) {
    static constexpr int GUNLER[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return a == 2 && artik_yil(y) ? 29 : GUNLER[a - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
std::int64_t gun_sayisi(std::int64_t y, int a, int g) {
    // January and February count towards the year before, so that a leap day falls at the end of
    // the counted year and shifts no later month.
    y -= a <= 2;
    const std::int64_t devir = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yil = y - devir * 400;
    // With March as month 0, (153 * m + 2) / 5 is the number of days before month m: 31 for April,
    // 61 for May.
    const std::int64_t yil_gunu = (153 * (a + (a > 2 ? -3 : 9)) + 2) / 5 + g - 1;
    const std::int64_t devir_gunu = yil * 365 + yil / 4 - yil / 100 + yil_gunu;
    // 146097 is the days in 400 years, and 719468 moves day zero from 1 March of year 0 to
    // 1970-01-01. That date itself gives 4 * 146097 + 135080 - 719468 = 0.
    return devir * 146097 + devir_gunu - 719468;
}

std::int64_t gunun_yili(std::int64_t gun) {
    gun += 719468;
    const std::int64_t devir = (gun >= 0 ? gun : gun - 146096) / 146097;
    const std::int64_t devir_gunu = gun - devir * 146097;
    // Taking out the leap days passed so far lets a plain division by 365 give the year, 0 to 399.
    // The last term keeps the final day of the 400 years, 146096, in year 399 rather than 400.
    const std::int64_t yil =
        (devir_gunu - devir_gunu / 1460 + devir_gunu / 36524 - devir_gunu / 146096) / 365;
    const std::int64_t yil_gunu = devir_gunu - (365 * yil + yil / 4 - yil / 100);
    const std::int64_t ay_kodu = (5 * yil_gunu + 2) / 153;
    const int ay = static_cast<int>(ay_kodu < 10 ? ay_kodu + 3 : ay_kodu - 9);
    // The counted year starts in March, so a day in January or February belongs to the next
    // calendar year.
    return yil + devir * 400 + (ay <= 2);
}

// ISO weekday, Monday 1 to Sunday 7.
int haftanin_gunu(std::int64_t gun) { return static_cast<int>(((gun % 7) + 7 + 3) % 7) + 1; }

bool takvim_tarihi(int y, int a, int g) {
    return y >= 1 && a >= 1 && a <= 12 && g >= 1 && g <= ay_gunleri(y, a);
}

bool hafta_tarihi(int y, int hafta, int gun) {
    if (y < 1 || hafta < 1 || hafta > 53 || gun < 1 || gun > 7) return false;
    if (hafta == 53) {
        // Only a year that begins on a Thursday, or a leap year that begins on a
        // Wednesday, has a 53rd week.
        const int ilk = haftanin_gunu(gun_sayisi(y, 1, 1));
        if (!(ilk == 4 || (ilk == 3 && artik_yil(y)))) return false;
    }
    // ISO week 1 is the week that holds 4 January, so its Monday can lie in the year before: 4
    // January 2020 is a Saturday, and week 1 of 2020 starts on 30 December 2019.
    const std::int64_t dort_ocak = gun_sayisi(y, 1, 4);
    const std::int64_t ilk_pazartesi = dort_ocak - (haftanin_gunu(dort_ocak) - 1);
    // The day may fall outside the named year, so its real year is tested: 9999-W52-5 is 31
    // December 9999 and passes, while 9999-W52-6 lies in year 10000 and is refused.
    const std::int64_t yil = gunun_yili(ilk_pazartesi + (hafta - 1) * 7 + (gun - 1));
    return yil >= 1 && yil <= 9999;
}

bool kod_gecerli(const std::string& kod) {
    return !kod.empty() && std::ranges::all_of(kod, [](char c) {
        return (c >= 'a' && c <= 'z') || rakam(c) || c == '_';
    });
}

bool bosluk_iceriyor(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const KodNoktasi k = sonraki(s, i);
        // A stray byte 0x85 or 0xA0 has the same number as a white-space character, so only valid
        // sequences count.
        if (k.gecerli && bosluk_mu(k.deger)) return true;
        i += k.boy;
    }
    return false;
}

// "https://" + host holding an inner dot + optionally "/" and more, with no
// white space anywhere.
bool adres_mi(const Json& deger) {
    if (!deger.is_string()) return false;
    const std::string_view s = deger.get_ref<const std::string&>();
    constexpr std::string_view ON = "https://";
    if (!s.starts_with(ON)) return false;
    const std::string_view kalan = s.substr(ON.size());
    const std::size_t bolu = kalan.find('/');
    const std::string_view sunucu = kalan.substr(0, bolu);
    const std::string_view yol = bolu == std::string_view::npos ? "" : kalan.substr(bolu);
    // The length test must come before the substr below, where size() - 2 would wrap around for a
    // shorter host.
    if (sunucu.size() < 3 || bosluk_iceriyor(sunucu) || bosluk_iceriyor(yol)) return false;
    // The first and last characters are left out of the search, so "a.b" passes while ".ab" and
    // "ab." don't.
    return sunucu.substr(1, sunucu.size() - 2).find('.') != std::string_view::npos;
}

// Characters a literal writes as an escape: controls, separators and the
// invisible formatting characters.
bool gorunmez(char32_t c) {
    if (c < 0x20 || (c >= 0x7F && c <= 0xA0)) return true;
    if (c != U' ' && bosluk_mu(c)) return true;
    if (c == 0xAD || (c >= 0x600 && c <= 0x605) || c == 0x61C || c == 0x6DD || c == 0x70F ||
        c == 0x180E || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
        (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF || (c >= 0xFFF9 && c <= 0xFFFB) ||
        c == 0xE0001 || (c >= 0xE0020 && c <= 0xE007F))
        return true;
    if ((c >= 0xE000 && c <= 0xF8FF) || c >= 0xF0000) return true;  // private use
    // Matches the last two code points of a plane, such as U+FFFE and U+1FFFF, since the mask
    // looks at the low 16 bits only.
    return (c & 0xFFFE) == 0xFFFE;                                  // non-characters
}

void kacisli(std::string& cikti, char32_t c) {
    static constexpr char HEX[] = "0123456789abcdef";
    int basamak;
    if (c < 0x100) {
        cikti += "\\x", basamak = 2;
    } else if (c < 0x10000) {
        cikti += "\\u", basamak = 4;
    } else {
        cikti += "\\U", basamak = 8;
    }
    for (int i = basamak - 1; i >= 0; --i) cikti += HEX[(c >> (4 * i)) & 0xF];
}

void metin_literali(std::string& cikti, std::string_view s) {
    // Double quotes are used only when they save escaping: it's becomes "it's", but text holding
    // both kinds goes in single quotes with its single ones escaped.
    const bool cift =
        s.find('\'') != std::string_view::npos && s.find('"') == std::string_view::npos;
    const char tirnak = cift ? '"' : '\'';
    cikti += tirnak;
    for (std::size_t i = 0; i < s.size();) {
        const KodNoktasi k = sonraki(s, i);
        const char32_t c = k.deger;
        // Tested first, because an invalid byte's value could pass for a printable character; a
        // lone 0xE9 must come out as \xe9, not be copied raw.
        if (!k.gecerli) {
            kacisli(cikti, c);
        } else if (c == static_cast<char32_t>(tirnak) || c == U'\\') {
            cikti += '\\', cikti += static_cast<char>(c);
        } else if (c == U'\t') {
            cikti += "\\t";
        } else if (c == U'\n') {
            cikti += "\\n";
        } else if (c == U'\r') {
            cikti += "\\r";
        } else if (gorunmez(c)) {
            kacisli(cikti, c);
        } else {
            cikti += s.substr(i, k.boy);
        }
        i += k.boy;
    }
    cikti += tirnak;
}

// Deeper nesting is written as "..." so that no value can exhaust the stack.
constexpr int LITERAL_DERINLIGI = 32;

// Appends to cikti in the style of a Python literal. derinlik counts the lists and objects around
// `d`; literal starts it at 0, so a container inside 32 others is cut short while plain values at
// that depth are still written.
void literal_yaz(std::string& cikti, const Json& d, int derinlik) {
    switch (d.type()) {
        case Json::value_t::null:
            cikti += "None";
            return;
        case Json::value_t::boolean:
            cikti += d.get<bool>() ? "True" : "False";
            return;
        case Json::value_t::number_integer:
            cikti += std::to_string(d.get<std::int64_t>());
            return;
        // Kept apart from the signed case, as a value above the int64 maximum would come out
        // negative there.
        case Json::value_t::number_unsigned:
            cikti += std::to_string(d.get<std::uint64_t>());
            return;
        case Json::value_t::number_float: {
            const double x = d.get<double>();
            // NaN and infinity are handled before dump, which would write them as null.
            if (std::isnan(x)) {
                cikti += "nan";
            } else if (std::isinf(x)) {
                cikti += x < 0 ? "-inf" : "inf";
            } else {
                cikti += d.dump();  // shortest round trip, "35.0", "1e+16"
            }
            return;
        }
        case Json::value_t::string:
            metin_literali(cikti, d.get_ref<const std::string&>());
            return;
        case Json::value_t::array: {
            if (derinlik >= LITERAL_DERINLIGI) {
                cikti += "[...]";
                return;
            }
            cikti += '[';
            bool ilk = true;
            for (const Json& e : d) {
                if (!ilk) cikti += ", ";
                ilk = false;
                literal_yaz(cikti, e, derinlik + 1);
            }
            cikti += ']';
            return;
        }
        case Json::value_t::object: {
            if (derinlik >= LITERAL_DERINLIGI) {
                cikti += "{...}";
                return;
            }
            cikti += '{';
            bool ilk = true;
            for (const auto& [anahtar, e] : d.items()) {
                if (!ilk) cikti += ", ";
                ilk = false;
                metin_literali(cikti, anahtar);
                cikti += ": ";
                literal_yaz(cikti, e, derinlik + 1);
            }
            cikti += '}';
            return;
        }
        default:
            cikti += "...";
            return;
    }
}

}  // namespace

// Takes ISO 8601 calendar and week dates, with or without hyphens. The pattern settles only the
// shape and the offsets to read; the calendar check follows, so "2024-02-30" fits the first
// pattern and is still refused. A week without a day is tested by its Monday.
bool tarih_mi(const Json& deger) {
    if (!deger.is_string()) return false;
    const std::string_view s = deger.get_ref<const std::string&>();
    const auto oku = [&](std::size_t bas, std::size_t boy) { return sayi_oku(s, bas, boy); };
    if (kalipta(s, "9999-99-99")) return takvim_tarihi(oku(0, 4), oku(5, 2), oku(8, 2));
    if (kalipta(s, "99999999")) return takvim_tarihi(oku(0, 4), oku(4, 2), oku(6, 2));
    if (kalipta(s, "9999-W99-9")) return hafta_tarihi(oku(0, 4), oku(6, 2), oku(9, 1));
    if (kalipta(s, "9999W999")) return hafta_tarihi(oku(0, 4), oku(5, 2), oku(7, 1));
    if (kalipta(s, "9999-W99")) return hafta_tarihi(oku(0, 4), oku(6, 2), 1);
    if (kalipta(s, "9999W99")) return hafta_tarihi(oku(0, 4), oku(5, 2), 1);
    return false;
}

// JSON true and false don't count as numbers.
bool sayi_mi(const Json& deger) { return deger.is_number(); }

// Empty means absent, null, false, zero, "" or a container without elements. Text made of spaces
// is not empty here; bos_metin_mi is the test for that.
bool bos_mu(const Json* deger) {
    if (deger == nullptr) return true;
    switch (deger->type()) {
        case Json::value_t::null:
            return true;
        case Json::value_t::boolean:
            return !deger->get<bool>();
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return deger->get<double>() == 0.0;
        case Json::value_t::string:
            return deger->get_ref<const std::string&>().empty();
        case Json::value_t::array:
        case Json::value_t::object:
            return deger->empty();
        default:
            return false;
    }
}

// Counts the separators 0x1C to 0x1F as white space, but not the zero-width space U+200B, which
// gorunmez lists instead.
bool bosluk_mu(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x20) || c == 0x85 || c == 0xA0 ||
           c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
           c == 0x202F || c == 0x205F || c == 0x3000;
}

std::string kirp(std::string_view metin) {
    // These start values make text without any content end with bas > son, which gives an empty
    // result. For two spaces, "ab" and a space, bas becomes 2 and son 4. An invalid byte counts as
    // content and is kept.
    std::size_t bas = metin.size(), son = 0;
    for (std::size_t i = 0; i < metin.size();) {
        const KodNoktasi k = sonraki(metin, i);
        if (!(k.gecerli && bosluk_mu(k.deger))) {
            bas = std::min(bas, i);
            son = i + k.boy;
        }
        i += k.boy;
    }
    return bas < son ? std::string(metin.substr(bas, son - bas)) : std::string();
}

bool bos_metin_mi(std::string_view metin) { return kirp(metin).empty(); }

// Counts code points, not bytes: a two-byte letter adds 1, and so does an invalid byte.
std::size_t uzunluk(std::string_view metin) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < metin.size(); ++n) i += sonraki(metin, i).boy;
    return n;
}

std::string literal(const Json& deger) {
    std::string cikti;
    literal_yaz(cikti, deger, 0);
    return cikti;
}

}  // namespace olculer_ic

using namespace olculer_ic;

namespace {

template <std::size_t N>
bool biri(const Json* deger, const std::array<std::string_view, N>& kume) {
    return deger && deger->is_string() &&
           std::ranges::find(kume, deger->get_ref<const std::string&>()) != kume.end();
}

bool metin_dolu(const Json* deger) {
    return deger && !(deger->is_string() && bos_metin_mi(deger->get_ref<const std::string&>()));
}

bool pozitif_sayi(const Json* deger) {
    return deger && sayi_mi(*deger) && deger->get<double>() > 0;
}

bool tarih(const Json* deger) { return deger && tarih_mi(*deger); }

// An empty list passes, which kural_mesajlari relies on: it stands for a scan that found no
// restriction, while an absent list is an error.
bool not_listesi(const Json* notlar) {
    return notlar && notlar->is_array() && std::ranges::all_of(*notlar, [](const Json& e) {
               return e.is_string() && !bos_metin_mi(e.get_ref<const std::string&>());
           });
}

bool adres_listesi(const Json& adresler) {
    if (!adresler.is_array() || adresler.empty()) return false;
    if (!std::ranges::all_of(adresler, adres_mi)) return false;
    // Sorting a copy brings equal addresses side by side for adjacent_find. The comparison is
    // exact, so two addresses that differ by a final slash both stay.
    std::vector<std::string> sirali;
    for (const Json& a : adresler) sirali.push_back(a.get<std::string>());
    std::ranges::sort(sirali);
    return std::ranges::adjacent_find(sirali) == sirali.end();
}

// Rules 2 to 12, without the key prefix.
std::vector<std::string> kural_mesajlari(const Json& kayit) {
    // Gives nullptr for an absent key but a pointer to a JSON null for a key set to null; some
    // rules below treat the two differently. The pointer leads into kayit and is good only while
    // that lives unchanged.
    const auto al = [&](const char* ad) -> const Json* {
        const auto it = kayit.find(ad);
        return it == kayit.end() ? nullptr : &*it;
    };
    std::vector<std::string> m;

    const Json* tur = al("tur");
    if (!biri(tur, TURLER)) m.emplace_back("tur 'belge' ya da 'genel' olmali");
    for (const char* ad : {"genislik_mm", "yukseklik_mm"})
        if (!pozitif_sayi(al(ad))) m.push_back(std::string(ad) + " pozitif sayi olmali");

    // A general size has no source to prove, so it leaves here, and a rule field counts as present
    // even when null. A record with an invalid tur goes on and is checked like a document.
    if (tur && tur->is_string() && *tur == "genel") {
        for (std::string_view ad : KURAL_ALANLARI)
            if (kayit.contains(ad)) m.push_back("genel olcude " + std::string(ad) + " bulunamaz");
        return m;
    }

    const Json* url = al("kaynak_url");
    if (!(url && url->is_string() && url->get_ref<const std::string&>().starts_with("https://")))
        m.emplace_back("kaynak_url zorunlu (https)");
    if (!tarih(al("kontrol_tarihi"))) m.emplace_back("kontrol_tarihi zorunlu (YYYY-AA-GG)");
    if (!metin_dolu(al("kaynak_alinti"))) m.emplace_back("kaynak_alinti zorunlu");
    if (!tarih(al("kullanim_tarama")))
        m.emplace_back("kullanim_tarama zorunlu: kisit taramasinin tarihi");

    const Json* notlar = al("kullanim_notu");
    const Json* durum = al("kullanim_durumu");
    // The order matters: the first branch catches an absent list, so the later ones may
    // dereference notlar. Notes without a valid status are reported, and so is a status beside an
    // empty list.
    if (!not_listesi(notlar)) {
        m.emplace_back("kullanim_notu liste olmali (kisit bulunmadiysa bos liste)");
    } else if (!notlar->empty() && !biri(durum, KULLANIM_DURUMLARI)) {
        m.emplace_back("kullanim_notu doluysa kullanim_durumu 'uyari' ya da 'bilgi' olmali");
    } else if (notlar->empty() && durum && !durum->is_null()) {
        m.emplace_back("kullanim_notu bossa kullanim_durumu bos olmali");
    }

    if (const Json* adresler = al("kullanim_kaynak_url")) {
        if (!adres_listesi(*adresler)) {
            m.emplace_back(
                "kullanim_kaynak_url https adreslerinin listesi olmali (bos ve tekrarli adres "
                "olmaz)");
        } else if (bos_mu(notlar)) {
            m.emplace_back("kullanim_kaynak_url yalniz kullanim_notu doluyken verilir");
        }
    }

    // Only presence is compared, so a key set to null counts as given.
    if ((al("ek_kaynak_url") == nullptr) != (al("ek_kaynak_alinti") == nullptr))
        m.emplace_back("ek_kaynak_url ve ek_kaynak_alinti birlikte verilir");

    const Json* bas = al("bas_mm");
    // Absent and null both mean no head range. The fields that describe one may then still be
    // there, as long as bos_mu finds them empty.
    if (bas == nullptr || bas->is_null()) {
        for (const char* ad : {"bas_hukum", "bas_tanimi", "bas_kaynak_sozu"})
            if (!bos_mu(al(ad))) m.push_back("bas_mm yokken " + std::string(ad) + " verilemez");
    } else {
        // The array and size tests come first because the indexing after them depends on both.
        // [32, 36] passes; [36, 32], [0, 36] and [32, 32] don't.
        const bool aralik = bas->is_array() && bas->size() == 2 && sayi_mi((*bas)[0]) &&
                            sayi_mi((*bas)[1]) && 0 < (*bas)[0].get<double>() &&
                            (*bas)[0].get<double>() < (*bas)[1].get<double>();
        if (!aralik) {
            m.emplace_back("bas_mm [alt, ust] olmali, alt < ust");
        } else {
            const Json* yukseklik = al("yukseklik_mm");
            // A height that isn't a number was reported above, so it is passed over here. At 45 mm
            // high, a range up to 45 is already too large.
            if (yukseklik && sayi_mi(*yukseklik) &&
                (*bas)[1].get<double>() >= yukseklik->get<double>())
                m.emplace_back("bas_mm fotograf yuksekliginden kucuk olmali");
        }
        // Checked even when the range itself is wrong, so one run reports the faults of the whole
        // group.
        if (!biri(al("bas_hukum"), BAS_HUKUMLERI))
            m.emplace_back("bas_hukum 'kural' ya da 'bilgi' olmali");
        if (!biri(al("bas_tanimi"), BAS_TANIMLARI))
            m.emplace_back("bas_tanimi kaynagin olctugu seyi soylemeli");
        if (!metin_dolu(al("bas_kaynak_sozu")))
            m.emplace_back("bas_kaynak_sozu zorunlu: kaynagin kendi sozu");
    }
    return m;
}

// Field converters of olcu_yap.
std::string metin(const std::string& ad, const Json& d) {
    if (d.is_string()) return d.get<std::string>();
    // null, false, 0, [] and {} are read as no text, while 5 or true throws.
    if (bos_mu(&d)) return {};
    throw TurHatasi(ad + " metin olmali");
}

std::optional<std::string> secimli_metin(const std::string& ad, const Json& d) {
    // An empty string is still text and is kept as "", not turned into nullopt.
    if (!d.is_string() && bos_mu(&d)) return std::nullopt;
    return metin(ad, d);
}

double sayi(const std::string& ad, const Json& d) {
    if (!sayi_mi(d)) throw TurHatasi(ad + " sayi olmali");
    return d.get<double>();
}

std::vector<std::string> metin_listesi(const std::string& ad, const Json& d) {
    if (!d.is_array() && bos_mu(&d)) return {};
    if (!d.is_array() || !std::ranges::all_of(d, &Json::is_string))
        throw TurHatasi(ad + " metin listesi olmali");
    return d.get<std::vector<std::string>>();
}

// Only null stands for no range. The order of the two numbers isn't looked at here; that rule is
// in kural_mesajlari.
std::optional<std::pair<double, double>> aralik(const std::string& ad, const Json& d) {
    if (d.is_null()) return std::nullopt;
    if (!d.is_array() || d.size() != 2 || !sayi_mi(d[0]) || !sayi_mi(d[1]))
        throw TurHatasi(ad + " iki sayidan olusmali");
    return std::pair{d[0].get<double>(), d[1].get<double>()};
}

using Atayici = void (*)(Olcu&, const std::string&, const Json&);

// The eighteen fields in the record's order.
const std::pair<std::string_view, Atayici> ALANLAR[] = {
    {"kod",
     [](Olcu& o, const std::string& a, const Json& d) {
         // Doesn't go through metin, which would turn null or 0 into an empty string; a code has
         // to be real text.
         if (!d.is_string()) throw TurHatasi(a + " metin olmali");
         o.kod = d.get<std::string>();
     }},
    {"tur",
     [](Olcu& o, const std::string& a, const Json& d) {
         if (!d.is_string()) throw TurHatasi(a + " metin olmali");
         o.tur = d.get<std::string>();
     }},
    {"genislik_mm",
     [](Olcu& o, const std::string& a, const Json& d) { o.genislik_mm = sayi(a, d); }},
    {"yukseklik_mm",
     [](Olcu& o, const std::string& a, const Json& d) { o.yukseklik_mm = sayi(a, d); }},
    {"bas_mm", [](Olcu& o, const std::string& a, const Json& d) { o.bas_mm = aralik(a, d); }},
    {"bas_hukum",
     [](Olcu& o, const std::string& a, const Json& d) { o.bas_hukum = secimli_metin(a, d); }},
    {"bas_tanimi",
     [](Olcu& o, const std::string& a, const Json& d) { o.bas_tanimi = secimli_metin(a, d); }},
    {"bas_kaynak_sozu",
     [](Olcu& o, const std::string& a, const Json& d) { o.bas_kaynak_sozu = metin(a, d); }},
    {"kullanim_notu",
     [](Olcu& o, const std::string& a, const Json& d) { o.kullanim_notu = metin_listesi(a, d); }},
    {"kullanim_durumu",
     [](Olcu& o, const std::string& a, const Json& d) { o.kullanim_durumu = secimli_metin(a, d); }},
    {"kullanim_tarama",
     [](Olcu& o, const std::string& a, const Json& d) { o.kullanim_tarama = metin(a, d); }},
    {"kullanim_kaynak_url", [](Olcu& o, const std::string& a,
                               const Json& d) { o.kullanim_kaynak_url = metin_listesi(a, d); }},
    {"kaynak_url",
     [](Olcu& o, const std::string& a, const Json& d) { o.kaynak_url = metin(a, d); }},
    {"kontrol_tarihi",
     [](Olcu& o, const std::string& a, const Json& d) { o.kontrol_tarihi = metin(a, d); }},
    {"kaynak_alinti",
     [](Olcu& o, const std::string& a, const Json& d) { o.kaynak_alinti = metin(a, d); }},
    {"ek_kaynak_url",
     [](Olcu& o, const std::string& a, const Json& d) { o.ek_kaynak_url = metin(a, d); }},
    {"ek_kaynak_alinti",
     [](Olcu& o, const std::string& a, const Json& d) { o.ek_kaynak_alinti = metin(a, d); }},
    {"ad", [](Olcu& o, const std::string& a, const Json& d) { o.ad = metin(a, d); }},
};

}  // namespace

// Returns the broken rules of one record, an empty list when there are none, and throws only when
// the record isn't an object. The code is checked first and alone: it prefixes the other messages,
// so without a valid one the remaining rules aren't run.
std::vector<std::string> hatalar(const Json& kayit) {
    if (!kayit.is_object()) throw TurHatasi("olcu kaydi nesne olmali");
    const auto kod = kayit.find("kod");
    if (kod == kayit.end() || !kod->is_string() || !kod_gecerli(kod->get_ref<const std::string&>()))
        return {"kod gecersiz: " + (kod == kayit.end() ? std::string("None") : literal(*kod))};
    std::vector<std::string> mesajlar = kural_mesajlari(kayit);
    for (std::string& m : mesajlar) m = kod->get_ref<const std::string&>() + ": " + m;
    return mesajlar;
}

// Converts without applying the rules of hatalar, so a caller that needs those must run them
// first, as yukle does. Unknown and missing fields throw before anything is converted, and an
// optional field left out keeps the default of Olcu.
Olcu olcu_yap(const Json& nesne) {
    if (!nesne.is_object()) throw TurHatasi("olcu kaydi nesne olmali");
    for (const auto& [ad, _] : nesne.items())
        if (std::ranges::none_of(ALANLAR, [&](const auto& alan) { return alan.first == ad; }))
            throw TurHatasi("bilinmeyen alan: " + ad);
    for (const char* ad : {"kod", "tur", "genislik_mm", "yukseklik_mm"})
        if (!nesne.contains(ad)) throw TurHatasi(std::string("eksik alan: ") + ad);
    Olcu olcu;
    // Goes by the table, not by the record, so which conversion error comes first doesn't depend
    // on the order of keys in the file.
    for (const auto& [ad, atayici] : ALANLAR) {
        const auto it = nesne.find(std::string(ad));
        if (it != nesne.end()) atayici(olcu, std::string(ad), *it);
    }
    return olcu;
}

std::vector<Olcu> yukle(const std::filesystem::path& dosya) {
    const Json kok = json_dosyasi_oku(dosya);
    if (!kok.is_array()) throw TurHatasi("olcu dosyasi bir dizi olmali");
    // A separate pass, so that an entry of the wrong type is reported as TurHatasi before any rule
    // messages are gathered.
    for (const Json& kayit : kok)
        if (!kayit.is_object()) throw TurHatasi("olcu kaydi nesne olmali");

    std::vector<std::string> mesajlar;
    std::map<std::string, int> kod_sayisi;  // ordered by code point, as the messages are
    for (const Json& kayit : kok) {
        std::ranges::move(hatalar(kayit), std::back_inserter(mesajlar));
        const auto kod = kayit.find("kod");
        // Codes that break the code rule are counted too, so a repeated bad code gets both
        // messages.
        if (kod != kayit.end() && kod->is_string()) ++kod_sayisi[kod->get<std::string>()];
    }
    // One message per repeated code, however often it occurs, placed after those of the records.
    for (const auto& [kod, sayi] : kod_sayisi)
        if (sayi > 1) mesajlar.push_back(kod + ": kod tekrar ediyor");
    if (!mesajlar.empty()) {
        std::string birlesik = mesajlar.front();
        for (std::size_t i = 1; i < mesajlar.size(); ++i) birlesik += "; " + mesajlar[i];
        throw GecersizDeger(birlesik);
    }

    std::vector<Olcu> olculer;
    olculer.reserve(kok.size());
    // Reached only when no rule was broken, yet olcu_yap can still throw TurHatasi, for instance
    // on an unknown field, and then no list is returned. An empty array gives an empty list.
    for (const Json& kayit : kok) olculer.push_back(olcu_yap(kayit));
    return olculer;
}

}  // namespace vesikon
