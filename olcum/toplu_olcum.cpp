// Batch throughput: the preparer over 20 copies of a 12-megapixel photo,
// timed per photo, against reading and detecting one of them, which no
// batch can avoid. The target: "oran" (batch per photo / read and detect)
// at most 1.25. Each repetition measures both back to back, so both see the
// same load on the machine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <string>
#include <vector>

#include "arayuz/acma_isi.h"
#include "arayuz/toplu_isler.h"
#include "cekirdek/kok.h"
#include "cekirdek/olculer.h"
#include "sistem/algilama.h"
#include "sistem/goruntu.h"

namespace {

namespace fs = std::filesystem;
using Saat = std::chrono::steady_clock;

constexpr int KOPYA = 20;
const fs::path ORNEK = fs::path(VESIKON_ORNEKLER) / "obama.jpg";

// The shared detector, made before any timing; null without the models.
std::shared_ptr<vesikon::AlgilayiciTutucu> tutucu() {
    static const std::shared_ptr<vesikon::AlgilayiciTutucu> t = [] {
        auto yeni = std::make_shared<vesikon::AlgilayiciTutucu>();
        try {
            yeni->al();
        } catch (const std::exception&) {
            return std::shared_ptr<vesikon::AlgilayiciTutucu>();
        }
        return yeni;
    }();
    return t;
}

// Twenty files of one camera-like 3000 x 4000 portrait (the sample scaled up and
// its sides cut, with sensor grain so that it decodes like a real photo), written once
// beside the program.
const std::vector<fs::path>& kopyalar() {
    static const std::vector<fs::path> yollar = [] {
        const fs::path klasor = vesikon::paket_koku() / "olcum_verisi" / "toplu";
        fs::create_directories(klasor);
        cv::Mat foto;
        const cv::Mat ornek = vesikon::oku(ORNEK);
        const double k = 4000.0 / ornek.rows;
        cv::resize(ornek, foto, {int(ornek.cols * k + 0.5), 4000}, 0, 0, cv::INTER_CUBIC);
        foto = foto.colRange((foto.cols - 3000) / 2, (foto.cols - 3000) / 2 + 3000).clone();
        cv::Mat gren(foto.size(), CV_16SC3);
        cv::randn(gren, cv::Scalar::all(0), cv::Scalar::all(6));
        cv::add(foto, gren, foto, cv::noArray(), CV_8UC3);
        std::vector<uchar> bayt;
        cv::imencode(".jpg", foto, bayt, {cv::IMWRITE_JPEG_QUALITY, 92});
        std::vector<fs::path> v;
        for (int i = 1; i <= KOPYA; ++i) {
            v.push_back(klasor / ("12mp_" + std::to_string(i) + ".jpg"));
            std::ofstream(v.back(), std::ios::binary)
                .write(reinterpret_cast<const char*>(bayt.data()), std::streamsize(bayt.size()));
        }
        return v;
    }();
    return yollar;
}

template <class Islem>
double sure(Islem islem) {
    const auto bas = Saat::now();
    islem();
    return std::chrono::duration<double>(Saat::now() - bas).count();
}

// One whole preparer run, thread and all; the number of prepared photos.
int toplu_hazirla(const vesikon::Olcu& olcu) {
    std::vector<vesikon::KuyrukOgesi> kuyruk;
    for (const fs::path& yol : kopyalar()) kuyruk.push_back({yol});
    vesikon::HazirlamaIsi isi(kuyruk, olcu, 300, [t = tutucu()] { return t->al(); });
    int hazir = 0;
    QObject::connect(
        &isi, &vesikon::HazirlamaIsi::bitti, &isi,
        [&](const std::vector<vesikon::Hazir>& hazirlar) {
            for (const auto& h : hazirlar) hazir += h.sorun.empty();
        },
        Qt::DirectConnection);
    isi.start();
    isi.wait();
    return hazir;
}

void BM_TopluHazirlama(benchmark::State& durum) {
    if (!tutucu() || !fs::exists(ORNEK)) return durum.SkipWithError("model ya da ornek yok");
    const std::vector<vesikon::Olcu> olculer = vesikon::yukle();
    const auto olcu = std::find_if(olculer.begin(), olculer.end(),
                                   [](const vesikon::Olcu& o) { return o.kod == "tr_biyometrik"; });
    if (olcu == olculer.end()) return durum.SkipWithError("sablon yok");
    const auto algilayici = tutucu()->al();
    const fs::path tek = kopyalar().front();
    const auto okuma_algilama = [&] {
        benchmark::DoNotOptimize(algilayici->algila(vesikon::oku(tek)));
    };
    okuma_algilama();  // warms the file cache and the networks
    std::vector<double> oranlar, tekler;
    int hazir = 0;
    for (auto _ : durum) {
        const double toplu = sure([&] { hazir = toplu_hazirla(*olcu); }) / KOPYA;
        // The read-and-detect baseline right after, as the median of three.
        std::vector<double> t;
        for (int i = 0; i < 3; ++i) t.push_back(sure(okuma_algilama));
        std::nth_element(t.begin(), t.begin() + 1, t.end());
        durum.SetIterationTime(toplu);
        oranlar.push_back(toplu / t[1]);
        tekler.push_back(t[1]);
    }
    std::nth_element(oranlar.begin(), oranlar.begin() + oranlar.size() / 2, oranlar.end());
    std::nth_element(tekler.begin(), tekler.begin() + tekler.size() / 2, tekler.end());
    durum.counters["oran"] = oranlar[oranlar.size() / 2];
    durum.counters["okuma_algilama_ms"] = tekler[tekler.size() / 2] * 1000.0;
    durum.counters["hazir"] = hazir;
}

}  // namespace

// Reported time: the batch's time per photo.
BENCHMARK(BM_TopluHazirlama)
    ->Iterations(1)
    ->Repetitions(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
