#include "kabuk/yollar.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "cekirdek/hatalar.h"

namespace vesikon::yollar {

namespace {

constexpr auto UYGULAMA_ADI = "Vesikon";

const char* ev_klasoru() {
    if (const char* ev = std::getenv("HOME"); ev && *ev) return ev;
    const passwd* kayit = getpwuid(getuid());
    return kayit ? kayit->pw_dir : nullptr;
}

}  // namespace

namespace ic {
std::filesystem::path veri_dizini_hesapla(const char* yerel, const char* xdg, const char* ev) {
    namespace fs = std::filesystem;
    const bool ev_var = ev && *ev;
    fs::path veri;
    if (yerel && *yerel) {
        veri = fs::path(yerel) / UYGULAMA_ADI;
    } else {
        // Relative values are ignored, as the XDG rules say.
        if (xdg && *xdg && fs::path(xdg).is_absolute())
            veri = fs::path(xdg) / UYGULAMA_ADI;
        else if (ev_var)
            veri = fs::path(ev) / ".local" / "share" / UYGULAMA_ADI;
        else
            throw DosyaHatasi("ev klasoru yok");
        // Until the new folder exists, the one earlier versions made keeps the
        // user's settings, sizes and log.
        std::error_code hata;
        if (ev_var && !fs::exists(fs::symlink_status(veri, hata))) {
            const auto eski = fs::path(ev) / "AppData" / "Local" / UYGULAMA_ADI;
            // A link that leads nowhere is no folder.
            if (fs::exists(fs::status(eski, hata))) veri = eski;
        }
    }
    // Absolute, so that the channel name and every later join do not depend on
    // the working folder.
    return fs::absolute(veri).lexically_normal();
}
}  // namespace ic

const std::filesystem::path& veri_dizini() {
    static const std::filesystem::path yol = [] {
        const char* yerel = std::getenv("LOCALAPPDATA");
        if (yerel && *yerel) return ic::veri_dizini_hesapla(yerel, nullptr, nullptr);
        // The home folder is consulted only without LOCALAPPDATA.
        return ic::veri_dizini_hesapla(nullptr, std::getenv("XDG_DATA_HOME"), ev_klasoru());
    }();
    return yol;
}

const std::filesystem::path& gunluk_dizini() {
    static const std::filesystem::path yol = veri_dizini() / "log";
    return yol;
}

const std::filesystem::path& cokme_dosyasi() {
    static const std::filesystem::path yol = veri_dizini() / "cokme.log";
    return yol;
}

const std::filesystem::path& ayarlar_dosyasi() {
    static const std::filesystem::path yol = veri_dizini() / "ayarlar.json";
    return yol;
}

}  // namespace vesikon::yollar
