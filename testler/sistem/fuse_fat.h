// A FAT image mounted through FUSE with fusefat, as a USB stick is where the
// kernel's FAT driver is not used: it takes no letter beyond ASCII in a name,
// and has neither a no-replace rename nor hard links. Mounted for as long as
// the object lives, in a folder of the test's own. Where fusefat, mkfs.vfat,
// fusermount or /dev/fuse is missing, /dev/fuse cannot be opened (a normal
// user without access to it) or the mount is refused (a container), nothing
// is mounted and `neden` says why, for the test to skip with.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace vesikon::deneme {

class FuseFat {
public:
    explicit FuseFat(const std::filesystem::path& klasor) : _kok(klasor / "bellek") {
        const auto mkfs = program_bul("mkfs.vfat");
        const auto fusefat = program_bul("fusefat");
        _fusermount = program_bul("fusermount");
        if (!_fusermount) _fusermount = program_bul("fusermount3");
        if (!mkfs || !fusefat || !_fusermount) {
            _neden = "fusefat, mkfs.vfat or fusermount is not installed";
            return;
        }
        if (!std::filesystem::exists("/dev/fuse")) {
            _neden = "no /dev/fuse";
            return;
        }
        // Where it cannot be opened fusefat still ends with 0, having mounted
        // nothing.
        if (const int fd = ::open("/dev/fuse", O_RDWR | O_CLOEXEC); fd >= 0) {
            ::close(fd);
        } else {
            _neden = std::string("/dev/fuse cannot be opened: ") + std::strerror(errno);
            return;
        }
        const std::filesystem::path goruntu = klasor / "bellek.img";
        std::filesystem::create_directories(_kok);
        {
            const int fd = ::open(goruntu.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            const bool oldu = fd >= 0 && ::ftruncate(fd, 64 << 20) == 0;
            if (fd >= 0) ::close(fd);
            if (!oldu) {
                _neden = "the image file could not be made";
                return;
            }
        }
        if (calistir({mkfs->string(), goruntu.string()}) != 0) {
            _neden = "mkfs.vfat failed";
            return;
        }
        const std::filesystem::path gunluk = klasor / "fusefat.log";
        const int kod = calistir({fusefat->string(), "-o", "rw+", goruntu.string(), _kok.string()},
                                 gunluk.string());
        // fusefat leaves a daemon serving the mount once it is in place.
        for (int i = 0; i < 100 && !bagli_mi(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!bagli_mi())
            _neden = "fusefat ended with exit code " + std::to_string(kod) +
                     ", but after 5 s no FUSE file system of its own is mounted on the folder (" +
                     gorulen() + "); fusefat's last line: \"" + son_satir(gunluk) + "\"";
    }

    FuseFat(const FuseFat&) = delete;
    FuseFat& operator=(const FuseFat&) = delete;

    ~FuseFat() {
        if (!bagli_mi()) return;
        if (calistir({_fusermount->string(), "-u", _kok.string()}) != 0)
            calistir({_fusermount->string(), "-u", "-z", _kok.string()});
    }

    // Empty when mounted.
    const std::string& neden() const { return _neden; }
    // The stick's root folder.
    const std::filesystem::path& kok() const { return _kok; }

private:
    static std::optional<std::filesystem::path> program_bul(const std::string& ad) {
        std::string yollar = std::getenv("PATH") ? std::getenv("PATH") : "";
        // The tools that make file systems lie outside a normal user's PATH.
        yollar += ":/usr/sbin:/sbin";
        for (std::size_t bas = 0; bas <= yollar.size();) {
            const std::size_t son = std::min(yollar.find(':', bas), yollar.size());
            const std::filesystem::path aday =
                std::filesystem::path(yollar.substr(bas, son - bas)) / ad;
            if (son > bas && ::access(aday.c_str(), X_OK) == 0) return aday;
            bas = son + 1;
        }
        return std::nullopt;
    }

    // Runs the program, its output thrown away or written to a file (so that
    // no daemon it leaves holds the test's output open), for at most 20 s:
    // its exit code, or -1.
    static int calistir(const std::vector<std::string>& arg,
                        const std::string& cikti = "/dev/null") {
        std::vector<char*> argv;
        for (const auto& a : arg) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t eylem;
        posix_spawn_file_actions_init(&eylem);
        posix_spawn_file_actions_addopen(&eylem, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&eylem, 1, cikti.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_adddup2(&eylem, 1, 2);
        pid_t pid = 0;
        const int hata = ::posix_spawn(&pid, argv[0], &eylem, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&eylem);
        if (hata != 0) return -1;
        int durum = 0;
        for (int i = 0; i < 400; ++i) {
            const pid_t biten = ::waitpid(pid, &durum, WNOHANG);
            if (biten == pid) return WIFEXITED(durum) ? WEXITSTATUS(durum) : -1;
            if (biten < 0) return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &durum, 0);
        return -1;
    }

    // A FUSE file system of its own at the folder, not the one it lies on.
    bool bagli_mi() const {
        constexpr long FUSE_SUPER_MAGIC = 0x65735546;
        struct statfs sistem {};
        struct stat kendi {
        }, ust{};
        return ::statfs(_kok.c_str(), &sistem) == 0 && sistem.f_type == FUSE_SUPER_MAGIC &&
               ::stat(_kok.c_str(), &kendi) == 0 && ::stat(_kok.parent_path().c_str(), &ust) == 0 &&
               kendi.st_dev != ust.st_dev;
    }

    // What the folder is on, as the mount check sees it.
    std::string gorulen() const {
        struct statfs sistem {};
        struct stat kendi {
        }, ust{};
        if (::statfs(_kok.c_str(), &sistem) != 0 || ::stat(_kok.c_str(), &kendi) != 0 ||
            ::stat(_kok.parent_path().c_str(), &ust) != 0)
            return std::string("it cannot be looked at: ") + std::strerror(errno);
        char tur[32];
        std::snprintf(tur, sizeof tur, "%lx", static_cast<unsigned long>(sistem.f_type));
        return std::string("file system type 0x") + tur +
               (kendi.st_dev == ust.st_dev ? ", the one of its parent folder" : "");
    }

    static std::string son_satir(const std::filesystem::path& dosya) {
        std::ifstream girdi(dosya);
        std::string satir, son;
        while (std::getline(girdi, satir))
            if (!satir.empty()) son = satir;
        return son;
    }

    std::filesystem::path _kok;
    std::optional<std::filesystem::path> _fusermount;
    std::string _neden;
};

}  // namespace vesikon::deneme
