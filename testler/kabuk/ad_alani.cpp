#include "testler/kabuk/ad_alani.h"

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <string>

namespace vesikon::deneme {

namespace {

// A uid that is neither root nor the overflow id.
constexpr uid_t KULLANICI = 54321;

bool proc_yaz(const char* yol, const std::string& metin) {
    const int fd = ::open(yol, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool tamam =
        ::write(fd, metin.data(), metin.size()) == static_cast<ssize_t>(metin.size());
    return ::close(fd) == 0 && tamam;
}

// Maps the ids the process has outside to the same ids inside, and nothing
// else.
bool yalniz_kendini_esle(uid_t uid, gid_t gid) {
    const std::string u = std::to_string(uid), g = std::to_string(gid);
    return proc_yaz("/proc/self/setgroups", "deny") &&
           proc_yaz("/proc/self/uid_map", u + " " + u + " 1") &&
           proc_yaz("/proc/self/gid_map", g + " " + g + " 1");
}

}  // namespace

uid_t ad_alani_kullanicisi() { return ::geteuid() == 0 ? KULLANICI : ::geteuid(); }

Giris ad_alanina_gir(const std::function<bool()>& hazirla, bool kok_kalir) {
    const bool kok = ::geteuid() == 0;
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (kok ? ::unshare(CLONE_NEWNS) != 0 : ::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return Giris::izin_yok;
    if (!kok && !yalniz_kendini_esle(uid, gid)) return Giris::hazirlanamadi;
    // Before anything is mounted: nothing mounted here reaches the machine.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 || !hazirla())
        return Giris::hazirlanamadi;
    if (!kok || kok_kalir) return Giris::girildi;
    // Giving root up makes /proc/self root's, unless the process says otherwise.
    if (::setgroups(0, nullptr) != 0 || ::setgid(KULLANICI) != 0 || ::setuid(KULLANICI) != 0 ||
        ::prctl(PR_SET_DUMPABLE, 1) != 0)
        return Giris::hazirlanamadi;
    if (::unshare(CLONE_NEWUSER) != 0) return Giris::izin_yok;
    return yalniz_kendini_esle(KULLANICI, KULLANICI) ? Giris::girildi : Giris::hazirlanamadi;
}

}  // namespace vesikon::deneme
