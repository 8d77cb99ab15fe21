// The program's one log: a rotating UTF-8 file written through child loggers
// of the program logger "vesikon". Never log a path or file name of the
// user's, or an error message: errors go in only as iz_ozeti (kind name and
// frames).
#pragma once

#include <concepts>
#include <cstdio>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace vesikon::gunluk {

enum class Seviye { Debug, Info, Warning, Error, Critical };

// The log file in the log folder; its rotated copies add ".1" (newest) to
// ".3"; the file that adds KILIT_EKI lets one process at a time rotate.
inline constexpr std::string_view DOSYA_ADI = "vesikon.log";
inline constexpr int YEDEK_SAYISI = 3;
inline constexpr std::string_view KILIT_EKI = ".kilit";

namespace ic {
std::string bicimle(const char* bicim, ...) __attribute__((format(printf, 1, 2)));
}  // namespace ic

// One logger: "vesikon" or a child "vesikon.<module>". Lines are written
// whole and flushed at once; before kur() they go nowhere.
class Kaydedici {
public:
    explicit Kaydedici(std::string ad) : _ad(std::move(ad)) {}
    const std::string& ad() const { return _ad; }

    void yaz(Seviye seviye, std::string_view mesaj) const;

    // printf-style: "%s" takes const char*, std::string, std::string_view or
    // QString; "%d" an int.
    template <class... A>
    void debug(const char* bicim, const A&... a) const {
        _yaz(Seviye::Debug, bicim, a...);
    }
    template <class... A>
    void info(const char* bicim, const A&... a) const {
        _yaz(Seviye::Info, bicim, a...);
    }
    template <class... A>
    void warning(const char* bicim, const A&... a) const {
        _yaz(Seviye::Warning, bicim, a...);
    }
    template <class... A>
    void error(const char* bicim, const A&... a) const {
        _yaz(Seviye::Error, bicim, a...);
    }
    template <class... A>
    void critical(const char* bicim, const A&... a) const {
        _yaz(Seviye::Critical, bicim, a...);
    }

private:
    // Texts without a terminating zero of their own become std::string first.
    template <class T>
    static decltype(auto) _tut(const T& deger) {
        if constexpr (std::is_same_v<T, std::string_view>)
            return std::string(deger);
        else if constexpr (requires { deger.toStdString(); })
            return deger.toStdString();
        else
            return (deger);
    }
    template <class T>
    static auto _c(const T& deger) {
        if constexpr (std::is_same_v<T, std::string>)
            return deger.c_str();
        else
            return deger;
    }
    template <class... A>
    void _yaz(Seviye seviye, const char* bicim, const A&... a) const {
        if constexpr (sizeof...(A) == 0) {
            yaz(seviye, bicim);
        } else {
            const std::tuple<decltype(_tut(a))...> tutulan(_tut(a)...);
            std::apply([&](const auto&... t) { yaz(seviye, ic::bicimle(bicim, _c(t)...)); },
                       tutulan);
        }
    }

    std::string _ad;
};

// The program logger "vesikon".
const Kaydedici& program();
// The child logger "vesikon." + modul, e.g. kaydedici("sistem.algilama").
Kaydedici kaydedici(std::string_view modul);

// Sets the log up once (folder, rotating file, crash file, the native crash
// handler, the handler of uncaught errors) and gives the program logger. A
// second call changes nothing. Raises veri_klasoru::KlasorReddedildi, before
// anything is written, when the data folder or the log folder cannot be made
// or is not the user's alone, and veri_klasoru::DosyaReddedildi when the log
// or crash file is refused or cannot be opened; nothing is set up then. A
// file is opened through a link only when the user's own leads to it
// (veri_klasoru::ac).
const Kaydedici& kur();

// "<kind> [<file>:<line> <function> < ...]": what may be logged of an error.
// The kind's plain name (no namespace); the frames innermost first; "[]" for
// an error that carries no place; then " dosya=<path>" for a file of the
// program's own that is missing (ProgramDosyasiYok).
std::string iz_ozeti(const std::exception& hata);
// The same for any exception, std::exception or not.
std::string iz_ozeti(std::exception_ptr hata);

// Writes "cikis sebep=<sebep>" at info level on the program logger. Reasons:
// pencere_menusu, oturum_kapanisi, tek_ornek, oz_denetim.
void cikis(std::string_view sebep);

// Logs "yakalanmamis istisna: %s" at critical level: an error that escaped a
// slot, an event handler or the start-up. Never raises.
void yakalanmamis(std::exception_ptr hata) noexcept;
// Logs "yakalanmamis istisna (is parcacigi): %s" at critical level: an error
// that escaped the body of a thread. Never raises.
void is_parcacigi_istisnasi(std::exception_ptr hata) noexcept;

// A slot body that lets no exception reach Qt: what escapes is logged by
// yakalanmamis and the program goes on.
//   connect(dugme, &QPushButton::clicked, this, gunluk::korumali([this] { ... }));
template <class F>
auto korumali(F govde) {
    // Constrained, so that Qt can count the arguments the body takes.
    return [govde = std::move(govde)]<class... A>(A &&
                                                  ... a) requires std::invocable<const F&, A&&...> {
        try {
            std::invoke(govde, std::forward<A>(a)...);
        } catch (...) {
            yakalanmamis(std::current_exception());
        }
    };
}

// A thread body whose escaping error is logged by is_parcacigi_istisnasi; the
// thread ends and the process goes on.
//   std::thread(gunluk::is_parcacigi([] { ... }));
template <class F>
auto is_parcacigi(F govde) {
    return [govde = std::move(govde)]<class... A>(A &&
                                                  ... a) requires std::invocable<const F&, A&&...> {
        try {
            std::invoke(govde, std::forward<A>(a)...);
        } catch (...) {
            is_parcacigi_istisnasi(std::current_exception());
        }
    };
}

}  // namespace vesikon::gunluk
