// Reading and exporting a 24-megapixel photo, against libjpeg-turbo decoding
// the same bytes alone. The counter "cozme_orani" is each measure's time
// divided by that of the bare decode: reading should stay within 1.15, the export
// after reading under 0.25. Drawing an A4 print sheet of that photo's frame at
// 600 dpi is measured the same way. The memory estimate that every read
// makes before decoding is timed on its own.
#include <benchmark/benchmark.h>
#include <jpeglib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <vector>

#include "cekirdek/kok.h"
#include "cekirdek/sayfa.h"
#include "sistem/bellek.h"
#include "sistem/goruntu.h"
#include "sistem/jpeg.h"
#include "sistem/kesim.h"
#include "sistem/sayfa_ciz.h"

namespace {

using Saat = std::chrono::steady_clock;

// A camera-like 6000 x 4000 JPEG (quality 92, 4:2:0) made once, written
// beside the program: smooth light, a few shapes and sensor grain.
const std::filesystem::path& buyuk_foto() {
    static const std::filesystem::path yol = [] {
        const std::filesystem::path p = vesikon::paket_koku() / "olcum_verisi" / "24mp.jpg";
        std::filesystem::create_directories(p.parent_path());
        cv::Mat buyuk(4000, 6000, CV_8UC3);
        for (int y = 0; y < buyuk.rows; ++y)
            for (int x = 0; x < buyuk.cols; ++x)
                buyuk.at<cv::Vec3b>(y, x) =
                    cv::Vec3b(60 + x / 60, 90 + y / 40, 140 + (x + y) / 100);
        cv::ellipse(buyuk, {3000, 1900}, {700, 950}, 0, 0, 360, {90, 120, 190}, cv::FILLED,
                    cv::LINE_AA);
        cv::rectangle(buyuk, {1800, 2900}, {4200, 4000}, {60, 40, 30}, cv::FILLED);
        for (int i = 0; i < 300; ++i)
            cv::line(buyuk, {(i * 97) % 6000, (i * 53) % 4000}, {(i * 131) % 6000, (i * 71) % 4000},
                     {double(i % 255), double(i * 7 % 255), double(i * 13 % 255)}, 3, cv::LINE_AA);
        cv::Mat gren(buyuk.size(), CV_16SC3);
        cv::randn(gren, cv::Scalar::all(0), cv::Scalar::all(6));
        cv::add(buyuk, gren, buyuk, cv::noArray(), CV_8UC3);
        std::vector<uchar> bayt;
        cv::imencode(".jpg", buyuk, bayt, {cv::IMWRITE_JPEG_QUALITY, 92});
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bayt.data()),
                   static_cast<std::streamsize>(bayt.size()));
        return p;
    }();
    return yol;
}

const std::vector<unsigned char>& buyuk_foto_bayti() {
    static const std::vector<unsigned char> bayt = [] {
        std::ifstream dosya(buyuk_foto(), std::ios::binary);
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(dosya), {});
    }();
    return bayt;
}

cv::Mat yalin_coz(const std::vector<unsigned char>& bayt) {
    jpeg_decompress_struct c{};
    jpeg_error_mgr hata{};
    c.err = jpeg_std_error(&hata);
    jpeg_create_decompress(&c);
    jpeg_mem_src(&c, bayt.data(), bayt.size());
    jpeg_read_header(&c, TRUE);
    c.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&c);
    cv::Mat m(static_cast<int>(c.output_height), static_cast<int>(c.output_width), CV_8UC3);
    while (c.output_scanline < c.output_height) {
        JSAMPROW satir = m.ptr<JSAMPLE>(static_cast<int>(c.output_scanline));
        jpeg_read_scanlines(&c, &satir, 1);
    }
    jpeg_finish_decompress(&c);
    jpeg_destroy_decompress(&c);
    return m;
}

// A 35 x 45 mm frame about 2000 photo pixels wide, turned a little.
vesikon::Kirpma cerceve() {
    const double a = 2.0 * 3.14159265358979 / 180.0;
    return vesikon::Kirpma{{3000, 1900}, 2000.0 / 35, {std::sin(a), -std::cos(a)}, 35, 45};
}

void ekran_kopyasi(const cv::Mat& foto) {
    benchmark::DoNotOptimize(vesikon::kucult(foto, vesikon::EKRAN_KOPYASI).goruntu.data);
}

void kaydet(const cv::Mat& foto) {
    benchmark::DoNotOptimize(vesikon::jpg_kodla(vesikon::fotograf(foto, cerceve(), 600), 600));
}

void aktar(const cv::Mat& foto) {
    ekran_kopyasi(foto);
    kaydet(foto);
}

double sure(const auto& islem) {
    const auto bas = Saat::now();
    islem();
    return std::chrono::duration<double>(Saat::now() - bas).count();
}

// Each run is paired with a bare decode right after it, so a machine busy
// with other work slows both sides of the ratio alike. Only the measured
// work counts as the benchmark's time.
// The sample is made before the first run, so no run times its making.
void olc(benchmark::State& durum, const auto& islem) {
    const auto& bayt = buyuk_foto_bayti();
    const auto yalin = [&] { benchmark::DoNotOptimize(yalin_coz(bayt)); };
    double toplam = 0.0;
    double yalin_toplam = 0.0;
    for (auto _ : durum) {
        const double s = sure(islem);
        durum.SetIterationTime(s);
        toplam += s;
        yalin_toplam += sure(yalin);
    }
    durum.counters["cozme_orani"] = toplam / yalin_toplam;
}

void BM_YalinCozme(benchmark::State& durum) {
    const auto& bayt = buyuk_foto_bayti();
    olc(durum, [&] { benchmark::DoNotOptimize(yalin_coz(bayt)); });
}

void BM_Oku(benchmark::State& durum) {
    const auto& yol = buyuk_foto();
    olc(durum, [&] { benchmark::DoNotOptimize(vesikon::oku(yol)); });
}

void BM_OkuVeAktar(benchmark::State& durum) {
    const auto& yol = buyuk_foto();
    olc(durum, [&] { aktar(vesikon::oku(yol)); });
}

void BM_OkunduktanSonraAktar(benchmark::State& durum) {
    const cv::Mat foto = vesikon::oku(buyuk_foto());
    olc(durum, [&] { aktar(foto); });
}

// The two halves of the above: the screen copy, and the frame at 600 dpi
// encoded.
void BM_EkranKopyasi(benchmark::State& durum) {
    const cv::Mat foto = vesikon::oku(buyuk_foto());
    olc(durum, [&] { ekran_kopyasi(foto); });
}

void BM_FotografVeKodlama(benchmark::State& durum) {
    const cv::Mat foto = vesikon::oku(buyuk_foto());
    olc(durum, [&] { kaydet(foto); });
}

void BM_A4Sayfa600(benchmark::State& durum) {
    const cv::Mat foto = vesikon::fotograf(vesikon::oku(buyuk_foto()), cerceve(), 600);
    const vesikon::Sayfa sayfa = vesikon::yerlesim(35, 45, vesikon::KAGITLAR[2].second);
    olc(durum, [&] { benchmark::DoNotOptimize(vesikon::sayfa_ciz(foto, sayfa, 600).data); });
    durum.counters["kutu"] = double(sayfa.kutular.size());
}

void BM_BellekTahmini(benchmark::State& durum) {
    for (auto _ : durum) benchmark::DoNotOptimize(vesikon::kullanilabilir_bellek());
}

}  // namespace

BENCHMARK(BM_BellekTahmini)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_YalinCozme)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_Oku)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_OkuVeAktar)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_OkunduktanSonraAktar)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_EkranKopyasi)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_FotografVeKodlama)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_A4Sayfa600)->Unit(benchmark::kMillisecond)->UseManualTime();
