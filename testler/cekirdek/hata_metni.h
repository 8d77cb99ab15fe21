// The message of the invalid-value error a call raises, for tables of bad
// input and the exact text each must give.
#pragma once

#include <exception>
#include <functional>
#include <string>

#include "cekirdek/hatalar.h"

namespace vesikon::deneme {

// "hata yok" when `f` raises nothing, "baska hata: ..." when it raises
// something other than an invalid value.
inline std::string hata_metni(const std::function<void()>& f) {
    try {
        f();
    } catch (const GecersizDeger& h) {
        return h.what();
    } catch (const std::exception& h) {
        return std::string("baska hata: ") + h.what();
    }
    return "hata yok";
}

}  // namespace vesikon::deneme
