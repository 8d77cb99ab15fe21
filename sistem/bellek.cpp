#include "sistem/bellek.h"

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "cekirdek/dosya_oku.h"
#include "sistem/doymali.h"

namespace vesikon {

namespace {

namespace fs = std::filesystem;
using Bayt = std::uint64_t;

constexpr Bayt SINIRSIZ = std::numeric_limits<Bayt>::max();
constexpr Bayt MB = Bayt{1} << 20;

std::optional<Bayt> sayi(std::string_view metin) {
    if (metin.empty() || metin.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    Bayt n = 0;
    for (const char c : metin) {
        const Bayt rakam = static_cast<Bayt>(c - '0');
        if (n > (SINIRSIZ - rakam) / 10) return SINIRSIZ;
        n = n * 10 + rakam;
    }
    return n;
}

// A whole file of /proc or /sys, read to its end: they come a page per read.
// Empty when it cannot be read.
std::string metin(const fs::path& yol) {
    const int fd = ::open(yol.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    auto sonuc = sonuna_kadar_oku(fd);
    ::close(fd);
    return sonuc ? std::move(*sonuc) : std::string();
}

std::vector<std::string_view> satirlar(std::string_view v) {
    std::vector<std::string_view> sonuc;
    while (!v.empty()) {
        const auto son = v.find('\n');
        sonuc.push_back(v.substr(0, son));
        if (son == std::string_view::npos) break;
        v.remove_prefix(son + 1);
    }
    return sonuc;
}

std::vector<std::string> sozcukler(std::string_view satir) {
    std::istringstream akis{std::string(satir)};
    std::vector<std::string> sonuc;
    for (std::string s; akis >> s;) sonuc.push_back(std::move(s));
    return sonuc;
}

// The number beside `ad` in "name value [unit]" lines, such as those of
// meminfo, status and memory.stat.
std::optional<Bayt> alan(std::string_view v, std::string_view ad, Bayt carpan = 1) {
    for (const auto satir : satirlar(v)) {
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
    const std::string v = metin(yol);
    const auto s = satirlar(v);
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

bool listede(std::string_view liste, std::string_view oge) {
    while (true) {
        const auto virgul = liste.find(',');
        if (liste.substr(0, virgul) == oge) return true;
        if (virgul == std::string_view::npos) return false;
        liste.remove_prefix(virgul + 1);
    }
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
    const std::string cgroup = metin(kok / "proc/self/cgroup");
    for (const auto satir : satirlar(cgroup)) {
        const auto a = satir.find(':');
        const auto b = a == std::string::npos ? a : satir.find(':', a + 1);
        if (b == std::string::npos) continue;
        const auto kimlik = satir.substr(0, a);
        const auto denetciler = satir.substr(a + 1, b - a - 1);
        if (h.v2 ? kimlik == "0" && denetciler.empty() : listede(denetciler, "memory")) {
            yol = satir.substr(b + 1);
            break;
        }
    }
    if (!yol) return std::nullopt;
    const std::string baglamalar = metin(kok / "proc/self/mountinfo");
    for (const auto satir : satirlar(baglamalar)) {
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

// A cgroup of the process or above it, up to the mount, that can hold a
// limit.
struct Seviye {
    fs::path klasor;
    const Hiyerarsi* h;
};

// Where this process's memory limits stand. A process stays in its cgroup,
// so this is looked up once; the figures in these files are read afresh.
struct Duzen {
    std::vector<Seviye> seviyeler;
};

Duzen duzen_bul(const fs::path& kok) {
    Duzen d;
    for (const Hiyerarsi* h : {&V2, &V1}) {
        const auto klasor = cgroup_klasoru(kok, *h);
        if (!klasor) continue;
        const auto& [ic, yer] = *klasor;
        for (fs::path k = ic;; k = k.parent_path()) {
            std::error_code hata;
            if (fs::exists(k / h->sinir, hata)) d.seviyeler.push_back({k, h});
            if (k == yer || k.parent_path() == k) break;
        }
    }
    return d;
}

const Duzen& duzen(const fs::path& kok) {
    static std::mutex kilit;
    static std::map<fs::path, Duzen> bulunan;
    const std::lock_guard tut(kilit);
    auto yer = bulunan.find(kok);
    if (yer == bulunan.end()) yer = bulunan.emplace(kok, duzen_bul(kok)).first;
    return yer->second;
}

// What a cgroup still allows.
Bayt cgroup_kalani(const Seviye& s) {
    // v2 writes no limit as "max", v1 as the largest count of pages below
    // 2^63; what it holds is then not read.
    const auto sinir = tek_sayi(s.klasor / s.h->sinir);
    if (!sinir || *sinir >= Bayt{1} << 62) return SINIRSIZ;
    // Clean file cache is given back before the limit is reached.
    const Bayt kullanim = tek_sayi(s.klasor / s.h->kullanim).value_or(0);
    const std::string istatistik = metin(s.klasor / "memory.stat");
    const Bayt onbellek = doymali_topla(alan(istatistik, s.h->etkin_onbellek).value_or(0),
                                        alan(istatistik, s.h->pasif_onbellek).value_or(0));
    return fark(*sinir, fark(kullanim, onbellek));
}

// What the address-space limit leaves beside what the process has mapped
// and the room the program itself takes.
Bayt adres_kalani(const fs::path& kok) {
    const std::string sinirlar = metin(kok / "proc/self/limits");
    for (const auto satir : satirlar(sinirlar)) {
        if (!satir.starts_with("Max address space")) continue;
        const auto s = sozcukler(satir.substr(17));
        const auto sinir = s.empty() ? std::nullopt : sayi(s[0]);
        if (!sinir) return SINIRSIZ;  // "unlimited"
        const std::string durum = metin(kok / "proc/self/status");
        return fark(*sinir,
                    doymali_topla(alan(durum, "VmSize:", 1024).value_or(0), program_payi()));
    }
    return SINIRSIZ;
}

}  // namespace

std::uint64_t kullanilabilir_bellek(const std::filesystem::path& kok) {
    const std::string meminfo = metin(kok / "proc/meminfo");
    Bayt en_az = SINIRSIZ;
    if (const auto kullanilabilir = alan(meminfo, "MemAvailable:", 1024))
        en_az = doymali_topla(*kullanilabilir, alan(meminfo, "SwapFree:", 1024).value_or(0));
    for (const Seviye& s : duzen(kok).seviyeler) en_az = std::min(en_az, cgroup_kalani(s));
    return std::min(en_az, adres_kalani(kok));
}

std::uint64_t program_payi() {
    // An 8 MB stack for each thread the program may still start (OpenCV's
    // one per core and four of its own), and its one allocator arena beside
    // the main one, mapped at twice its 64 MB while it is made.
    return (std::max(1u, std::thread::hardware_concurrency()) + 4) * 8 * MB + 128 * MB;
}

void ayiriciyi_sinirla() noexcept {
#ifdef __GLIBC__
    mallopt(M_ARENA_MAX, 2);
#endif
}

namespace {

void kirp() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

std::atomic<bellek_ic::GeriVerme> geri_verme{kirp};
// Calls not yet served; the thread runs while it is above zero.
std::atomic<int> bekleyen{0};

}  // namespace

void bellegi_geri_ver() noexcept { geri_verme.load()(); }

void bellegi_arkada_geri_ver() noexcept {
    if (bekleyen.fetch_add(1) > 0) return;
    try {
        std::thread([] {
            for (int gorulen = bekleyen.load();; gorulen = bekleyen.load()) {
                bellegi_geri_ver();
                if (bekleyen.compare_exchange_strong(gorulen, 0)) break;
            }
        }).detach();
    } catch (...) {
        // No thread to be had: the memory stays with the allocator.
        bekleyen.store(0);
    }
}

bellek_ic::GeriVerme bellek_ic::geri_vermeyi_degistir(GeriVerme yeni) noexcept {
    return geri_verme.exchange(yeni);
}

bool bellek_ic::arkada_geri_veriliyor() noexcept { return bekleyen.load() > 0; }

}  // namespace vesikon
