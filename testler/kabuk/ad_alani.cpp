/*
 * Moves the calling process into namespaces of its own through a fixed chain of system calls, each
 * one reported to a single Kurulum object. The && between the steps ends the chain at the first
 * false, so a step can rely on the ones before it. Root mounts with its full rights first and
 * gives them up afterwards; another user gains the right to mount from the new user namespace.
 */
#include "testler/kabuk/ad_alani.h"

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace vesikon::deneme {

namespace {

// A uid that is neither root nor the overflow id.
constexpr uid_t KULLANICI = 54321;

// Maps the ids the process has outside to the same ids inside, and nothing
// else.
bool yalniz_kendini_esle(Kurulum& k, uid_t uid, gid_t gid) {
    // The kernel takes a gid map from an unprivileged process only once setgroups is denied, hence
    // the order. For uid 1000 the map reads "1000 1000 1": a range of one id.
    const std::string u = std::to_string(uid), g = std::to_string(gid);
    return k("writing /proc/self/setgroups", proc_yaz("/proc/self/setgroups", "deny")) &&
           k("writing /proc/self/uid_map", proc_yaz("/proc/self/uid_map", u + " " + u + " 1")) &&
           k("writing /proc/self/gid_map", proc_yaz("/proc/self/gid_map", g + " " + g + " 1"));
}

bool gir(Kurulum& k, const std::function<bool(Kurulum&)>& hazirla, bool kok_kalir) {
    const bool kok = ::geteuid() == 0;
    // Read before unshare: in a new user namespace without a map, both calls would give the
    // overflow id.
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    const bool girildi =
        (kok ? k.makine("unshare(CLONE_NEWNS)", ::unshare(CLONE_NEWNS) == 0)
             : k.makine("unshare(CLONE_NEWUSER | CLONE_NEWNS)",
                        ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0) &&
                   yalniz_kendini_esle(k, uid, gid)) &&
        // Before anything is mounted: nothing mounted here reaches the machine.
        k.makine("making the mounts under / private",
                 ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0) &&
        hazirla(k);
    // The groups go first and the uid last, because setuid takes away the right to change the
    // others.
    if (!girildi || !kok || kok_kalir) return girildi;
    // Giving root up makes /proc/self root's, unless the process says otherwise.
    return k("setgroups", ::setgroups(0, nullptr) == 0) && k("setgid", ::setgid(KULLANICI) == 0) &&
           k("setuid", ::setuid(KULLANICI) == 0) &&
           k("prctl(PR_SET_DUMPABLE)", ::prctl(PR_SET_DUMPABLE, 1) == 0) &&
           k.makine("unshare(CLONE_NEWUSER)", ::unshare(CLONE_NEWUSER) == 0) &&
           yalniz_kendini_esle(k, KULLANICI, KULLANICI);
}

}  // namespace

bool Kurulum::operator()(std::string_view ad, bool basarili) { return adim(ad, basarili, false); }

bool Kurulum::makine(std::string_view ad, bool basarili) { return adim(ad, basarili, true); }

bool Kurulum::adim(std::string_view ad, bool basarili, bool makine) {
    // A later failure never replaces the first reason or its skip flag.
    if (!basarili && _neden.empty()) {
        _neden = std::string(ad) + ": " + std::strerror(errno);
        _atlanir = makine;
    }
    return basarili;
}

bool proc_yaz(const char* yol, const std::string& metin) {
    const int fd = ::open(yol, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool tamam =
        ::write(fd, metin.data(), metin.size()) == static_cast<ssize_t>(metin.size());
    // close may change errno, so the reason of a failed write is put back after it.
    const int hata = errno;
    const bool kapandi = ::close(fd) == 0;
    if (!tamam) errno = hata;
    return kapandi && tamam;
}

uid_t ad_alani_kullanicisi() { return ::geteuid() == 0 ? KULLANICI : ::geteuid(); }

Kurulum ad_alanina_gir(const std::function<bool(Kurulum&)>& hazirla, bool kok_kalir) {
    Kurulum k;
    // When `hazirla` returns false without reporting a step, the empty reason would look like
    // success.
    if (!gir(k, hazirla, kok_kalir) && k.neden().empty())
        k("a set-up step failed without saying why", false);
    return k;
}

}  // namespace vesikon::deneme
