// The print sheet window's refresh, which runs for every keystroke in its
// custom paper boxes: 20 tray entries on a 500 x 500 mm paper, against the
// refresh of an empty tray, each repetition measuring both back to back so
// that both see the same load. "oran" is the full refresh's time divided by
// the empty one's; "dolu_ms" and "bos_ms" are the two times.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <memory>
#include <opencv2/core.hpp>
#include <vector>

#include "arayuz/orlavik_tema/stil.h"
#include "arayuz/sayfa_penceresi.h"
#include "cekirdek/birim.h"

namespace {

using Saat = std::chrono::steady_clock;

constexpr int GIRDI = 20;
constexpr double KAGIT_MM = 500.0;

// The windows need a widget application; a bare core one made by another
// measure first cannot become one, and that run skips this measure.
bool uygulama_kur() {
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) return true;
    if (QCoreApplication::instance()) return false;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char ad[] = "vesikon_olcum";
    static char* argv[] = {ad, nullptr};
    static QApplication uygulama(argc, argv);
    vesikon::orlavik_tema::uygula(uygulama);
    return true;
}

// A 35 x 45 mm entry with camera-like noise at every offered resolution.
std::shared_ptr<vesikon::SepetOgesi> oge(int tohum) {
    auto o = std::make_shared<vesikon::SepetOgesi>();
    o->ad = "35 x 45";
    o->olcu = "olcum";
    o->genislik_mm = 35.0;
    o->yukseklik_mm = 45.0;
    for (const int dpi : vesikon::COZUNURLUKLER) {
        cv::Mat foto(vesikon::mm_px(45.0, dpi), vesikon::mm_px(35.0, dpi), CV_8UC3);
        cv::RNG(tohum * 1000 + dpi).fill(foto, cv::RNG::UNIFORM, 0, 256);
        o->fotolar[dpi] = foto;
        o->uyarilar[dpi] = {};
    }
    return o;
}

// One refresh: a new height in the custom paper's height box, as one
// keystroke there gives; the heights alternate so that each call changes it.
double yenileme_suresi(vesikon::SayfaPenceresi& pencere, bool& kisa) {
    kisa = !kisa;
    const double boy = kisa ? KAGIT_MM - 0.1 : KAGIT_MM;
    const auto bas = Saat::now();
    pencere.kagit_sec("ozel", KAGIT_MM, boy);
    return std::chrono::duration<double>(Saat::now() - bas).count();
}

double ortanca(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

void BM_SayfaOnizlemesi(benchmark::State& durum) {
    if (!uygulama_kur()) return durum.SkipWithError("pencere uygulamasi kurulamadi");
    vesikon::Sepet dolu;
    for (int i = 0; i < GIRDI; ++i) dolu.push_back(oge(i));
    vesikon::Sepet bos;
    vesikon::SayfaPenceresi dolu_pencere(dolu, 300);
    vesikon::SayfaPenceresi bos_pencere(bos, 300);
    dolu_pencere.kagit_sec("ozel", KAGIT_MM, KAGIT_MM);
    bos_pencere.kagit_sec("ozel", KAGIT_MM, KAGIT_MM);
    if (!dolu_pencere.yerlesim() || dolu_pencere.yerlesim()->kutular.size() != GIRDI)
        return durum.SkipWithError("girdiler sayfaya yerlesmedi");

    bool dolu_kisa = false, bos_kisa = false;
    std::vector<double> oranlar, dolular, boslar;
    for (auto _ : durum) {
        const double t = yenileme_suresi(dolu_pencere, dolu_kisa);
        // The empty tray's refresh is short: the median of several.
        std::vector<double> b;
        for (int i = 0; i < 9; ++i) b.push_back(yenileme_suresi(bos_pencere, bos_kisa));
        const double bos_t = ortanca(b);
        durum.SetIterationTime(t);
        oranlar.push_back(t / bos_t);
        dolular.push_back(t);
        boslar.push_back(bos_t);
    }
    durum.counters["oran"] = ortanca(oranlar);
    durum.counters["dolu_ms"] = ortanca(dolular) * 1000.0;
    durum.counters["bos_ms"] = ortanca(boslar) * 1000.0;
}

}  // namespace

// Reported time: one refresh of the full tray.
BENCHMARK(BM_SayfaOnizlemesi)
    ->Iterations(5)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
