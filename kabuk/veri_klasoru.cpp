#include "kabuk/veri_klasoru.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string_view>
#include <system_error>

namespace vesikon::veri_klasoru {

namespace {

// What the program keeps in the data folder and in its log folder.
constexpr std::string_view AYARLAR = "ayarlar.json";
constexpr std::array<const char*, 4> DOSYALAR{"ayarlar.json", "ayarlar.json.bozuk",
                                              "calisiyor.lock", "cokme.log"};
constexpr const char* GUNLUK_KLASORU = "log";
constexpr std::array<const char*, 5> GUNLUK_DOSYALARI{
    "vesikon.log", "vesikon.log.1", "vesikon.log.2", "vesikon.log.3", "vesikon.log.kilit"};
// Qt's save file puts six random letters after the target's name.
constexpr size_t GECICI_HARF = 6;

class Tanitici {
public:
    explicit Tanitici(int fd) : _fd(fd) {}
    ~Tanitici() {
        if (_fd >= 0) ::close(_fd);
    }
    Tanitici(const Tanitici&) = delete;
    Tanitici& operator=(const Tanitici&) = delete;
    int fd() const { return _fd; }

private:
    int _fd;
};

// Opens `ad` in the folder `ust` without following a link, only when it is
// this user's own and of the kind asked, and takes group and other
// permissions away from what it opened. -1 for anything else.
int ac_ve_daralt(int ust, const char* ad, bool klasor) {
    const int fd = ::openat(
        ust, ad, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (klasor ? O_DIRECTORY : 0));
    if (fd < 0) return -1;
    struct stat durum {};
    const bool uygun = ::fstat(fd, &durum) == 0 && durum.st_uid == ::geteuid() &&
                       (klasor ? S_ISDIR(durum.st_mode) : S_ISREG(durum.st_mode));
    if (!uygun) {
        ::close(fd);
        return -1;
    }
    if ((durum.st_mode & 077) != 0) ::fchmod(fd, durum.st_mode & 0700);
    return fd;
}

void daralt(int ust, const char* ad, bool klasor = false) {
    if (const int fd = ac_ve_daralt(ust, ad, klasor); fd >= 0) ::close(fd);
}

bool gecici_adi(std::string_view ad) {
    if (ad.size() != AYARLAR.size() + 1 + GECICI_HARF || !ad.starts_with(AYARLAR) ||
        ad[AYARLAR.size()] != '.')
        return false;
    for (const char c : ad.substr(AYARLAR.size() + 1))
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    return true;
}

// A settings write killed between Qt's writing and its renaming leaves its
// file under the temporary name.
void gecicileri_sil(int klasor) {
    const int kopya = ::openat(klasor, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (kopya < 0) return;
    DIR* liste = ::fdopendir(kopya);
    if (!liste) {
        ::close(kopya);
        return;
    }
    while (const dirent* kayit = ::readdir(liste)) {
        if (!gecici_adi(kayit->d_name)) continue;
        struct stat durum {};
        if (::fstatat(klasor, kayit->d_name, &durum, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(durum.st_mode) && durum.st_uid == ::geteuid())
            ::unlinkat(klasor, kayit->d_name, 0);
    }
    ::closedir(liste);
}

}  // namespace

bool ozel_olustur(const std::filesystem::path& klasor) {
    std::error_code hata;
    if (std::filesystem::is_directory(klasor, hata)) return true;
    const auto ust = klasor.parent_path();
    if (!ust.empty() && ust != klasor && !ozel_olustur(ust)) return false;
    if (::mkdir(klasor.c_str(), 0700) == 0) return true;
    return errno == EEXIST && std::filesystem::is_directory(klasor, hata);
}

void toparla(const std::filesystem::path& veri) {
    // Once the folder is the user's alone, nobody else can change its entries
    // between the checks below and what is done to them.
    const Tanitici klasor(ac_ve_daralt(AT_FDCWD, veri.c_str(), true));
    if (klasor.fd() < 0) return;
    for (const char* ad : DOSYALAR) daralt(klasor.fd(), ad);
    const Tanitici gunluk(ac_ve_daralt(klasor.fd(), GUNLUK_KLASORU, true));
    if (gunluk.fd() >= 0)
        for (const char* ad : GUNLUK_DOSYALARI) daralt(gunluk.fd(), ad);
    gecicileri_sil(klasor.fd());
}

}  // namespace vesikon::veri_klasoru
