#include "kabuk/gunluk.h"

#include <cxxabi.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <mutex>
#include <opencv2/core.hpp>
#include <system_error>
#include <thread>
#include <typeinfo>

#include "cekirdek/dosya_oku.h"
#include "cekirdek/hatalar.h"
#include "kabuk/cokme.h"
#include "kabuk/hepsini_yaz.h"
#include "kabuk/veri_klasoru.h"
#include "kabuk/yollar.h"

namespace vesikon::gunluk {

namespace {

constexpr std::string_view KAYDEDICI = "vesikon";
constexpr long long MAX_BAYT = 1048576;

// Holds an exclusive flock on a file for as long as it lives; a file that
// is not there (-1) or cannot be locked guards nothing.
class SurecKilidi {
public:
    explicit SurecKilidi(int fd) : _fd(fd) {
        while (_fd >= 0 && ::flock(_fd, LOCK_EX) != 0)
            if (errno != EINTR) _fd = -1;
    }
    ~SurecKilidi() {
        if (_fd >= 0) ::flock(_fd, LOCK_UN);
    }
    SurecKilidi(const SurecKilidi&) = delete;
    SurecKilidi& operator=(const SurecKilidi&) = delete;

private:
    int _fd;
};

// The rotating log file. Every process that shares the data folder appends to
// it, so the size is asked of the file itself and a file that another process
// rotated away is left for the new one. A lock file beside it, held across
// the size test, the rotation and the write, lets only one of them rotate.
class DonenDosya {
public:
    // Through the user's own link the file is the link's target, and it is
    // rotated where it lies.
    void ac(const std::filesystem::path& yol) {
        _benimse(veri_klasoru::ac(yol, O_WRONLY | O_APPEND | O_CREAT, _yol));
        auto kilit_yolu = _yol;
        kilit_yolu += KILIT_EKI;
        // Without it the lines are still written; only the rotation of two
        // processes at once is then unguarded.
        _ortak_kilit = ::open(kilit_yolu.c_str(),
                              O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
        // One another user placed there, they could hold for ever.
        struct stat durum {};
        if (_ortak_kilit >= 0 && (::fstat(_ortak_kilit, &durum) != 0 || !S_ISREG(durum.st_mode) ||
                                  !veri_klasoru::guvenilir_sahip(durum.st_uid))) {
            ::close(_ortak_kilit);
            _ortak_kilit = -1;
        }
    }

    // Never fails towards the caller: a line that cannot be written is lost.
    void yaz(std::string_view satir) {
        const std::lock_guard kilit(_kilit);
        const SurecKilidi ortak(_ortak_kilit);
        // Asked only under the lock: another process may have rotated since.
        if (_baska_dosya()) _yeniden_ac();
        if (_fd < 0) return;
        struct stat durum {};
        if (fstat(_fd, &durum) == 0 && durum.st_size > 0 &&
            durum.st_size + static_cast<long long>(satir.size()) >= MAX_BAYT)
            _dondur();
        if (_fd < 0) return;
        hepsini_yaz(_fd, satir);
    }

private:
    // Only a regular file: a named pipe or a device put at the name would
    // hold every thread that logs, under the lock, for good (opened without
    // waiting, a pipe without a reader fails at once).
    bool _yeniden_ac() {
        const int yeni =
            ::open(_yol.c_str(),
                   O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
        if (yeni < 0) return false;
        struct stat durum {};
        if (::fstat(yeni, &durum) != 0 || !S_ISREG(durum.st_mode) || !beklemeli_yap(yeni)) {
            ::close(yeni);
            return false;
        }
        _benimse(yeni);
        return true;
    }

    void _benimse(int fd) {
        if (_fd >= 0) ::close(_fd);
        _fd = fd;
        struct stat durum {};
        fstat(_fd, &durum);
        _aygit = durum.st_dev;
        _dugum = durum.st_ino;
    }

    bool _baska_dosya() const {
        struct stat durum {};
        if (::lstat(_yol.c_str(), &durum) != 0) return true;
        return _fd < 0 || durum.st_dev != _aygit || durum.st_ino != _dugum;
    }

    std::filesystem::path _kopya(int sira) const {
        auto yol = _yol;
        yol += "." + std::to_string(sira);
        return yol;
    }

    void _dondur() {
        std::error_code yok_say;
        std::filesystem::remove(_kopya(YEDEK_SAYISI), yok_say);
        for (int i = YEDEK_SAYISI - 1; i >= 1; --i)
            if (std::filesystem::exists(_kopya(i), yok_say))
                std::filesystem::rename(_kopya(i), _kopya(i + 1), yok_say);
        std::filesystem::rename(_yol, _kopya(1), yok_say);
        if (!_yeniden_ac()) {
            ::close(_fd);
            _fd = -1;
        }
    }

    std::mutex _kilit;
    std::filesystem::path _yol;
    int _ortak_kilit = -1;
    int _fd = -1;
    dev_t _aygit = 0;
    ino_t _dugum = 0;
};

DonenDosya& dosya() {
    static DonenDosya d;
    return d;
}

std::atomic<bool> kuruldu{false};
std::thread::id ana_is_parcacigi;

constexpr std::array<std::string_view, 5> SEVIYE_ADLARI{"DEBUG   ", "INFO    ", "WARNING ",
                                                        "ERROR   ", "CRITICAL"};

std::string zaman_damgasi() {
    const auto simdi = std::chrono::system_clock::now();
    const std::time_t saniye = std::chrono::system_clock::to_time_t(simdi);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(simdi.time_since_epoch()).count() %
        1000;
    std::tm yerel{};
    localtime_r(&saniye, &yerel);
    char tampon[40];
    const size_t n = std::strftime(tampon, sizeof tampon, "%Y-%m-%d %H:%M:%S", &yerel);
    return std::string(tampon, n) + ic::bicimle(",%03d", static_cast<int>(ms));
}

// A type's or function's plain name: "a::b<c>::e<f>" gives "e".
std::string duz_ad(std::string_view ad) {
    int derinlik = 0;
    size_t bas = 0;
    for (size_t i = 0; i < ad.size(); ++i) {
        const char c = ad[i];
        if (c == '<' || c == '(' || c == '[' || c == '{') ++derinlik;
        if (c == '>' || c == ')' || c == ']' || c == '}') --derinlik;
        if (derinlik == 0 && c == ':' && i + 1 < ad.size() && ad[i + 1] == ':') bas = i + 2;
    }
    std::string sonuc(ad.substr(bas));
    if (const auto acik = sonuc.find('<'); acik != std::string::npos && acik > 0) sonuc.erase(acik);
    return sonuc;
}

// The function's bare name from a compiler signature such as
// "vesikon::Json vesikon::json_coz(std::string_view)".
std::string islev_adi(std::string_view imza) {
    int derinlik = 0;
    size_t son = imza.size();
    for (size_t i = 0; i < imza.size(); ++i) {
        const char c = imza[i];
        if (c == '(' && derinlik == 0) {
            if (imza.substr(0, i).ends_with("operator") && imza.substr(i).starts_with("()")) {
                ++i;
                continue;
            }
            son = i;
            break;
        }
        if (c == '<' || c == '[' || c == '{' || c == '(') ++derinlik;
        if (c == '>' || c == ']' || c == '}' || c == ')') --derinlik;
    }
    const std::string_view on = imza.substr(0, son);
    derinlik = 0;
    size_t bas = 0;
    for (size_t i = 0; i < on.size(); ++i) {
        const char c = on[i];
        if (c == '<' || c == '[' || c == '{' || c == '(') ++derinlik;
        if (c == '>' || c == ']' || c == '}' || c == ')') --derinlik;
        if (derinlik == 0 && c == ' ') bas = i + 1;
    }
    return duz_ad(on.substr(bas));
}

std::string dosya_adi(std::string_view yol) {
    const auto bolu = yol.find_last_of("/\\");
    return std::string(bolu == std::string_view::npos ? yol : yol.substr(bolu + 1));
}

std::string cerceve(std::string_view dosya, long satir, std::string_view islev) {
    return dosya_adi(dosya) + ":" + std::to_string(satir) + " " + islev_adi(islev);
}

std::string tur_adi_coz(const std::type_info* tur) {
    if (!tur) return "bilinmeyen";
    int durum = 0;
    std::unique_ptr<char, void (*)(void*)> cozulmus(
        abi::__cxa_demangle(tur->name(), nullptr, nullptr, &durum), std::free);
    return duz_ad(durum == 0 && cozulmus ? cozulmus.get() : tur->name());
}

[[noreturn]] void sonlandir() {
    if (auto hata = std::current_exception()) {
        if (std::this_thread::get_id() == ana_is_parcacigi)
            yakalanmamis(hata);
        else
            is_parcacigi_istisnasi(hata);
        // An uncaught error is not a crash: exit code 1, no crash report.
        std::_Exit(1);
    }
    std::abort();
}

}  // namespace

namespace ic {
std::string bicimle(const char* bicim, ...) {
    va_list a1, a2;
    va_start(a1, bicim);
    va_copy(a2, a1);
    const int n = std::vsnprintf(nullptr, 0, bicim, a1);
    va_end(a1);
    std::string s(n > 0 ? n : 0, '\0');
    if (n > 0) std::vsnprintf(s.data(), n + 1, bicim, a2);
    va_end(a2);
    return s;
}
}  // namespace ic

void Kaydedici::yaz(Seviye seviye, std::string_view mesaj) const {
    if (!kuruldu.load(std::memory_order_acquire)) return;
    std::string satir = zaman_damgasi();
    satir += ' ';
    satir += SEVIYE_ADLARI[static_cast<size_t>(seviye)];
    satir += ' ';
    satir += _ad;
    satir += ": ";
    satir += mesaj;
    satir += "\r\n";
    dosya().yaz(satir);
}

const Kaydedici& program() {
    static const Kaydedici k{std::string(KAYDEDICI)};
    return k;
}

Kaydedici kaydedici(std::string_view modul) {
    return Kaydedici(std::string(KAYDEDICI) + "." + std::string(modul));
}

const Kaydedici& kur() {
    static std::mutex kur_kilidi;
    const std::lock_guard kilit(kur_kilidi);
    if (kuruldu.load()) return program();

    // Checked before anything is made or written in them: in a folder that
    // someone else may write to, the files could be links to the user's own.
    for (const auto& klasor : {yollar::veri_dizini(), yollar::gunluk_dizini()})
        if (const auto red = veri_klasoru::hazirla(klasor))
            throw veri_klasoru::KlasorReddedildi(klasor, *red);
    dosya().ac(yollar::gunluk_dizini() / DOSYA_ADI);

    std::filesystem::path cokme_yeri;
    ic::cokme_isleyicisi_kur(
        veri_klasoru::ac(yollar::cokme_dosyasi(), O_WRONLY | O_APPEND | O_CREAT, cokme_yeri));

    ana_is_parcacigi = std::this_thread::get_id();
    std::set_terminate(sonlandir);
    kuruldu.store(true, std::memory_order_release);
    return program();
}

std::string iz_ozeti(const std::exception& hata) {
    std::string ozet = duz_ad(hata_tur_adi(hata)) + " [";
    if (const auto* bizim = dynamic_cast<const Hata*>(&hata)) {
        const auto& yer = bizim->yer();
        ozet += cerceve(yer.file_name(), static_cast<long>(yer.line()), yer.function_name());
    } else if (const auto* cv_hatasi = dynamic_cast<const cv::Exception*>(&hata)) {
        if (!cv_hatasi->file.empty())
            ozet += cerceve(cv_hatasi->file, cv_hatasi->line, cv_hatasi->func);
    }
    ozet += "]";
    if (const auto* yok = dynamic_cast<const ProgramDosyasiYok*>(&hata))
        ozet += " dosya=" + yok->yol().string();
    return ozet;
}

std::string iz_ozeti(std::exception_ptr hata) {
    if (!hata) return "bilinmeyen []";
    try {
        std::rethrow_exception(hata);
    } catch (const std::exception& e) {
        return iz_ozeti(e);
    } catch (...) {
        return tur_adi_coz(abi::__cxa_current_exception_type()) + " []";
    }
}

void cikis(std::string_view sebep) { program().info("cikis sebep=%s", sebep); }

void yakalanmamis(std::exception_ptr hata) noexcept {
    try {
        program().critical("yakalanmamis istisna: %s", iz_ozeti(hata));
    } catch (...) {
    }
}

void is_parcacigi_istisnasi(std::exception_ptr hata) noexcept {
    try {
        program().critical("yakalanmamis istisna (is parcacigi): %s", iz_ozeti(hata));
    } catch (...) {
    }
}

}  // namespace vesikon::gunluk
