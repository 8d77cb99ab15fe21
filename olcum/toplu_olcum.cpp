// Batch throughput: the preparer over 20 copies of a 12-megapixel photo,
// timed per photo, against reading and detecting one of them, which no
// batch can avoid. The target: "oran" (batch per photo / read and detect)
// at most 1.25. Each repetition measures both back to back, so both see the
// same load on the machine. A second measure, BM_TopluBellek, gives what a
// long batch at the finest resolution holds in memory per photo.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <optional>
#include <string>
#include <string_view>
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

struct TopluSonuc {
    int hazir = 0;                 // photos prepared
    std::size_t jpeg_bayt = 0;     // their JPEG bytes
    std::size_t tutulan_bayt = 0;  // the room those bytes take
};

// One whole preparer run, thread and all, over `adet` queue entries that
// take the copies in turn.
TopluSonuc toplu_hazirla(const vesikon::Olcu& olcu, int dpi, int adet) {
    std::vector<vesikon::KuyrukOgesi> kuyruk;
    for (int i = 0; i < adet; ++i) kuyruk.push_back({kopyalar()[i % KOPYA]});
    vesikon::HazirlamaIsi isi(kuyruk, olcu, dpi, [t = tutucu()] { return t->al(); });
    TopluSonuc sonuc;
    QObject::connect(
        &isi, &vesikon::HazirlamaIsi::bitti, &isi,
        [&](const std::vector<vesikon::Hazir>& hazirlar) {
            for (const auto& h : hazirlar) {
                sonuc.hazir += h.sorun.empty();
                sonuc.jpeg_bayt += h.jpeg.size();
                sonuc.tutulan_bayt += h.jpeg.capacity();
            }
        },
        Qt::DirectConnection);
    isi.start();
    isi.wait();
    return sonuc;
}

std::optional<vesikon::Olcu> olcu_bul(std::string_view kod) {
    for (auto& o : vesikon::yukle())
        if (o.kod == kod) return o;
    return std::nullopt;
}

// A field of /proc/self/status in kB ("VmRSS:" now, "VmHWM:" the peak);
// -1 when missing.
long durum_kb(std::string_view alan) {
    std::ifstream durum("/proc/self/status");
    for (std::string satir; std::getline(durum, satir);)
        if (satir.starts_with(alan)) return std::stol(satir.substr(alan.size()));
    return -1;
}

// Gives freed memory back, so that growth counts what a run takes rather
// than what an earlier one left free, and starts the peak over at the present
// size; false where the system cannot.
bool tepeyi_sifirla() {
    malloc_trim(0);
    std::ofstream dosya("/proc/self/clear_refs");
    dosya << "5";
    dosya.flush();
    return dosya.good();
}

void BM_TopluHazirlama(benchmark::State& durum) {
    if (!tutucu() || !fs::exists(ORNEK)) return durum.SkipWithError("model ya da ornek yok");
    const auto olcu = olcu_bul("tr_biyometrik");
    if (!olcu) return durum.SkipWithError("sablon yok");
    const auto algilayici = tutucu()->al();
    const fs::path tek = kopyalar().front();
    const auto okuma_algilama = [&] {
        benchmark::DoNotOptimize(algilayici->algila(vesikon::oku(tek)));
    };
    okuma_algilama();  // warms the file cache and the networks
    std::vector<double> oranlar, tekler;
    int hazir = 0;
    for (auto _ : durum) {
        const double toplu = sure([&] { hazir = toplu_hazirla(*olcu, 300, KOPYA).hazir; }) / KOPYA;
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

// Memory of a batch of 200 photos at 600 dpi: the peak growth of the process
// over the run per photo ("bellek_foto_kb"), against the JPEG size of a
// photo ("jpeg_foto_kb") and the room its kept bytes take ("tutulan_foto_kb").
// Each photo's encoding is kept until written, so the growth per photo should
// come near the JPEG size.
void BM_TopluBellek(benchmark::State& durum) {
    constexpr int ADET = 200;
    if (!tutucu() || !fs::exists(ORNEK)) return durum.SkipWithError("model ya da ornek yok");
    const auto olcu = olcu_bul("tr_biyometrik");
    if (!olcu) return durum.SkipWithError("sablon yok");
    toplu_hazirla(*olcu, 600, 1);  // warms the file cache and the networks
    TopluSonuc sonuc;
    long buyume_kb = -1;
    for (auto _ : durum) {
        const bool tepe_var = tepeyi_sifirla();
        const long once_kb = durum_kb("VmRSS:");
        sonuc = toplu_hazirla(*olcu, 600, ADET);
        if (tepe_var && once_kb >= 0) buyume_kb = durum_kb("VmHWM:") - once_kb;
    }
    if (buyume_kb < 0) return durum.SkipWithError("tepe bellek olculemiyor");
    durum.counters["hazir"] = sonuc.hazir;
    durum.counters["bellek_foto_kb"] = double(buyume_kb) / ADET;
    durum.counters["jpeg_foto_kb"] = double(sonuc.jpeg_bayt) / 1024 / ADET;
    durum.counters["tutulan_foto_kb"] = double(sonuc.tutulan_bayt) / 1024 / ADET;
}

}  // namespace

// Reported time: the batch's time per photo.
BENCHMARK(BM_TopluHazirlama)
    ->Iterations(1)
    ->Repetitions(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Reported time: the whole batch of 200.
BENCHMARK(BM_TopluBellek)->Iterations(1)->Unit(benchmark::kSecond);
