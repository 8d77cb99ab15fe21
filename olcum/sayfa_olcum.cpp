// The print sheet window's refresh, which runs for every keystroke in its
// custom paper boxes: 20 tray entries on a 500 x 500 mm paper. The reported
// time is one refresh.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <memory>
#include <opencv2/core.hpp>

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

void BM_SayfaOnizlemesi(benchmark::State& durum) {
    if (!uygulama_kur()) return durum.SkipWithError("pencere uygulamasi kurulamadi");
    vesikon::Sepet sepet;
    for (int i = 0; i < GIRDI; ++i) sepet.push_back(oge(i));
    vesikon::SayfaPenceresi pencere(sepet, 300);
    pencere.kagit_sec("ozel", KAGIT_MM, KAGIT_MM);
    if (!pencere.yerlesim() || pencere.yerlesim()->kutular.size() != GIRDI)
        return durum.SkipWithError("girdiler sayfaya yerlesmedi");
    bool kisa = false;
    for (auto _ : durum) durum.SetIterationTime(yenileme_suresi(pencere, kisa));
}

}  // namespace

BENCHMARK(BM_SayfaOnizlemesi)
    ->Iterations(5)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
