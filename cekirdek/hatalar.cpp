/*
 * Gives the type name of a caught exception: one derived from Hata answers with tur_adi, another
 * gets its demangled C++ name, or the raw one if demangling fails.
 */
#include "cekirdek/hatalar.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace vesikon {

std::string hata_tur_adi(const std::exception& hata) {
    if (const auto* bizim = dynamic_cast<const Hata*>(&hata)) return std::string(bizim->tur_adi());
    const char* ham = typeid(hata).name();
    int durum = 0;
    std::unique_ptr<char, void (*)(void*)> cozulmus(
        abi::__cxa_demangle(ham, nullptr, nullptr, &durum), std::free);
    return durum == 0 && cozulmus ? std::string(cozulmus.get()) : std::string(ham);
}

}  // namespace vesikon
