#include "sistem/bellek.h"

#include <malloc.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace vesikon {

namespace {

namespace fs = std::filesystem;
using Bayt = std::uint64_t;

constexpr Bayt SINIRSIZ = std::numeric_limits<Bayt>::max();

std::optional<Bayt> sayi(const std::string& metin) {
    if (metin.empty() || metin.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    try {
        return std::stoull(metin);
    } catch (const std::out_of_range&) {
        return SINIRSIZ;
    }
}

std::vector<std::string> satirlar(const fs::path& yol) {
    std::ifstream dosya(yol);
    std::vector<std::string> sonuc;
    for (std::string satir; std::getline(dosya, satir);) sonuc.push_back(std::move(satir));
    return sonuc;
}

std::vector<std::string> sozcukler(const std::string& satir) {
    std::istringstream akis(satir);
    std::vector<std::string> sonuc;
    for (std::string s; akis >> s;) sonuc.push_back(std::move(s));
    return sonuc;
}

// The number beside `ad` in a file of "name value [unit]" lines, such as
// meminfo, status and memory.stat.
std::optional<Bayt> alan(const fs::path& yol, std::string_view ad, Bayt carpan = 1) {
    for (const auto& satir : satirlar(yol)) {
        const auto s = sozcukler(satir);
        if (s.size() >= 2 && s[0] == ad) {
            const auto n = sayi(s[1]);
            if (!n) return std::nullopt;
            return *n > SINIRSIZ / carpan ? SINIRSIZ : *n * carpan;
        }
    }
    return std::nullopt;
}

std::optional<Bayt> tek_sayi(const fs::path& yol) {
    const auto s = satirlar(yol);
    return s.empty() ? std::nullopt : sayi(s[0]);
}

Bayt fark(Bayt a, Bayt b) { return a > b ? a - b : 0; }

// A path of mountinfo, where blanks and the like stand as octal escapes.
std::string cozulmus(const std::string& s) {
    const auto sekizli = [&](std::size_t i) { return s[i] >= '0' && s[i] <= '7'; };
    std::string sonuc;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 3 < s.size() && sekizli(i + 1) && sekizli(i + 2) &&
            sekizli(i + 3)) {
            sonuc +=
                static_cast<char>((s[i + 1] - '0') * 64 + (s[i + 2] - '0') * 8 + (s[i + 3] - '0'));
            i += 3;
        } else {
            sonuc += s[i];
        }
    }
    return sonuc;
}

bool listede(const std::string& liste, std::string_view oge) {
    std::istringstream akis(liste);
    for (std::string s; std::getline(akis, s, ',');)
        if (s == oge) return true;
    return false;
}

// One memory cgroup hierarchy: v2, or v1's memory controller.
struct Hiyerarsi {
    bool v2;
    const char* sinir;
    const char* kullanim;
    const char* etkin_onbellek;
    const char* pasif_onbellek;
};

constexpr Hiyerarsi V2{true, "memory.max", "memory.current", "active_file", "inactive_file"};
constexpr Hiyerarsi V1{false, "memory.limit_in_bytes", "memory.usage_in_bytes", "total_active_file",
                       "total_inactive_file"};

// The folder of the process's own cgroup and the mount point it lies under,
// both under `kok`.
std::optional<std::pair<fs::path, fs::path>> cgroup_klasoru(const fs::path& kok,
                                                            const Hiyerarsi& h) {
    std::optional<fs::path> yol;
    for (const auto& satir : satirlar(kok / "proc/self/cgroup")) {
        const auto a = satir.find(':');
        const auto b = a == std::string::npos ? a : satir.find(':', a + 1);
        if (b == std::string::npos) continue;
        const std::string kimlik = satir.substr(0, a);
        const std::string denetciler = satir.substr(a + 1, b - a - 1);
        if (h.v2 ? kimlik == "0" && denetciler.empty() : listede(denetciler, "memory")) {
            yol = satir.substr(b + 1);
            break;
        }
    }
    if (!yol) return std::nullopt;
    for (const auto& satir : satirlar(kok / "proc/self/mountinfo")) {
        const auto s = sozcukler(satir);
        const auto ayrac = std::find(s.begin(), s.end(), "-");
        if (s.size() < 5 || s.end() - ayrac < 4) continue;
        const std::string& tur = ayrac[1];
        if (h.v2 ? tur != "cgroup2" : tur != "cgroup" || !listede(ayrac[3], "memory")) continue;
        // The mount may show only part of the hierarchy: the process's path
        // is taken from the mount's own root.
        const fs::path yer = (kok / fs::path(cozulmus(s[4])).relative_path()).lexically_normal();
        const fs::path goreli = yol->lexically_relative(cozulmus(s[3]));
        if (goreli.empty() || goreli == "." || *goreli.begin() == "..") return std::pair{yer, yer};
        return std::pair{(yer / goreli).lexically_normal(), yer};
    }
    return std::nullopt;
}

// What the process's cgroup and those above it up to the mount still allow.
Bayt cgroup_kalani(const fs::path& kok, const Hiyerarsi& h) {
    const auto klasor = cgroup_klasoru(kok, h);
    if (!klasor) return SINIRSIZ;
    const auto& [ic, yer] = *klasor;
    Bayt en_az = SINIRSIZ;
    for (fs::path k = ic;; k = k.parent_path()) {
        if (const auto sinir = tek_sayi(k / h.sinir)) {
            // Clean file cache is given back before the limit is reached.
            const Bayt kullanim = tek_sayi(k / h.kullanim).value_or(0);
            const Bayt onbellek = alan(k / "memory.stat", h.etkin_onbellek).value_or(0) +
                                  alan(k / "memory.stat", h.pasif_onbellek).value_or(0);
            en_az = std::min(en_az, fark(*sinir, fark(kullanim, onbellek)));
        }
        if (k == yer || k.parent_path() == k) break;
    }
    return en_az;
}

// What the address-space limit leaves beside what the process has mapped.
Bayt adres_kalani(const fs::path& kok) {
    for (const auto& satir : satirlar(kok / "proc/self/limits")) {
        if (!satir.starts_with("Max address space")) continue;
        const auto s = sozcukler(satir.substr(17));
        const auto sinir = s.empty() ? std::nullopt : sayi(s[0]);
        if (!sinir) return SINIRSIZ;  // "unlimited"
        return fark(*sinir, alan(kok / "proc/self/status", "VmSize:", 1024).value_or(0));
    }
    return SINIRSIZ;
}

}  // namespace

std::uint64_t kullanilabilir_bellek(const std::filesystem::path& kok) {
    const Bayt sistem = alan(kok / "proc/meminfo", "MemAvailable:", 1024).value_or(SINIRSIZ);
    return std::min({sistem, cgroup_kalani(kok, V2), cgroup_kalani(kok, V1), adres_kalani(kok)});
}

void bellegi_geri_ver() noexcept {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

}  // namespace vesikon
