#include "arayuz/toplu_isler.h"

#include <cstring>
#include <exception>
#include <memory>

#include "cekirdek/hatalar.h"
#include "kabuk/gunluk.h"
#include "sistem/algilama.h"
#include "sistem/bellek.h"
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

}  // namespace

HazirlamaIsi::HazirlamaIsi(std::vector<KuyrukOgesi> kuyruk, Olcu olcu_, int dpi,
                           AlgilayiciAl algilayici_al, QObject* ust)
    : QThread(ust),
      olcu(std::move(olcu_)),
      _kuyruk(std::move(kuyruk)),
      _dpi(dpi),
      _algilayici_al(std::move(algilayici_al)) {
    qRegisterMetaType<HazirListesi>();
}

void HazirlamaIsi::run() {
    const auto& log = gunluk_();
    const int toplam = static_cast<int>(_kuyruk.size());
    // Null only when not even the empty list could be made.
    HazirListesi hazirlar;
    try {
        hazirlar = std::make_shared<std::vector<Hazir>>();
        for (int i = 0; i < toplam; ++i) {
            if (_iptal.load()) break;
            const KuyrukOgesi& oge = _kuyruk[static_cast<size_t>(i)];
            try {
                // Held to the end of the photo, whatever the owner does meanwhile.
                const std::shared_ptr<YuzAlgilayici> algilayici = _algilayici_al();
                if (!algilayici) throw GecersizDeger("yuz algilayici yok");
                hazirlar->push_back(hazirla(oge, olcu, _dpi, *algilayici));
            } catch (const GoruntuHatasi& hata) {
                hazirlar->push_back(Hazir{oge.yol, {}, {}, false, hata.kod()});
            } catch (...) {
                sessizce([&] {
                    log.error("toplu hazirlama: %s", gunluk::iz_ozeti(std::current_exception()));
                });
                hazirlar->push_back(Hazir{oge.yol, {}, {}, false, "beklenmeyen"});
            }
            emit ilerleme(i + 1, toplam);
        }
    } catch (...) {
        // Only a result that could not even be stored ends the loop early;
        // what was prepared still goes back.
        sessizce(
            [&] { log.error("toplu hazirlama: %s", gunluk::iz_ozeti(std::current_exception())); });
    }
    bellegi_arkada_geri_ver();
    const int hazir = hazirlar ? static_cast<int>(hazirlar->size()) : 0;
    sessizce([&] { log.info("toplu hazirlama: %d / %d fotograf", hazir, toplam); });
    sessizce([&] { emit bitti(hazirlar); });
}

YazmaIsi::YazmaIsi(std::vector<Is> isler, std::filesystem::path klasor, QObject* ust)
    : QThread(ust), _isler(std::move(isler)), _klasor(std::move(klasor)) {}

void YazmaIsi::dosya_yaz(std::string_view veri, const std::filesystem::path& klasor,
                         const std::filesystem::path& taban) {
    yeni_dosyaya_yaz(veri, klasor, taban);
}

void YazmaIsi::run() {
    const auto& log = gunluk_();
    const int toplam = static_cast<int>(_isler.size());
    int yazilan = 0;
    int baslanan = 0;
    for (auto& [veri, taban] : _isler) {
        if (_dur.load()) break;
        _yazilan.store(++baslanan);
        // A file that fails, for whatever reason, is one file not written;
        // the next is tried, and the counts always go back.
        try {
            dosya_yaz(veri, _klasor, taban);
            ++yazilan;
        } catch (const GoruntuHatasi& hata) {
            // The file by its place among the jobs and the file system's
            // reason: its name stays out of the log.
            const auto* yazilamadi = dynamic_cast<const YazilamadiHatasi*>(&hata);
            const char* neden =
                yazilamadi ? ::strerrorname_np(yazilamadi->sistem_hatasi()) : nullptr;
            if (yazilamadi && yazilamadi->ad_reddedildi()) ++_adi_reddedilen;
            sessizce([&] {
                log.warning("toplu yazma: %s dosya=%d/%d neden=%s", hata.kod(), baslanan, toplam,
                            neden ? neden : "-");
            });
        } catch (...) {
            sessizce(
                [&] { log.error("toplu yazma: %s", gunluk::iz_ozeti(std::current_exception())); });
        }
        _yazilan.store(0);
        // Held no longer than its file takes.
        std::string().swap(veri);
    }
    bellegi_arkada_geri_ver();
    if (baslanan < toplam)
        sessizce([&] { log.warning("toplu yazma durdu: %d dosya yazilmadi", toplam - baslanan); });
    sessizce([&] { log.info("toplu yazma: %d / %d dosya", yazilan, toplam); });
    sessizce([&] { emit bitti(yazilan, toplam - yazilan); });
}

std::vector<YazmaIsi::Is> yazma_isleri(std::vector<Hazir> hazirlar, const std::vector<int>& secilen,
                                       const std::string& olcu_kodu) {
    std::vector<YazmaIsi::Is> isler;
    isler.reserve(secilen.size());
    for (const int i : secilen) {
        Hazir& h = hazirlar.at(static_cast<std::size_t>(i));
        isler.emplace_back(std::move(h.jpeg), cikti_adi(h.yol, olcu_kodu));
    }
    return isler;
}

}  // namespace vesikon
