#include "sistem/bellek.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "goruntu_deneme.h"
#include "testler/cekirdek/sinirli_surec.h"
#include "testler/sistem/tutulan_geri_verme.h"

namespace vesikon {
namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t MB = 1 << 20;

const std::string MEMINFO = "MemTotal:       8388608 kB\nMemAvailable:   4194304 kB\n";

// A cgroup v2 mount as a pure v2 system has it, and the process in
// /app.slice/is under it.
const std::string V2_BAGLAMA =
    "24 29 0:22 / /sys/fs/cgroup rw,nosuid shared:9 - cgroup2 cgroup2 rw,nsdelegate\n";
// A v1 memory controller beside an empty v2 mount, as hybrid systems have.
const std::string V1_BAGLAMA =
    "30 24 0:26 / /sys/fs/cgroup/unified rw shared:10 - cgroup2 cgroup2 rw\n"
    "33 24 0:29 / /sys/fs/cgroup/memory rw shared:14 - cgroup cgroup rw,memory\n";

std::string sayi(std::uint64_t n) { return std::to_string(n) + "\n"; }

// A machine under `kok`: the files it shows under /proc and /sys.
void makine_yaz(const fs::path& kok, const std::map<std::string, std::string>& dosyalar) {
    for (const auto& [yol, icerik] : dosyalar) {
        fs::create_directories((kok / yol).parent_path());
        deneme::yaz(kok / yol, icerik);
    }
}

// Each machine is the files it shows under /proc and /sys.
TEST(KullanilabilirBellek, EnAzKalaniVerir) {
    struct Satir {
        const char* ad;
        std::map<std::string, std::string> dosyalar;
        std::uint64_t beklenen;
    };
    const Satir satirlar[] = {
        {"yalniz sistem", {{"proc/meminfo", MEMINFO}}, 4096 * MB},
        // Swap counts where no limit stands lower.
        {"takas alani",
         {{"proc/meminfo", MEMINFO + "SwapTotal:      2097152 kB\nSwapFree:       1048576 kB\n"}},
         5120 * MB},
        {"hicbir sey okunmuyor", {}, std::numeric_limits<std::uint64_t>::max()},
        // The drop-able file cache does not count as used; the cgroup above
        // allows less than the process's own.
        {"cgroup v2 ve ustu",
         {{"proc/meminfo", MEMINFO},
          {"proc/self/cgroup", "0::/app.slice/is\n"},
          {"proc/self/mountinfo", V2_BAGLAMA},
          {"sys/fs/cgroup/app.slice/is/memory.max", sayi(2048 * MB)},
          {"sys/fs/cgroup/app.slice/is/memory.current", sayi(1536 * MB)},
          {"sys/fs/cgroup/app.slice/is/memory.stat",
           "anon 1000\nactive_file 268435456\ninactive_file 268435456\n"},
          {"sys/fs/cgroup/app.slice/memory.max", sayi(1500 * MB)},
          {"sys/fs/cgroup/app.slice/memory.current", sayi(1200 * MB)}},
         300 * MB},
        {"cgroup v2 sinirsiz",
         {{"proc/meminfo", MEMINFO},
          {"proc/self/cgroup", "0::/app.slice/is\n"},
          {"proc/self/mountinfo", V2_BAGLAMA},
          {"sys/fs/cgroup/app.slice/is/memory.max", "max\n"},
          {"sys/fs/cgroup/app.slice/is/memory.current", sayi(1536 * MB)}},
         4096 * MB},
        // A container sees only its own part of the hierarchy mounted.
        {"kapsayicida cgroup v2",
         {{"proc/meminfo", MEMINFO},
          {"proc/self/cgroup", "0::/docker/abc\n"},
          {"proc/self/mountinfo", "40 30 0:22 /docker/abc /sys/fs/cgroup ro - cgroup2 cgroup rw\n"},
          {"sys/fs/cgroup/memory.max", sayi(1024 * MB)},
          {"sys/fs/cgroup/memory.current", sayi(100 * MB)}},
         924 * MB},
        {"cgroup v1",
         {{"proc/meminfo", MEMINFO},
          {"proc/self/cgroup", "12:pids:/a\n4:memory:/a\n0::/a\n"},
          {"proc/self/mountinfo", V1_BAGLAMA},
          {"sys/fs/cgroup/memory/a/memory.limit_in_bytes", sayi(512 * MB)},
          {"sys/fs/cgroup/memory/a/memory.usage_in_bytes", sayi(200 * MB)},
          {"sys/fs/cgroup/memory/a/memory.stat",
           "active_file 1\ntotal_active_file 0\ntotal_inactive_file 104857600\n"},
          {"sys/fs/cgroup/memory/memory.limit_in_bytes", "9223372036854771712\n"},
          {"sys/fs/cgroup/memory/memory.usage_in_bytes", sayi(9000 * MB)}},
         412 * MB},
        {"adres alani siniri",
         {{"proc/meminfo", MEMINFO},
          {"proc/self/limits",
           "Limit                     Soft Limit           Hard Limit           Units\n"
           "Max stack size            8388608              unlimited            bytes\n"
           "Max address space         1073741824           unlimited            bytes\n"},
          {"proc/self/status", "Name:\tvesikon\nVmSize:\t  262144 kB\n"}},
         768 * MB - program_payi()},
        // 100 MB beside what is mapped do not even hold the program's own
        // threads.
        {"adres alani programa yetmiyor",
         {{"proc/meminfo", MEMINFO},
          {"proc/self/limits", "Max address space " + std::to_string(356 * MB) + " bytes\n"},
          {"proc/self/status", "VmSize:\t  262144 kB\n"}},
         0},
        {"adres alani sinirsiz",
         {{"proc/meminfo", MEMINFO},
          {"proc/self/limits", "Max address space         unlimited            unlimited  bytes\n"},
          {"proc/self/status", "VmSize:\t  262144 kB\n"}},
         4096 * MB},
    };
    const fs::path klasor = deneme::klasor();
    for (const auto& s : satirlar) {
        SCOPED_TRACE(s.ad);
        const fs::path kok = klasor / s.ad;
        makine_yaz(kok, s.dosyalar);
        EXPECT_EQ(kullanilabilir_bellek(kok), s.beklenen);
    }
}

// Where the cgroups lie is looked up once; what they allow and hold is read
// at every call.
TEST(KullanilabilirBellek, CgroupYeriBirKezBulunur) {
    const fs::path kok = deneme::klasor();
    makine_yaz(kok, {{"proc/meminfo", MEMINFO},
                     {"proc/self/cgroup", "0::/is\n"},
                     {"proc/self/mountinfo", V2_BAGLAMA},
                     {"sys/fs/cgroup/is/memory.max", sayi(1024 * MB)},
                     {"sys/fs/cgroup/is/memory.current", sayi(100 * MB)}});
    EXPECT_EQ(kullanilabilir_bellek(kok), 924 * MB);
    fs::remove(kok / "proc/self/cgroup");
    fs::remove(kok / "proc/self/mountinfo");
    deneme::yaz(kok / "sys/fs/cgroup/is/memory.current", sayi(300 * MB));
    EXPECT_EQ(kullanilabilir_bellek(kok), 724 * MB);
}

// Hands `icerik` to the reader of the named pipe `yol` a page at a time, each
// page only once the one before has been read, as /proc hands over its
// files: every read ends at a page's end, long before the file's.
class SayfaSayfaBoru {
public:
    SayfaSayfaBoru(const fs::path& yol, std::string icerik)
        : _yol(yol), _icerik(std::move(icerik)) {
        if (::mkfifo(yol.c_str(), 0600) != 0) ADD_FAILURE() << "mkfifo";
        _yazan = std::thread([this] { _yaz(); });
    }
    ~SayfaSayfaBoru() {
        _dur = true;
        _yazan.join();
    }

private:
    static constexpr std::size_t SAYFA = 4096;

    // Nothing here waits for good: a reader that never comes, or leaves
    // early, ends the writing.
    void _yaz() {
        sigset_t boru;
        sigemptyset(&boru);
        sigaddset(&boru, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &boru, nullptr);
        const auto son = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        const auto bekle = [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return !_dur && std::chrono::steady_clock::now() < son;
        };
        int fd;
        while ((fd = ::open(_yol.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0)
            if (errno != ENXIO || !bekle()) return;
        for (std::size_t i = 0; i < _icerik.size(); i += SAYFA) {
            const std::size_t boy = std::min(SAYFA, _icerik.size() - i);
            if (::write(fd, _icerik.data() + i, boy) != static_cast<ssize_t>(boy)) break;
            int kalan = 0;
            while (::ioctl(fd, FIONREAD, &kalan) == 0 && kalan > 0 && bekle()) {
            }
            if (kalan > 0) break;
        }
        ::close(fd);
    }

    const fs::path _yol;
    const std::string _icerik;
    std::atomic<bool> _dur{false};
    std::thread _yazan;
};

// Many mounts (snaps, containers, sticks) put the cgroup's line well past
// the first page of the mount table, which comes a page per read.
TEST(KullanilabilirBellek, UzunBaglamaTablosuSonunaKadarOkunur) {
    const fs::path kok = deneme::klasor();
    makine_yaz(kok, {{"proc/meminfo", "MemTotal:      16777216 kB\nMemAvailable:   8388608 kB\n"},
                     {"proc/self/cgroup", "0::/is\n"},
                     {"sys/fs/cgroup/is/memory.max", sayi(1024 * MB)},
                     {"sys/fs/cgroup/is/memory.current", sayi(0)}});
    std::string baglamalar;
    for (int i = 0; i < 80; ++i) {
        const std::string n = std::to_string(i);
        baglamalar += std::to_string(100 + i) + " 29 7:" + n + " / /snap/paket" + n +
                      "/1 ro,nodev,relatime shared:" + n + " - squashfs /dev/loop" + n + " ro\n";
    }
    ASSERT_GT(baglamalar.size(), 4096u);
    baglamalar += V2_BAGLAMA;
    const SayfaSayfaBoru boru(kok / "proc/self/mountinfo", baglamalar);
    EXPECT_EQ(kullanilabilir_bellek(kok), 1024 * MB);
}

std::uint64_t yerlesik_bayt() {
    std::uint64_t toplam = 0, yerlesik = 0;
    std::ifstream("/proc/self/statm") >> toplam >> yerlesik;
    return yerlesik * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

// 16 MB freed between blocks still in use stay with the allocator, counted as
// this process's, until they are given back. The child's time bounds a hang
// only: where memory is slow, touching and giving back take their time.
TEST(BellegiGeriVer, SerbestBirakilaniSistemeVerir) {
    const int sonuc = deneme::sinirli_cocukta(
        [] {
            constexpr std::size_t ADET = 512, BOY = 64 * 1024;
            std::vector<char*> bloklar;
            volatile char toplam = 0;
            for (std::size_t i = 0; i < ADET; ++i) {
                bloklar.push_back(static_cast<char*>(std::malloc(BOY)));
                std::memset(bloklar.back(), 1, BOY);
                toplam = static_cast<char>(toplam + bloklar.back()[BOY - 1]);
            }
            for (std::size_t i = 0; i < ADET; i += 2) std::free(bloklar[i]);
            const std::uint64_t once = yerlesik_bayt();
            bellegi_geri_ver();
            const std::uint64_t sonra = yerlesik_bayt();
            for (std::size_t i = 1; i < ADET; i += 2) std::free(bloklar[i]);
            return once >= sonra + 12 * MB ? 0 : 1;
        },
        300);
    EXPECT_EQ(sonuc, 0);
}

// The giving back in the background keeps its caller waiting for nothing; a
// call while it runs has it run once more, for what was freed meanwhile.
TEST(BellegiGeriVer, ArkadaKimseyiBekletmez) {
    deneme::TutulanGeriVerme tutulan;
    bellegi_arkada_geri_ver();
    ASSERT_TRUE(tutulan.cagri_bekle(1));
    bellegi_arkada_geri_ver();
    bellegi_arkada_geri_ver();
    tutulan.birak();
    EXPECT_TRUE(tutulan.cagri_bekle(2));
}

// Whether it still runs can be asked, so that a measure reads what is kept
// once it is done: true from the call until the last run has ended.
TEST(BellegiGeriVer, ArkadaSurdugunuSoyler) {
    const auto bitti = [] {
        // Bounds only a hang.
        for (int i = 0; i < 6000 && bellek_ic::arkada_geri_veriliyor(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return !bellek_ic::arkada_geri_veriliyor();
    };
    ASSERT_TRUE(bitti());
    deneme::TutulanGeriVerme tutulan;
    bellegi_arkada_geri_ver();
    EXPECT_TRUE(bellek_ic::arkada_geri_veriliyor());
    ASSERT_TRUE(tutulan.cagri_bekle(1));
    EXPECT_TRUE(bellek_ic::arkada_geri_veriliyor());
    tutulan.birak();
    EXPECT_TRUE(bitti());
}

}  // namespace
}  // namespace vesikon
