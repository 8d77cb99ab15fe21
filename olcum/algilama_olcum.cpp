// Face detection: `algila` alone on a 12-megapixel and on a 640x480 photo
// (its cost must not grow with the photo), and opening a 24-megapixel JPEG
// to face points against reading it alone. The photos are a sample portrait
// scaled up or down. Both run on one OpenCV thread, as the targets are set
// for one core: algila under 15 ms, "acilis_orani" (open to points / read
// alone) under 1.1.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <opencv2/core/utility.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "cekirdek/kok.h"
#include "sistem/algilama.h"
#include "sistem/goruntu.h"

namespace {

namespace fs = std::filesystem;
using Saat = std::chrono::steady_clock;

const fs::path ORNEK = fs::path(VESIKON_ORNEKLER) / "obama.jpg";

// The detector, made once; null when the models or the sample are missing.
vesikon::YuzAlgilayici* algilayici() {
    static const std::unique_ptr<vesikon::YuzAlgilayici> a = []() {
        try {
            return std::make_unique<vesikon::YuzAlgilayici>();
        } catch (const std::exception&) {
            return std::unique_ptr<vesikon::YuzAlgilayici>();
        }
    }();
    return a.get();
}

// The sample portrait filling a frame of the given size: scaled to its
// height, the sides cut or repeated.
cv::Mat portre(int genislik, int yukseklik) {
    const cv::Mat ornek = vesikon::oku(ORNEK);
    cv::Mat olcekli;
    const double k = double(yukseklik) / ornek.rows;
    cv::resize(ornek, olcekli, {int(ornek.cols * k + 0.5), yukseklik}, 0, 0, cv::INTER_AREA);
    if (olcekli.cols >= genislik)
        return olcekli
            .colRange((olcekli.cols - genislik) / 2, (olcekli.cols - genislik) / 2 + genislik)
            .clone();
    cv::Mat sonuc;
    const int sol = (genislik - olcekli.cols) / 2;
    cv::copyMakeBorder(olcekli, sonuc, 0, 0, sol, genislik - olcekli.cols - sol,
                       cv::BORDER_REPLICATE);
    return sonuc;
}

// A camera-like 4000 x 6000 JPEG of the portrait, written once beside the
// program. Sensor grain keeps it from being the unnaturally smooth (and
// quick to decode) picture that scaling up alone would give.
const fs::path& buyuk_portre() {
    static const fs::path yol = [] {
        const fs::path p = vesikon::paket_koku() / "olcum_verisi" / "24mp_portre.jpg";
        fs::create_directories(p.parent_path());
        cv::Mat foto = portre(4000, 6000);
        cv::Mat gren(foto.size(), CV_16SC3);
        cv::randn(gren, cv::Scalar::all(0), cv::Scalar::all(6));
        cv::add(foto, gren, foto, cv::noArray(), CV_8UC3);
        std::vector<uchar> bayt;
        cv::imencode(".jpg", foto, bayt, {cv::IMWRITE_JPEG_QUALITY, 92});
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bayt.data()), std::streamsize(bayt.size()));
        return p;
    }();
    return yol;
}

// One OpenCV thread for the measure's duration.
class TekIsParcacigi {
public:
    TekIsParcacigi() : _onceki(cv::getNumThreads()) { cv::setNumThreads(1); }
    ~TekIsParcacigi() { cv::setNumThreads(_onceki); }

private:
    int _onceki;
};

void BM_Algila(benchmark::State& durum) {
    if (!algilayici() || !fs::exists(ORNEK)) return durum.SkipWithError("model ya da ornek yok");
    const cv::Mat foto = portre(int(durum.range(0)), int(durum.range(1)));
    const TekIsParcacigi tek;
    int yuz = 0;
    for (auto _ : durum) {
        const auto sonuc = algilayici()->algila(foto);
        yuz = sonuc ? sonuc->yuz_sayisi : 0;
        benchmark::DoNotOptimize(sonuc);
    }
    durum.counters["yuz"] = yuz;
}

// Seconds of one run of `islem`.
template <class Islem>
double sure(Islem islem) {
    const auto bas = Saat::now();
    islem();
    return std::chrono::duration<double>(Saat::now() - bas).count();
}

void BM_Acilis24MP(benchmark::State& durum) {
    if (!algilayici() || !fs::exists(ORNEK)) return durum.SkipWithError("model ya da ornek yok");
    buyuk_portre();
    const TekIsParcacigi tek;
    const bool noktalara = durum.range(0) == 1;
    int yuz = 0;
    const auto okuma = [] { return vesikon::oku(buyuk_portre()); };
    const auto acilis = [&] {
        const auto sonuc = algilayici()->algila(okuma());
        yuz = sonuc ? sonuc->yuz_sayisi : 0;
    };
    for (auto _ : durum) {
        if (noktalara)
            acilis();
        else
            benchmark::DoNotOptimize(okuma());
    }
    if (noktalara) {
        // Pairs run back to back see the same load; the median pair counts.
        std::vector<double> oranlar;
        for (int i = 0; i < 7; ++i)
            oranlar.push_back(sure(acilis) / sure([&] { benchmark::DoNotOptimize(okuma()); }));
        std::nth_element(oranlar.begin(), oranlar.begin() + 3, oranlar.end());
        durum.counters["acilis_orani"] = oranlar[3];
        durum.counters["yuz"] = yuz;
    }
}

}  // namespace

BENCHMARK(BM_Algila)
    ->ArgNames({"genislik", "yukseklik"})
    ->Args({3000, 4000})
    ->Args({640, 480})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Acilis24MP)
    ->ArgName("noktalara")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
