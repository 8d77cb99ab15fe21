// The program's one log: a rotating UTF-8 file written through child loggers
// of the program logger "vesikon". Never log a path, a file name or an error
// message: errors go in only as iz_ozeti (kind name and frames).
#pragma once

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace vesikon::gunluk {

enum class Seviye { Debug, Info, Warning, Error, Critical };

namespace ic {
std::string bicimle(const char* bicim, ...) __attribute__((format(printf, 1, 2)));
}  // namespace ic

// One logger: "vesikon" or a child "vesikon.<module>".
class Kaydedici {
public:
    explicit Kaydedici(std::string ad) : _ad(std::move(ad)) {}
    const std::string& ad() const { return _ad; }

    void yaz(Seviye seviye, std::string_view mesaj) const;

    // printf-style: "%s" takes const char* or std::string, "%d" an int.
    template <class... A>
    void debug(const char* bicim, const A&... a) const { _yaz(Seviye::Debug, bicim, a...); }
    template <class... A>
    void info(const char* bicim, const A&... a) const { _yaz(Seviye::Info, bicim, a...); }
    template <class... A>
    void warning(const char* bicim, const A&... a) const { _yaz(Seviye::Warning, bicim, a...); }
    template <class... A>
    void error(const char* bicim, const A&... a) const { _yaz(Seviye::Error, bicim, a...); }
    template <class... A>
    void critical(const char* bicim, const A&... a) const { _yaz(Seviye::Critical, bicim, a...); }

private:
    template <class T>
    static auto _c(const T& deger) {
        if constexpr (std::is_same_v<T, std::string>)
            return deger.c_str();
        else
            return deger;
    }
    template <class... A>
    void _yaz(Seviye seviye, const char* bicim, const A&... a) const {
        if constexpr (sizeof...(A) == 0)
            yaz(seviye, bicim);
        else
            yaz(seviye, ic::bicimle(bicim, _c(a)...));
    }

    std::string _ad;
};

// The program logger "vesikon".
const Kaydedici& program();
// The child logger "vesikon." + modul, e.g. kaydedici("sistem.algilama").
Kaydedici kaydedici(std::string_view modul);

// Sets the log up once (folder, rotating file, crash file, handlers of
// uncaught errors) and gives the program logger. Raises DosyaHatasi when the
// folder or a file cannot be made.
const Kaydedici& kur();

// "<kind> [<file>:<line> <function> < ...]": what may be logged of an error.
std::string iz_ozeti(const std::exception& hata);
// The summary of the exception being handled (inside a catch block).
std::string iz_ozeti(std::exception_ptr hata);

// Writes "cikis sebep=<sebep>" at info level on the program logger.
void cikis(std::string_view sebep);

}  // namespace vesikon::gunluk
