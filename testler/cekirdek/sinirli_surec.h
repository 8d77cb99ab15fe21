// Runs a call in a child process of this test program, bounded in time and
// in address space, so that a fault which waits forever or reads without end
// fails the test instead of stalling it or exhausting the machine.
#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <functional>

namespace vesikon::deneme {

// The child's exit code: what `f` returned, 100 when it raised, or 200 plus
// the signal that ended it (SIGALRM when its time ran out).
inline int sinirli_cocukta(const std::function<int()>& f, unsigned saniye = 10,
                           std::size_t ek_bayt = std::size_t(1) << 30) {
    std::fflush(nullptr);
    const pid_t cocuk = ::fork();
    if (cocuk < 0) return -1;
    if (cocuk == 0) {
        ::alarm(saniye);
#ifndef __SANITIZE_ADDRESS__  // whose shadow memory needs terabytes of addresses
        std::size_t sayfa = 0;
        std::ifstream("/proc/self/statm") >> sayfa;
        const rlim_t sinir = sayfa * ::sysconf(_SC_PAGESIZE) + ek_bayt;
        const rlimit r{sinir, sinir};
        ::setrlimit(RLIMIT_AS, &r);
#endif
        int kod = 100;
        try {
            kod = f();
        } catch (...) {
        }
        ::_exit(kod);
    }
    int durum = 0;
    while (::waitpid(cocuk, &durum, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(durum) ? WEXITSTATUS(durum) : 200 + WTERMSIG(durum);
}

}  // namespace vesikon::deneme
