#include "kabuk/veri_klasoru.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "cekirdek/dosya_oku.h"
#include "kabuk/ayarlar.h"
#include "kabuk/erisim_listesi.h"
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

// Opens `ad` in the folder `ust`, only when it is this user's own and of the
// kind asked, and takes group and other permissions away from what it opened.
// -1 for anything else. A link is followed only to a folder, which hazirla
// has checked on the way; a file's link may lead out of the data folder.
int ac_ve_daralt(int ust, const char* ad, bool klasor) {
    const int fd =
        ::openat(ust, ad, O_RDONLY | O_NONBLOCK | O_CLOEXEC | (klasor ? O_DIRECTORY : O_NOFOLLOW));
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

// A small file of /proc, whole. Nothing when it cannot be read or is larger
// than any of those asked for here.
std::optional<std::string> proc_oku(const std::filesystem::path& yol) {
    constexpr std::uint64_t AZAMI = 64 * 1024;
    const Tanitici dosya(::open(yol.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat durum {};
    if (dosya.fd() < 0 || ::fstat(dosya.fd(), &durum) != 0 || !S_ISREG(durum.st_mode))
        return std::nullopt;
    auto metin = sonuna_kadar_oku(dosya.fd(), AZAMI + 1);
    if (metin && metin->size() > AZAMI) return std::nullopt;
    return metin;
}

// The unsigned numbers of `metin`, separated by blanks and line ends; nothing
// when anything else stands there.
std::optional<std::vector<std::uint64_t>> sayilar(std::string_view metin) {
    std::vector<std::uint64_t> sonuc;
    const char* p = metin.data();
    const char* const son = p + metin.size();
    for (;;) {
        while (p != son && (*p == ' ' || *p == '\t' || *p == '\n')) ++p;
        if (p == son) return sonuc;
        std::uint64_t sayi = 0;
        const auto [kalan, hata] = std::from_chars(p, son, sayi);
        if (hata != std::errc()) return std::nullopt;
        sonuc.push_back(sayi);
        p = kalan;
    }
}

// Whether the lines of three of a uid_map or gid_map (the first id inside,
// the first outside, how many) map the id `kimlik` inside.
bool eslenir(const std::vector<std::uint64_t>& araliklar, std::uint64_t kimlik) {
    for (size_t i = 0; i + 2 < araliklar.size(); i += 3)
        if (araliklar[i] <= kimlik && kimlik - araliklar[i] < araliklar[i + 2]) return true;
    return false;
}

// Whether the lines of a map together map every id, as the first namespace's
// does.
bool hepsini_esler(const std::vector<std::uint64_t>& araliklar) {
    std::uint64_t toplam = 0;
    for (size_t i = 2; i < araliklar.size(); i += 3) toplam += araliklar[i];
    return toplam >= std::numeric_limits<std::uint32_t>::max();
}

// The overflow id of `tur` ("uid" or "gid"), 65534 where the kernel's file
// cannot tell, and the lines of three of the process's map of that kind;
// nothing for the map when it cannot be read.
std::pair<std::uint32_t, std::optional<std::vector<std::uint64_t>>> tasma_ve_harita(
    std::string_view tur, const std::filesystem::path& kok) {
    constexpr std::uint32_t VARSAYILAN = 65534;
    const std::string ne(tur);
    const auto metin = proc_oku(kok / "proc/sys/kernel" / ("overflow" + ne));
    const auto kimlik = metin ? sayilar(*metin) : std::nullopt;
    const std::uint32_t tasma = kimlik && kimlik->size() == 1 &&
                                        kimlik->front() <= std::numeric_limits<std::uint32_t>::max()
                                    ? static_cast<std::uint32_t>(kimlik->front())
                                    : VARSAYILAN;
    const auto harita = proc_oku(kok / "proc/self" / (ne + "_map"));
    auto araliklar = harita ? sayilar(*harita) : std::nullopt;
    if (araliklar && araliklar->size() % 3 != 0) araliklar.reset();
    return {tasma, std::move(araliklar)};
}

// What the namespace maps does not change while the program runs.
const std::optional<uid_t>& disaridaki() {
    static const std::optional<uid_t> sahip = disaridaki_sahip();
    return sahip;
}

// An owner a namespace without a root of its own does not map: someone
// outside it, usually root.
bool disaridan(uid_t sahip) {
    return !guvenilir_sahip(sahip) && disaridaki() && sahip == *disaridaki();
}

// Gives every entry of a database to `ver`, read with its get*ent_r from
// where set*ent left it; false when it cannot be read to its end.
template <class Kayit, class Ver>
bool hepsini_oku(int (*oku)(Kayit*, char*, size_t, Kayit**), Ver ver) {
    std::vector<char> tampon(16384);
    Kayit kayit{};
    Kayit* bulunan = nullptr;
    for (;;) {
        const int hata = oku(&kayit, tampon.data(), tampon.size(), &bulunan);
        if (hata == ERANGE && tampon.size() < (1u << 24)) {
            tampon.resize(tampon.size() * 2);
            continue;
        }
        if (hata == ENOENT || (hata == 0 && !bulunan)) return true;
        if (hata != 0) return false;
        ver(kayit);
    }
}

// What the two databases say: the groups others may be in, and the name of
// the first entry of each group and user they hold.
struct Veritabanlari {
    bool okundu = false;
    std::set<gid_t> ortak;
    std::map<gid_t, std::string> gruplar;
    std::map<uid_t, std::string> kullanicilar;
};

Veritabanlari veritabanlari_oku() {
    Veritabanlari sonuc;
    std::vector<Hesap> hesaplar;
    ::setpwent();
    const bool kisiler = hepsini_oku<passwd>(::getpwent_r, [&](const passwd& k) {
        hesaplar.push_back({k.pw_name, k.pw_uid, k.pw_gid});
        sonuc.kullanicilar.try_emplace(k.pw_uid, k.pw_name);
    });
    ::endpwent();
    std::vector<GrupKaydi> gruplar;
    ::setgrent();
    const bool grup_listesi = hepsini_oku<group>(::getgrent_r, [&](const group& g) {
        GrupKaydi kayit{g.gr_name, g.gr_gid, {}};
        for (char* const* uye = g.gr_mem; uye && *uye; ++uye) kayit.uyeler.emplace_back(*uye);
        gruplar.push_back(std::move(kayit));
        sonuc.gruplar.try_emplace(g.gr_gid, g.gr_name);
    });
    ::endgrent();
    // A file that cannot be opened reads as empty: the user's own account
    // tells that the user database was there.
    sonuc.okundu = kisiler && grup_listesi && sonuc.kullanicilar.contains(::geteuid());
    sonuc.ortak = baskalarinin_gruplari(::geteuid(), hesaplar, gruplar);
    return sonuc;
}

// Who may be in a group does not change while the program runs.
const Veritabanlari& veritabanlari() {
    static const auto okunan = veritabanlari_oku();
    return okunan;
}

// The name the first entry gives, or the number; asks nothing more of the
// databases than grup_yalniz_kullanicinin does.
template <class Kimlik>
std::string adi(const std::map<Kimlik, std::string>& adlar, Kimlik kimlik) {
    const auto i = adlar.find(kimlik);
    return i != adlar.end() && !i->second.empty() ? i->second : std::to_string(kimlik);
}

std::string grup_adi(gid_t gid) { return adi(veritabanlari().gruplar, gid); }

// Who else may write to the folder `yer` but everyone: its group, or an entry
// of its access list, with the mask there; a list that cannot be read may let
// anyone. Nothing when nobody.
std::optional<Red> kim_yazar(const struct stat& durum, const std::filesystem::path& yer) {
    const auto liste = erisim_listesi::oku(yer);
    if (!liste) {
        const int hata = errno;
        return Red{Sorun::baskalarina_acik, yer, Red::Yazan::yok, "", hata};
    }
    if (liste->empty()) {
        if ((durum.st_mode & S_IWGRP) == 0 || grup_yalniz_kullanicinin(durum.st_gid))
            return std::nullopt;
        return Red{Sorun::baskalarina_acik, yer, Red::Yazan::grup, grup_adi(durum.st_gid)};
    }
    const auto yazan = erisim_listesi::baska_yazan(*liste, durum.st_gid, guvenilir_sahip,
                                                   grup_yalniz_kullanicinin);
    if (!yazan) return std::nullopt;
    using Tur = erisim_listesi::Yazan::Tur;
    switch (yazan->tur) {
        case Tur::kullanici:
            return Red{Sorun::baskalarina_acik, yer, Red::Yazan::listedeki_kullanici,
                       adi(veritabanlari().kullanicilar, static_cast<uid_t>(yazan->kimlik))};
        case Tur::grup:
            return Red{Sorun::baskalarina_acik, yer, Red::Yazan::listedeki_grup,
                       grup_adi(yazan->kimlik)};
        case Tur::sahip_grubu:
            break;
    }
    return Red{Sorun::baskalarina_acik, yer, Red::Yazan::grup, grup_adi(yazan->kimlik)};
}

// A folder passed on the way to the user's files: another user could put
// something else in the place of what it holds, unless only the user or root
// owns it and nobody else may write to it, or its sticky bit keeps others
// from renaming what is not theirs. An owner outside the namespace stands for
// root, but its sticky bit keeps nobody out: that owner may be any user there.
std::optional<Red> ust_sorunu(const struct stat& durum, const std::filesystem::path& yer) {
    if (!S_ISDIR(durum.st_mode)) return Red{Sorun::klasor_degil, yer};
    const bool disarida = disaridan(durum.st_uid);
    if (!guvenilir_sahip(durum.st_uid) && !disarida) return Red{Sorun::baskasinin, yer};
    const auto acik =
        (durum.st_mode & S_IWOTH) != 0 ? Red{Sorun::baskalarina_acik, yer} : kim_yazar(durum, yer);
    if (acik && ((durum.st_mode & S_ISVTX) == 0 || disarida)) return acik;
    return std::nullopt;
}

// The folder `yer` could not be looked at, as errno says.
Red ulasilamaz(const std::filesystem::path& yer) {
    const int hata = errno;
    return Red{Sorun::ulasilamaz, yer, Red::Yazan::yok, "", hata};
}

// As many links as the system follows in one path.
constexpr int BAG_AZAMI = 40;

// Follows `yol` as the system does, through links, checking each folder it
// passes (ust_sorunu) and each link it meets (the user's or root's). Gives in
// `gercek` the path without links where it leads; a part that does not exist
// yet is added as it is written. What is found at the end is not checked.
std::optional<Red> yuru(const std::filesystem::path& yol, std::filesystem::path& gercek) {
    namespace fs = std::filesystem;
    // The names still to walk, the next one last.
    std::vector<std::string> kalan;
    const auto ekle = [&kalan](const fs::path& p) {
        std::vector<std::string> adlar;
        for (const auto& ad : p.relative_path())
            if (!ad.empty() && ad != ".") adlar.push_back(ad);
        kalan.insert(kalan.end(), adlar.rbegin(), adlar.rend());
    };
    // Every owner the namespace does not map shows as the user does.
    static const bool tasmada = tasma_kimligindesin(::geteuid());
    if (tasmada) return Red{Sorun::ayirt_edilemez, yol};
    ekle(fs::absolute(yol));
    fs::path simdi = "/";
    struct stat durum {};
    if (::lstat("/", &durum) != 0) return ulasilamaz("/");
    if (auto red = ust_sorunu(durum, "/")) return red;
    int baglar = 0;
    while (!kalan.empty()) {
        const std::string ad = std::move(kalan.back());
        kalan.pop_back();
        // What came before holds no link, so its parent is the folder above.
        if (ad == "..") {
            simdi = simdi.parent_path();
            continue;
        }
        const fs::path aday = simdi / ad;
        if (::lstat(aday.c_str(), &durum) != 0) {
            if (errno != ENOENT) return ulasilamaz(aday);
            gercek = aday;
            for (auto i = kalan.rbegin(); i != kalan.rend(); ++i) gercek /= *i;
            gercek = gercek.lexically_normal();
            return std::nullopt;
        }
        if (S_ISLNK(durum.st_mode)) {
            // One that shows as the overflow id may be any user's: never followed.
            if (!guvenilir_sahip(durum.st_uid)) return Red{Sorun::bag, aday};
            if (++baglar > BAG_AZAMI) return Red{Sorun::bag_sonu_yok, aday};
            std::error_code hata;
            const fs::path hedef = fs::read_symlink(aday, hata);
            if (hata) return Red{Sorun::klasor_degil, aday};
            if (hedef.is_absolute()) simdi = "/";
            ekle(hedef);
            continue;
        }
        simdi = aday;
        if (kalan.empty()) break;
        if (auto red = ust_sorunu(durum, aday)) return red;
    }
    gercek = simdi;
    return std::nullopt;
}

std::string yer_cumlesi(const Red& red, const std::filesystem::path& ad, bool klasor) {
    const std::string yer = red.yer.string();
    std::string cumle;
    switch (red.sorun) {
        case Sorun::olusturulamadi:
            cumle = "the folder " + yer + " cannot be created";
            break;
        case Sorun::ulasilamaz:
            cumle = "the folder " + yer + " cannot be reached: " + std::strerror(red.hata);
            break;
        case Sorun::ayirt_edilemez:
            cumle =
                "in this user namespace your user id shows as the overflow id, as every owner "
                "it does not map does, so nobody's folders on the way to " +
                yer + " can be told from yours; run it outside such a namespace";
            break;
        case Sorun::bag:
            cumle = "the link " + yer + " belongs to another user";
            break;
        case Sorun::bag_sonu_yok:
            cumle = "the links at " + yer + " do not end";
            break;
        case Sorun::klasor_degil:
            cumle = yer + " is not a folder";
            break;
        case Sorun::dosya_degil:
            cumle = yer + " is not a regular file";
            break;
        case Sorun::baskasinin:
            cumle = (klasor ? "the folder " : "") + yer + " belongs to another user";
            break;
        case Sorun::baskalarina_acik:
            if (red.hata != 0) {
                cumle = "the access list of the folder " + yer + " cannot be read (" +
                        std::strerror(red.hata) + "), so other users may write to it";
                break;
            }
            cumle = "other users may write to the folder " + yer;
            switch (red.yazan) {
                case Red::Yazan::yok:
                    break;
                case Red::Yazan::grup:
                    cumle += " through its group \"" + red.ad + "\"";
                    break;
                case Red::Yazan::listedeki_kullanici:
                    cumle += " through its access list entry for user \"" + red.ad + "\"";
                    break;
                case Red::Yazan::listedeki_grup:
                    cumle += " through its access list entry for group \"" + red.ad + "\"";
                    break;
            }
            break;
    }
    if (red.yer != ad) cumle += ", on the way to " + ad.string();
    return cumle;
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

bool guvenilir_sahip(uid_t sahip) { return sahip == ::geteuid() || sahip == 0; }

std::optional<uid_t> disaridaki_sahip(const std::filesystem::path& kok) {
    const auto tasma = proc_oku(kok / "proc/sys/kernel/overflowuid");
    const auto harita = proc_oku(kok / "proc/self/uid_map");
    if (!tasma || !harita) return std::nullopt;
    const auto kimlik = sayilar(*tasma);
    // Lines of three: the first id inside, the first outside, how many.
    const auto araliklar = sayilar(*harita);
    if (!kimlik || kimlik->size() != 1 || !araliklar || araliklar->size() % 3 != 0)
        return std::nullopt;
    const std::uint64_t sahip = kimlik->front();
    if (sahip > std::numeric_limits<uid_t>::max()) return std::nullopt;
    // A namespace that maps root inside has a root of its own, and an owner it
    // does not map is not that root.
    if (eslenir(*araliklar, 0) || eslenir(*araliklar, sahip)) return std::nullopt;
    return static_cast<uid_t>(sahip);
}

std::set<gid_t> baskalarinin_gruplari(uid_t kullanici, const std::vector<Hesap>& hesaplar,
                                      const std::vector<GrupKaydi>& gruplar) {
    const auto baskasi = [kullanici](uid_t uid) { return uid != kullanici && uid != 0; };
    std::set<gid_t> sonuc;
    // As the user database would find a name: its first entry.
    std::unordered_map<std::string_view, uid_t> kimlikler;
    for (const auto& h : hesaplar) {
        kimlikler.emplace(h.ad, h.uid);
        if (baskasi(h.uid)) sonuc.insert(h.grup);
    }
    for (const auto& g : gruplar)
        for (const auto& uye : g.uyeler)
            if (const auto k = kimlikler.find(uye); k == kimlikler.end() || baskasi(k->second)) {
                sonuc.insert(g.gid);
                break;
            }
    return sonuc;
}

bool grup_yalniz_kullanicinin(gid_t grup) {
    static const auto eslenmeyen = eslenmeyen_kimlik("gid");
    if (eslenmeyen == grup) return false;
    const auto& v = veritabanlari();
    return v.okundu && v.gruplar.contains(grup) && !v.ortak.contains(grup);
}

std::optional<std::uint32_t> eslenmeyen_kimlik(std::string_view tur,
                                               const std::filesystem::path& kok) {
    const auto [tasma, araliklar] = tasma_ve_harita(tur, kok);
    if (araliklar && eslenir(*araliklar, tasma)) return std::nullopt;
    return tasma;
}

bool tasma_kimligindesin(uid_t kullanici, const std::filesystem::path& kok) {
    const auto [tasma, araliklar] = tasma_ve_harita("uid", kok);
    return kullanici == tasma && !(araliklar && hepsini_esler(*araliklar));
}

std::optional<Red> hazirla(const std::filesystem::path& klasor, Erisim erisim) {
    std::filesystem::path gercek;
    if (auto red = yuru(klasor, gercek)) return red;
    struct stat durum {};
    if (::lstat(gercek.c_str(), &durum) != 0) {
        if (errno != ENOENT) return ulasilamaz(gercek);
        if (!ozel_olustur(gercek) || ::lstat(gercek.c_str(), &durum) != 0)
            return Red{Sorun::olusturulamadi, gercek};
    }
    if (S_ISLNK(durum.st_mode)) return Red{Sorun::bag, gercek};
    if (!S_ISDIR(durum.st_mode)) return Red{Sorun::klasor_degil, gercek};
    if (durum.st_uid != ::geteuid()) return Red{Sorun::baskasinin, gercek};
    if (erisim == Erisim::kapali) {
        if ((durum.st_mode & 077) != 0) return Red{Sorun::baskalarina_acik, gercek};
        return std::nullopt;
    }
    if ((durum.st_mode & S_IWOTH) != 0) return Red{Sorun::baskalarina_acik, gercek};
    // A group nobody else can be in may write, as a group per user with a
    // mask of 002 has it; others are taken away. With an access list the
    // group bits are its mask, so clearing them leaves its entries no rights.
    if (auto red = kim_yazar(durum, gercek);
        red && ::chmod(gercek.c_str(), durum.st_mode & 0700) != 0)
        return red;
    return std::nullopt;
}

std::optional<Red> dosya_yeri(const std::filesystem::path& dosya, std::filesystem::path& gercek) {
    if (auto red = yuru(dosya, gercek)) return red;
    struct stat durum {};
    if (::lstat(gercek.c_str(), &durum) != 0) return std::nullopt;
    if (!S_ISREG(durum.st_mode)) return Red{Sorun::dosya_degil, gercek};
    if (!guvenilir_sahip(durum.st_uid)) return Red{Sorun::baskasinin, gercek};
    return std::nullopt;
}

KlasorReddedildi::KlasorReddedildi(const std::filesystem::path& klasor, const Red& red,
                                   std::source_location yer)
    : Reddedildi(yer_cumlesi(red, klasor, true), yer) {}

DosyaReddedildi::DosyaReddedildi(const std::filesystem::path& dosya, const Red& red,
                                 std::source_location yer)
    : Reddedildi(yer_cumlesi(red, dosya, false), yer) {}

DosyaReddedildi::DosyaReddedildi(const std::filesystem::path& dosya, int hata,
                                 std::source_location yer)
    : Reddedildi("the file " + dosya.string() + " cannot be opened: " + std::strerror(hata), yer) {}

int ac(const std::filesystem::path& dosya, int bayraklar, std::filesystem::path& gercek) {
    if (const auto red = dosya_yeri(dosya, gercek)) throw DosyaReddedildi(dosya, *red);
    // Every folder on the way is checked: nobody else can put anything at the
    // name now. The user's own programs still can, and a named pipe put there
    // would keep an open for writing waiting for a reader, for good.
    const int fd = ::open(gercek.c_str(), bayraklar | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    // A pipe without a reader, a socket or a missing device: no regular file.
    if (fd < 0 && errno == ENXIO) throw DosyaReddedildi(dosya, Red{Sorun::dosya_degil, gercek});
    if (fd < 0) throw DosyaReddedildi(dosya, errno);
    struct stat durum {};
    std::optional<Sorun> sorun;
    if (::fstat(fd, &durum) != 0 || !S_ISREG(durum.st_mode))
        sorun = Sorun::dosya_degil;
    else if (!guvenilir_sahip(durum.st_uid))
        sorun = Sorun::baskasinin;
    if (sorun) {
        ::close(fd);
        throw DosyaReddedildi(dosya, Red{*sorun, gercek});
    }
    if (!(bayraklar & O_NONBLOCK) && !beklemeli_yap(fd)) {
        const int hata = errno;
        ::close(fd);
        throw DosyaReddedildi(dosya, hata);
    }
    return fd;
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
