#include "arayuz/toplu_isler.h"

#include <exception>
#include <future>
#include <memory>
#include <system_error>

#include "cekirdek/hatalar.h"
#include "kabuk/gunluk.h"
#include "sistem/algilama.h"
#include "sistem/goruntu.h"
#include "sistem/jpeg.h"

namespace vesikon {

namespace {

const gunluk::Kaydedici& gunluk_() {
    static const gunluk::Kaydedici kaydedici = gunluk::kaydedici("arayuz.toplu");
    return kaydedici;
}

// A log line written from an error handler must not become an error of its
// own: the run has to reach its bitti.
template <class F>
void sessizce(F yaz) noexcept {
    try {
        yaz();
    } catch (...) {
    }
}

// Reads a photo on a thread of its own; where no thread can be had, the
// reading waits for the moment its pixels are asked for.
std::future<cv::Mat> ayri_oku(const std::filesystem::path& yol) {
    try {
        return std::async(std::launch::async, [yol] { return oku(yol); });
    } catch (const std::system_error&) {
        return std::async(std::launch::deferred, [yol] { return oku(yol); });
    }
}

}  // namespace

HazirlamaIsi::HazirlamaIsi(std::vector<KuyrukOgesi> kuyruk, Olcu olcu_, int dpi,
                           AlgilayiciAl algilayici_al, QObject* ust)
    : QThread(ust),
      olcu(std::move(olcu_)),
      _kuyruk(std::move(kuyruk)),
      _dpi(dpi),
      _algilayici_al(std::move(algilayici_al)) {
    qRegisterMetaType<std::vector<Hazir>>();
}

void HazirlamaIsi::run() {
    const auto& log = gunluk_();
    const int toplam = static_cast<int>(_kuyruk.size());
    std::vector<Hazir> hazirlar;
    try {
        // The next photo is read while this one is prepared: decoding keeps
        // one core busy for most of a photo's time, and the rest of the work
        // runs on OpenCV's threads beside it. What was read ahead counts only
        // in its own turn, after the stop is checked, and its errors then.
        std::future<cv::Mat> sonraki;
        for (int i = 0; i < toplam; ++i) {
            if (_iptal.load()) break;
            const KuyrukOgesi& oge = _kuyruk[static_cast<size_t>(i)];
            std::future<cv::Mat> bu = sonraki.valid() ? std::move(sonraki) : ayri_oku(oge.yol);
            if (i + 1 < toplam) sonraki = ayri_oku(_kuyruk[static_cast<size_t>(i + 1)].yol);
            try {
                // Held to the end of the photo, whatever the owner does meanwhile.
                const std::shared_ptr<YuzAlgilayici> algilayici = _algilayici_al();
                if (!algilayici) throw GecersizDeger("yuz algilayici yok");
                hazirlar.push_back(hazirla(oge, bu.get(), olcu, _dpi, *algilayici));
            } catch (const GoruntuHatasi& hata) {
                hazirlar.push_back(Hazir{oge.yol, {}, {}, false, hata.kod()});
            } catch (...) {
                sessizce([&] {
                    log.error("toplu hazirlama: %s", gunluk::iz_ozeti(std::current_exception()));
                });
                hazirlar.push_back(Hazir{oge.yol, {}, {}, false, "beklenmeyen"});
            }
            emit ilerleme(i + 1, toplam);
        }
    } catch (...) {
        // Only a result that could not even be stored ends the loop early;
        // what was prepared still goes back.
        sessizce(
            [&] { log.error("toplu hazirlama: %s", gunluk::iz_ozeti(std::current_exception())); });
    }
    sessizce([&] {
        log.info("toplu hazirlama: %d / %d fotograf", static_cast<int>(hazirlar.size()), toplam);
    });
    sessizce([&] { emit bitti(hazirlar); });
}

YazmaIsi::YazmaIsi(std::vector<Is> isler, std::filesystem::path klasor, QObject* ust)
    : QThread(ust), _isler(std::move(isler)), _klasor(std::move(klasor)) {}

void YazmaIsi::run() {
    const auto& log = gunluk_();
    const int toplam = static_cast<int>(_isler.size());
    int yazilan = 0;
    for (const auto& [veri, taban] : _isler) {
        // A file that fails, for whatever reason, is one file not written;
        // the next is tried, and the counts always go back.
        try {
            yeni_dosyaya_yaz(veri, _klasor, taban);
            ++yazilan;
        } catch (const GoruntuHatasi& hata) {
            sessizce([&] { log.warning("toplu yazma: %s", hata.kod()); });
        } catch (...) {
            sessizce(
                [&] { log.error("toplu yazma: %s", gunluk::iz_ozeti(std::current_exception())); });
        }
    }
    sessizce([&] { log.info("toplu yazma: %d / %d dosya", yazilan, toplam); });
    sessizce([&] { emit bitti(yazilan, toplam - yazilan); });
}

}  // namespace vesikon
