// Everything that runs inside the signal handlers uses async-signal-safe calls
// only: write, open, getdents64, tgkill, clock_gettime, nanosleep, sigaction,
// raise, and backtrace after it was called once at set-up (which loads the
// unwinder, the one step that could allocate).
#include "kabuk/cokme.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace vesikon::gunluk::ic {

namespace {

constexpr int AZAMI_CERCEVE = 128;
constexpr long YANIT_BEKLEME_MS = 200;  // for one other thread's stack
// Shared by all other threads: at 200 ms each, 15 silent ones use it up and the rest are listed
// without being asked.
constexpr long TOPLAM_BEKLEME_MS = 3000;

constexpr std::array<int, 5> SINYALLER{SIGSEGV, SIGILL, SIGFPE, SIGABRT, SIGBUS};

int cokme_fd = -1;
int yigin_sinyali = 0;  // asks another thread for its stack
// Zero until the first fatal signal. The thread that puts its id here owns the report, and it is
// not reset afterwards.
std::atomic<pid_t> rapor_eden{0};
std::atomic<pid_t> istenen{0};
std::atomic<bool> yanitlandi{false};

// The kernel's thread id, the same number that /proc/self/task lists and tgkill takes.
pid_t tid() { return static_cast<pid_t>(syscall(SYS_gettid)); }

// A short write goes on with the remainder and an interrupted one is repeated; on another error
// the rest of the text is dropped.
void yaz(const char* s, size_t n) {
    while (n > 0) {
        const ssize_t k = ::write(cokme_fd, s, n);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) return;
        s += k;
        n -= static_cast<size_t>(k);
    }
}
void yaz(const char* s) { yaz(s, std::strlen(s)); }

// Digits are filled in from the end of the buffer, which has room for the 20 digits of the largest
// 64-bit value. Zero still gives one digit, and 7 with a minimum of 2 gives "07".
void sayi_yaz(unsigned long long x, int en_az_basamak = 1) {
    char tampon[24];
    int i = sizeof tampon;
    do {
        tampon[--i] = static_cast<char>('0' + x % 10);
        x /= 10;
        --en_az_basamak;
    } while (x > 0 || en_az_basamak > 0);
    yaz(tampon + i, sizeof tampon - i);
}

// UTC, computed by hand: localtime is not safe in a signal handler.
void zaman_yaz() {
    timespec simdi{};
    clock_gettime(CLOCK_REALTIME, &simdi);
    long long gun = simdi.tv_sec / 86400;
    const long long saniye = simdi.tv_sec % 86400;
    // Days since 1970-01-01 to a civil date (Howard Hinnant's algorithm).
    gun += 719468;
    // Days now count from 1 March of year 0, which puts the leap day last in its year; a period is
    // 400 years. Day 19782 since 1970 becomes 739250: period 5, day 8765 in it, year 23, day 365
    // of that year.
    const long long donem = gun / 146097;
    const long long gun_donem = gun - donem * 146097;
    const long long yil_donem =
        (gun_donem - gun_donem / 1460 + gun_donem / 36524 - gun_donem / 146096) / 365;
    const long long gun_yil = gun_donem - (365 * yil_donem + yil_donem / 4 - yil_donem / 100);
    // Months count from March, so 10 and 11 are January and February of the next calendar year.
    // Day 365 gives month 11 and day 29: 2024-02-29.
    const long long ay_kaydir = (5 * gun_yil + 2) / 153;
    const long long ay_gunu = gun_yil - (153 * ay_kaydir + 2) / 5 + 1;
    const long long ay = ay_kaydir < 10 ? ay_kaydir + 3 : ay_kaydir - 9;
    const long long yil = yil_donem + donem * 400 + (ay <= 2 ? 1 : 0);
    sayi_yaz(yil, 4);
    yaz("-");
    sayi_yaz(ay, 2);
    yaz("-");
    sayi_yaz(ay_gunu, 2);
    yaz(" ");
    sayi_yaz(saniye / 3600, 2);
    yaz(":");
    sayi_yaz(saniye / 60 % 60, 2);
    yaz(":");
    sayi_yaz(saniye % 60, 2);
    yaz(" UTC");
}

const char* sinyal_adi(int sinyal) {
    switch (sinyal) {
        case SIGSEGV:
            return "SIGSEGV (bellek erisim ihlali)";
        case SIGILL:
            return "SIGILL (gecersiz komut)";
        case SIGFPE:
            return "SIGFPE (aritmetik hata)";
        case SIGABRT:
            return "SIGABRT (program durduruldu)";
        case SIGBUS:
            return "SIGBUS (veri yolu hatasi)";
        default:
            return "bilinmeyen sinyal";
    }
}

void yigin_yaz() {
    void* cerceveler[AZAMI_CERCEVE];
    const int n = backtrace(cerceveler, AZAMI_CERCEVE);
    // Writes straight to the descriptor, whereas backtrace_symbols would allocate its result.
    backtrace_symbols_fd(cerceveler, n, cokme_fd);
}

void bekle_ms(long ms) {
    timespec sure{ms / 1000, (ms % 1000) * 1000000L};
    // The time left is written back into the same variable, so an interrupted sleep resumes
    // instead of starting over.
    while (nanosleep(&sure, &sure) != 0 && errno == EINTR) {
    }
}

// Another thread, asked by the reporting one, writes its own stack.
void yigin_isleyicisi(int, siginfo_t*, void*) {
    const int eski_errno = errno;
    // A signal handled after its turn has ended finds 0 or another id here and writes nothing
    // under a wrong heading.
    if (istenen.load() == tid()) {
        yigin_yaz();
        // Set after the stack is written, since the reporting thread goes on writing to the same
        // descriptor as soon as it sees this.
        yanitlandi.store(true);
    }
    errno = eski_errno;
}

// Must match the records the kernel fills in for getdents64; their length varies with the name.
struct linux_dirent64 {
    ino64_t d_ino;
    off64_t d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[];
};

void diger_is_parcaciklari(pid_t ben) {
    // Read with raw system calls because opendir allocates memory.
    const int klasor = ::open("/proc/self/task", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (klasor < 0) return;
    alignas(linux_dirent64) char tampon[4096];
    long harcanan_ms = 0;
    for (;;) {
        const long n = syscall(SYS_getdents64, klasor, tampon, sizeof tampon);
        if (n <= 0) break;
        for (long i = 0; i < n;) {
            const auto* kayit = reinterpret_cast<const linux_dirent64*>(tampon + i);
            // Moved on before the checks below, or a skipped entry such as "." would be read again
            // forever.
            i += kayit->d_reclen;
            pid_t diger = 0;
            const char* ad = kayit->d_name;
            if (*ad < '0' || *ad > '9') continue;
            for (; *ad >= '0' && *ad <= '9'; ++ad) diger = diger * 10 + (*ad - '0');
            if (diger == ben) continue;

            yaz("\nIs parcacigi ");
            sayi_yaz(static_cast<unsigned long long>(diger));
            yaz(" (en son cagri once):\n");
            bool alindi = false;
            if (harcanan_ms < TOPLAM_BEKLEME_MS) {
                // The old answer is cleared and the id set before the signal is sent, because the
                // other thread may answer at once.
                yanitlandi.store(false);
                istenen.store(diger);
                // Fails when the thread has ended since the folder was read; its heading is then
                // followed by the line for a missing stack.
                if (syscall(SYS_tgkill, getpid(), diger, yigin_sinyali) == 0) {
                    for (long t = 0; t < YANIT_BEKLEME_MS && !yanitlandi.load(); ++t) {
                        bekle_ms(1);
                        ++harcanan_ms;
                    }
                }
                istenen.store(0);
                alindi = yanitlandi.load();
            }
            if (!alindi) yaz("  (yigin alinamadi)\n");
        }
    }
    ::close(klasor);
}

// Ends the process by the original signal, so its parent sees the real cause instead of a normal
// exit.
void varsayilana_don_ve_yukselt(int sinyal) {
    struct sigaction eylem {};
    eylem.sa_handler = SIG_DFL;
    sigemptyset(&eylem.sa_mask);
    sigaction(sinyal, &eylem, nullptr);
    // Still blocked inside this handler: delivered with the default action as
    // soon as the handler returns (a fault would also recur on return).
    raise(sinyal);
}

void cokme_isleyicisi(int sinyal, siginfo_t*, void*) {
    const int eski_errno = errno;
    const pid_t ben = tid();
    pid_t bos = 0;
    // Only the first thread succeeds. On failure bos receives the owner's id, which tells a second
    // fault in the reporting thread from a fault in another one.
    if (!rapor_eden.compare_exchange_strong(bos, ben)) {
        if (bos == ben) {
            // A fault while writing the report: give up on it.
            varsayilana_don_ve_yukselt(sinyal);
            errno = eski_errno;
            return;
        }
        // Another thread is writing its report; the process ends with it.
        for (;;) pause();
    }

    yaz("Olumcul hata: ");
    yaz(sinyal_adi(sinyal));
    yaz("\nZaman: ");
    zaman_yaz();
    yaz("\nSurec: ");
    sayi_yaz(static_cast<unsigned long long>(getpid()));
    yaz("\n\nGecerli is parcacigi ");
    sayi_yaz(static_cast<unsigned long long>(ben));
    yaz(" (en son cagri once):\n");
    yigin_yaz();
    // Comes after the faulting thread's own stack, so that part is already written if trouble
    // arises here.
    diger_is_parcaciklari(ben);
    yaz("\n");

    varsayilana_don_ve_yukselt(sinyal);
    errno = eski_errno;
}

}  // namespace

void cokme_isleyicisi_kur(int fd) {
    cokme_fd = fd;
    // SIGRTMIN is a run-time value in glibc, so the number is worked out here, before a handler
    // can need it.
    yigin_sinyali = SIGRTMIN + 5;

    // Loads libgcc's unwinder now rather than inside a handler.
    void* isitma[4];
    backtrace(isitma, 4);

    // After a stack overflow the normal stack has no room for a handler. The block must last as
    // long as the process, and sigaltstack sets it for the calling thread alone.
    static const size_t boyut = std::max<size_t>(64 * 1024, static_cast<size_t>(SIGSTKSZ));
    static void* const alternatif = std::malloc(boyut);
    if (alternatif) {
        stack_t yigin{};
        yigin.ss_sp = alternatif;
        yigin.ss_size = boyut;
        sigaltstack(&yigin, nullptr);
    }

    struct sigaction eylem {};
    eylem.sa_sigaction = cokme_isleyicisi;
    eylem.sa_flags = SA_SIGINFO | SA_ONSTACK;
    // Other signals stay open during the handler, so a different kind of fault inside it enters it
    // again and the report is given up.
    sigemptyset(&eylem.sa_mask);
    for (const int sinyal : SINYALLER) sigaction(sinyal, &eylem, nullptr);

    struct sigaction yanit {};
    yanit.sa_sigaction = yigin_isleyicisi;
    // SA_RESTART lets restartable system calls in the asked thread resume after it has written its
    // stack.
    yanit.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&yanit.sa_mask);
    sigaction(yigin_sinyali, &yanit, nullptr);
}

}  // namespace vesikon::gunluk::ic
