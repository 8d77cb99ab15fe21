// Minimal stand-in until the log file is in place: lines before set-up go
// nowhere.
#include "kabuk/gunluk.h"

#include <cstdarg>

#include "cekirdek/hatalar.h"

namespace vesikon::gunluk {

namespace ic {
std::string bicimle(const char* bicim, ...) {
    va_list a1, a2;
    va_start(a1, bicim);
    va_copy(a2, a1);
    const int n = std::vsnprintf(nullptr, 0, bicim, a1);
    va_end(a1);
    std::string s(n > 0 ? n : 0, '\0');
    if (n > 0) std::vsnprintf(s.data(), n + 1, bicim, a2);
    va_end(a2);
    return s;
}
}  // namespace ic

void Kaydedici::yaz(Seviye, std::string_view) const {}

const Kaydedici& program() {
    static const Kaydedici k("vesikon");
    return k;
}

Kaydedici kaydedici(std::string_view modul) { return Kaydedici("vesikon." + std::string(modul)); }

const Kaydedici& kur() { return program(); }

std::string iz_ozeti(const std::exception& hata) { return hata_tur_adi(hata) + " []"; }

std::string iz_ozeti(std::exception_ptr hata) {
    try {
        std::rethrow_exception(hata);
    } catch (const std::exception& e) {
        return iz_ozeti(e);
    } catch (...) {
        return "bilinmeyen []";
    }
}

void cikis(std::string_view sebep) { program().info("cikis sebep=%s", std::string(sebep)); }

}  // namespace vesikon::gunluk
