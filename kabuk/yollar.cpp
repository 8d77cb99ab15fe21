#include "kabuk/yollar.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "cekirdek/hatalar.h"

namespace vesikon::yollar {

namespace ic {
std::filesystem::path veri_dizini_hesapla(const char* yerel, const char* ev) {
    std::filesystem::path taban;
    if (yerel && *yerel) {
        taban = yerel;
    } else {
        if (!ev || !*ev) throw DosyaHatasi("ev klasoru yok");
        taban = std::filesystem::path(ev) / "AppData" / "Local";
    }
    // Absolute, so that the channel name and every later join do not depend on
    // the working folder.
    return std::filesystem::absolute(taban / "Vesikon").lexically_normal();
}
}  // namespace ic

namespace {
const char* ev_klasoru() {
    if (const char* ev = std::getenv("HOME"); ev && *ev) return ev;
    const passwd* kayit = getpwuid(getuid());
    return kayit ? kayit->pw_dir : nullptr;
}
}  // namespace

const std::filesystem::path& veri_dizini() {
    static const std::filesystem::path yol = [] {
        const char* yerel = std::getenv("LOCALAPPDATA");
        // The home folder is consulted only without LOCALAPPDATA.
        return ic::veri_dizini_hesapla(yerel, yerel && *yerel ? nullptr : ev_klasoru());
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
