// Batch throughput: the preparer over 20 copies of a 12-megapixel photo,
// timed per photo, against reading and detecting one of them, which no
// batch can avoid. The target: "oran" (batch per photo / read and detect)
// at most 1.25. Each repetition measures both back to back, so both see the
// same load on the machine. A second measure, BM_TopluBellek, gives what
// saving all of a long batch at the finest resolution holds in memory.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "arayuz/acma_isi.h"
#include "arayuz/toplu_isler.h"
#include "cekirdek/kok.h"
#include "cekirdek/olculer.h"
#include "sistem/algilama.h"
#include "sistem/bellek.h"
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

std::vector<vesikon::KuyrukOgesi> kuyruk(int adet) {
    std::vector<vesikon::KuyrukOgesi> v;
    for (int i = 0; i < adet; ++i) v.push_back({kopyalar()[i % KOPYA]});
    return v;
}

vesikon::AlgilayiciAl algilayici_al() {
    return [t = tutucu()] { return t->al(); };
}

// One whole preparer run, thread and all, over `adet` queue entries that
// take the copies in turn; the number of photos prepared.
int toplu_hazirla(const vesikon::Olcu& olcu, int dpi, int adet) {
    vesikon::HazirlamaIsi isi(kuyruk(adet), olcu, dpi, algilayici_al());
    int hazir = 0;
    QObject::connect(
        &isi, &vesikon::HazirlamaIsi::bitti, &isi,
        [&](const vesikon::HazirListesi& hazirlar) {
            for (const auto& h : *hazirlar) hazir += h.sorun.empty();
        },
        Qt::DirectConnection);
    isi.start();
    isi.wait();
    return hazir;
}

// The results of a preparer reach the window through a queued signal, which
// needs an event loop on this thread.
void uygulama_kur() {
    static int argc = 1;
    static char ad[] = "vesikon_olcum";
    static char* argv[] = {ad, nullptr};
    if (!QCoreApplication::instance()) static QCoreApplication uygulama(argc, argv);
}

struct KayitSonuc {
    int hazir = 0;              // photos prepared
    int yazilan = 0;            // files written
    std::size_t jpeg_bayt = 0;  // the bytes of the prepared photos
};

// Save-all as the window runs it, without its questions: the preparer over
// `adet` entries, its results taken on this thread from its signal once its
// thread has ended, every prepared photo made a job, and the writer writing
// them into `klasor`.
KayitSonuc hepsini_kaydet(const vesikon::Olcu& olcu, int dpi, int adet, const fs::path& klasor) {
    uygulama_kur();
    vesikon::HazirlamaIsi hazirlayan(kuyruk(adet), olcu, dpi, algilayici_al());
    std::unique_ptr<vesikon::YazmaIsi> yazan;
    KayitSonuc sonuc;
    QEventLoop dongu;
    // A long run says how far it has got, on the console beside the results.
    QObject::connect(
        &hazirlayan, &vesikon::HazirlamaIsi::ilerleme, &dongu,
        [](int yapilan, int toplam) {
            if (yapilan % 50 == 0 || yapilan == toplam)
                std::fprintf(stderr, "hazirlanan: %d / %d\n", yapilan, toplam);
        },
        Qt::DirectConnection);
    QObject::connect(&hazirlayan, &vesikon::HazirlamaIsi::bitti, &dongu,
                     [&](const vesikon::HazirListesi& liste) {
                         hazirlayan.wait();
                         std::vector<vesikon::Hazir> hazirlar = std::move(*liste);
                         std::vector<int> secilen;
                         for (std::size_t i = 0; i < hazirlar.size(); ++i) {
                             if (!hazirlar[i].sorun.empty()) continue;
                             secilen.push_back(static_cast<int>(i));
                             sonuc.jpeg_bayt += hazirlar[i].jpeg.size();
                         }
                         sonuc.hazir = static_cast<int>(secilen.size());
                         yazan = std::make_unique<vesikon::YazmaIsi>(
                             vesikon::yazma_isleri(std::move(hazirlar), secilen, olcu.kod), klasor);
                         QObject::connect(yazan.get(), &vesikon::YazmaIsi::bitti, &dongu,
                                          [&](int yazilan, int) { sonuc.yazilan = yazilan; });
                         QObject::connect(yazan.get(), &QThread::finished, &dongu,
                                          &QEventLoop::quit);
                         std::fprintf(stderr, "yaziliyor: %zu dosya\n", secilen.size());
                         yazan->start();
                     });
    hazirlayan.start();
    dongu.exec();
    hazirlayan.wait();
    if (yazan) yazan->wait();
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

// Waits, at most a minute, for the memory freed so far to have gone back
// from the background (bellegi_arkada_geri_ver); false if it has not.
bool geri_verme_bitsin() {
    for (int i = 0; i < 6000 && vesikon::bellek_ic::arkada_geri_veriliyor(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return !vesikon::bellek_ic::arkada_geri_veriliyor();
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
        const double toplu = sure([&] { hazir = toplu_hazirla(*olcu, 300, KOPYA); }) / KOPYA;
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

// Memory of saving all of a batch of 400 photos at 600 dpi: the peak growth
// of the process over the whole run, preparing, handing over and writing, as
// a ratio to the bytes of the written photos ("oran"; target at most 1.3,
// each photo's JPEG held once, with room for the one photo being prepared),
// and per photo ("bellek_foto", "jpeg_foto"); and what the process still
// holds once the batch is over and the workers' memory has gone back to the
// system, beyond what it held before ("kalan", never below 0). Sizes are in
// bytes, shown in binary units (Ki, Mi).
void BM_TopluBellek(benchmark::State& durum) {
    constexpr int ADET = 400;
    if (!tutucu() || !fs::exists(ORNEK)) return durum.SkipWithError("model ya da ornek yok");
    const auto olcu = olcu_bul("tr_biyometrik");
    if (!olcu) return durum.SkipWithError("sablon yok");
    const fs::path klasor = vesikon::paket_koku() / "olcum_verisi" / "toplu_cikti";
    toplu_hazirla(*olcu, 600, 1);  // warms the file cache and the networks
    KayitSonuc sonuc;
    long buyume_kb = -1;
    std::optional<long> kalan_kb;
    for (auto _ : durum) {
        fs::remove_all(klasor);
        fs::create_directories(klasor);
        geri_verme_bitsin();
        const bool tepe_var = tepeyi_sifirla();
        const long once_kb = durum_kb("VmRSS:");
        sonuc = hepsini_kaydet(*olcu, 600, ADET, klasor);
        if (tepe_var && once_kb >= 0) buyume_kb = durum_kb("VmHWM:") - once_kb;
        if (geri_verme_bitsin()) kalan_kb = durum_kb("VmRSS:") - once_kb;
    }
    fs::remove_all(klasor);
    if (!kalan_kb) return durum.SkipWithError("bellek arkada bir dakikada geri verilmedi");
    if (buyume_kb < 0) return durum.SkipWithError("tepe bellek olculemiyor");
    if (sonuc.yazilan != ADET) return durum.SkipWithError("her fotograf yazilmadi");
    durum.counters["hazir"] = sonuc.hazir;
    durum.counters["yazilan"] = sonuc.yazilan;
    durum.counters["oran"] = double(buyume_kb) * 1024 / double(sonuc.jpeg_bayt);
    const auto bayt = [](double b) {
        return benchmark::Counter(b, benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
    };
    durum.counters["bellek_foto"] = bayt(double(buyume_kb) * 1024 / ADET);
    durum.counters["jpeg_foto"] = bayt(double(sonuc.jpeg_bayt) / ADET);
    durum.counters["kalan"] = bayt(double(std::max(*kalan_kb, 0L)) * 1024);
}

}  // namespace

// Reported time: the batch's time per photo.
BENCHMARK(BM_TopluHazirlama)
    ->Iterations(1)
    ->Repetitions(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Reported time: the whole batch of 400.
BENCHMARK(BM_TopluBellek)->Iterations(1)->Unit(benchmark::kSecond);
