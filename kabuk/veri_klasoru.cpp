#include "kabuk/veri_klasoru.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "kabuk/ayarlar.h"
#include "kabuk/gunluk.h"
#include "kabuk/hepsini_yaz.h"
#include "kabuk/kanal.h"
#include "kabuk/yollar.h"

namespace vesikon::veri_klasoru {

namespace {

// A replacement in progress is "<name>." and this many letters.
constexpr size_t GECICI_HARF = 6;

// What the program keeps in the data folder and in its log folder.
std::vector<std::string> dosyalar() {
    const std::string ayarlar = yollar::ayarlar_dosyasi().filename();
    return {ayarlar, ayarlar + std::string(ayarlar::BOZUK_EKI),
            std::string(tek_ornek::KILIT_DOSYASI), yollar::cokme_dosyasi().filename()};
}

std::vector<std::string> gunluk_dosyalari() {
    const std::string ad(gunluk::DOSYA_ADI);
    std::vector<std::string> adlar{ad, ad + std::string(gunluk::KILIT_EKI)};
    for (int i = 1; i <= gunluk::YEDEK_SAYISI; ++i) adlar.push_back(ad + "." + std::to_string(i));
    return adlar;
}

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

// "<hedef>." and six letters: a replacement of `hedef` in progress.
bool gecici_adi(std::string_view ad, std::string_view hedef) {
    if (ad.size() != hedef.size() + 1 + GECICI_HARF || !ad.starts_with(hedef) ||
        ad[hedef.size()] != '.')
        return false;
    for (const char c : ad.substr(hedef.size() + 1))
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    return true;
}

std::string gecici_ad(const std::filesystem::path& hedef) {
    static constexpr std::string_view HARFLER =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    static thread_local std::mt19937 uretec(std::random_device{}());
    std::uniform_int_distribution<size_t> sec(0, HARFLER.size() - 1);
    std::string ad = hedef.native() + ".";
    for (size_t i = 0; i < GECICI_HARF; ++i) ad += HARFLER[sec(uretec)];
    return ad;
}

// A settings write killed between its writing and its renaming leaves its
// file under the temporary name.
void gecicileri_sil(int klasor) {
    const std::string ayarlar = yollar::ayarlar_dosyasi().filename();
    const int kopya = ::openat(klasor, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (kopya < 0) return;
    DIR* liste = ::fdopendir(kopya);
    if (!liste) {
        ::close(kopya);
        return;
    }
    while (const dirent* kayit = ::readdir(liste)) {
        if (!gecici_adi(kayit->d_name, ayarlar)) continue;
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

std::optional<Sorun> hazirla(const std::filesystem::path& klasor, Erisim erisim) {
    struct stat durum {};
    if (::lstat(klasor.c_str(), &durum) != 0 &&
        (errno != ENOENT || !ozel_olustur(klasor) || ::lstat(klasor.c_str(), &durum) != 0))
        return Sorun::olusturulamadi;
    if (S_ISLNK(durum.st_mode)) return Sorun::bag;
    if (!S_ISDIR(durum.st_mode)) return Sorun::klasor_degil;
    if (durum.st_uid != ::geteuid()) return Sorun::baskasinin;
    // A group that is the user's own: with a group per user, as most Linux
    // systems make, a mask of 002 makes every folder group-writable.
    const bool acik = erisim == Erisim::kapali
                          ? (durum.st_mode & 077) != 0
                          : (durum.st_mode & S_IWOTH) != 0 ||
                                ((durum.st_mode & S_IWGRP) != 0 && durum.st_gid != ::getegid());
    if (acik) return Sorun::baskalarina_acik;
    return std::nullopt;
}

void yerine_yaz(const std::filesystem::path& dosya, std::string_view icerik) {
    struct stat durum {};
    if (::lstat(dosya.c_str(), &durum) == 0 && S_ISREG(durum.st_mode) &&
        ::faccessat(AT_FDCWD, dosya.c_str(), W_OK, AT_EACCESS) != 0)
        throw DosyaHatasi("dosya yazilamaz");
    std::string gecici;
    int fd = -1;
    for (int deneme = 0; fd < 0 && deneme < 100; ++deneme) {
        gecici = gecici_ad(dosya);
        fd = ::open(gecici.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) throw DosyaHatasi("gecici dosya acilamadi");
    // The mask may only take permissions away; an older file's are not kept.
    const bool yazildi = ::fchmod(fd, 0600) == 0 && hepsini_yaz(fd, icerik) && ::fsync(fd) == 0;
    const bool kapandi = ::close(fd) == 0;
    // rename() puts the new file in the name's place, a link there included.
    if (!yazildi || !kapandi || ::rename(gecici.c_str(), dosya.c_str()) != 0) {
        ::unlink(gecici.c_str());
        throw DosyaHatasi("dosya yazilamadi");
    }
}

void toparla(const std::filesystem::path& veri) {
    // Once the folder is the user's alone, nobody else can change its entries
    // between the checks below and what is done to them.
    const Tanitici klasor(ac_ve_daralt(AT_FDCWD, veri.c_str(), true));
    if (klasor.fd() < 0) return;
    for (const auto& ad : dosyalar()) daralt(klasor.fd(), ad.c_str());
    const Tanitici gunluk(
        ac_ve_daralt(klasor.fd(), yollar::gunluk_dizini().filename().c_str(), true));
    if (gunluk.fd() >= 0)
        for (const auto& ad : gunluk_dosyalari()) daralt(gunluk.fd(), ad.c_str());
    gecicileri_sil(klasor.fd());
}

}  // namespace vesikon::veri_klasoru
