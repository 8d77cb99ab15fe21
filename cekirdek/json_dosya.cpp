#include "cekirdek/json_dosya.h"

#include <cstddef>

#include "cekirdek/dosya_oku.h"
#include "cekirdek/hatalar.h"

namespace vesikon {

bool utf8_gecerli(std::string_view bayt) {
    const auto* p = reinterpret_cast<const unsigned char*>(bayt.data());
    const size_t n = bayt.size();
    size_t i = 0;
    while (i < n) {
        const unsigned c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t uzunluk;
        unsigned alt = 0x80, ust = 0xBF;  // bounds of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            uzunluk = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            uzunluk = 3;
            if (c == 0xE0) alt = 0xA0;
            if (c == 0xED) ust = 0x9F;  // surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            uzunluk = 4;
            if (c == 0xF0) alt = 0x90;
            if (c == 0xF4) ust = 0x8F;
        } else {
            return false;
        }
        if (n - i < uzunluk) return false;
        if (p[i + 1] < alt || p[i + 1] > ust) return false;
        for (size_t k = 2; k < uzunluk; ++k)
            if (p[i + k] < 0x80 || p[i + k] > 0xBF) return false;
        i += uzunluk;
    }
    return true;
}

Json json_coz(std::string_view bayt) {
    if (!utf8_gecerli(bayt)) throw KodCozmeHatasi("utf-8 degil");
    if (bayt.starts_with("\xEF\xBB\xBF")) throw JsonSozdizimiHatasi("bayt sirasi isareti");
    // The parser itself keeps its nesting on the heap; it is stopped at the
    // first list or object beyond the limit, before anything deep is built.
    const auto sinirla = [](int derinlik, Json::parse_event_t olay, Json&) {
        if ((olay == Json::parse_event_t::array_start ||
             olay == Json::parse_event_t::object_start) &&
            derinlik >= JSON_DERINLIGI)
            throw JsonSozdizimiHatasi("json cok derin");
        return true;
    };
    try {
        return Json::parse(bayt.begin(), bayt.end(), sinirla);
    } catch (const Json::exception&) {  // syntax errors and numbers beyond a double
        throw JsonSozdizimiHatasi("json gecersiz");
    }
}

Json json_dosyasi_oku(const std::filesystem::path& yol) {
    return json_coz(dosya_oku(yol, JSON_DOSYASI_SINIRI_BAYT));
}

}  // namespace vesikon
