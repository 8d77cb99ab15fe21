// Writes the fuzzers' small starting points into the folder given: image
// files, one of each kind the photo reader meets, into goruntu/, and a small
// model into tflite/. Real photos and models are too large for a fuzzer to
// vary quickly.
//   fuzz_tohumlari <folder>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <string>
#include <vector>
// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

#include "kucuk_model.h"

namespace {

namespace fs = std::filesystem;
using Bayt = std::vector<unsigned char>;

cv::Mat desen(int w, int h, int tur) {
    cv::Mat m(h, w, CV_8UC3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) m.at<cv::Vec3b>(y, x) = cv::Vec3b(x * 9, y * 13, (x ^ y) * 7);
    cv::Mat sonuc;
    if (tur == CV_8UC1) {
        cv::extractChannel(m, sonuc, 1);
    } else if (tur == CV_8UC4) {
        std::vector<cv::Mat> k;
        cv::split(m, k);
        k.push_back(k[0]);
        cv::merge(k, sonuc);
    } else if (tur == CV_16UC3) {
        m.convertTo(sonuc, CV_16UC3, 257);
    } else {
        sonuc = m;
    }
    return sonuc;
}

Bayt kodla(const std::string& uzanti, const cv::Mat& m, const std::vector<int>& ayar = {}) {
    Bayt b;
    if (!cv::imencode(uzanti, m, b, ayar)) b.clear();
    return b;
}

// An Exif APP1 segment whose first IFD holds the orientation (and a second
// tag), in either byte order.
Bayt exif(int yon, bool kucuk_uclu) {
    const auto u16 = [&](Bayt& b, unsigned v) {
        if (kucuk_uclu)
            b.insert(b.end(), {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)});
        else
            b.insert(b.end(), {static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)});
    };
    const auto u32 = [&](Bayt& b, unsigned v) {
        if (kucuk_uclu) {
            u16(b, v & 0xFFFF);
            u16(b, v >> 16);
        } else {
            u16(b, v >> 16);
            u16(b, v & 0xFFFF);
        }
    };
    Bayt tiff = kucuk_uclu ? Bayt{'I', 'I'} : Bayt{'M', 'M'};
    u16(tiff, 0x2A);
    u32(tiff, 8);
    u16(tiff, 2);
    u16(tiff, 0x010F);  // maker, an ASCII text elsewhere
    u16(tiff, 2);
    u32(tiff, 4);
    tiff.insert(tiff.end(), {'a', 'b', 'c', 0});
    u16(tiff, 0x0112);  // orientation, one SHORT
    u16(tiff, 3);
    u32(tiff, 1);
    u16(tiff, static_cast<unsigned>(yon));
    u16(tiff, 0);
    u32(tiff, 0);
    Bayt app1{0xFF, 0xE1, 0, 0, 'E', 'x', 'i', 'f', 0, 0};
    app1.insert(app1.end(), tiff.begin(), tiff.end());
    const std::size_t uzunluk = app1.size() - 2;
    app1[2] = static_cast<unsigned char>(uzunluk >> 8);
    app1[3] = static_cast<unsigned char>(uzunluk);
    return app1;
}

Bayt exif_ile(Bayt jpeg, const Bayt& app1) {
    jpeg.insert(jpeg.begin() + 2, app1.begin(), app1.end());
    return jpeg;
}

// Written with libjpeg itself, for what OpenCV's writer does not make: four
// components (which only OpenCV's reader takes) and full-size colour.
Bayt libjpeg_ile(J_COLOR_SPACE renk, int bilesen, bool ornekleme_444) {
    jpeg_compress_struct b{};
    jpeg_error_mgr hata{};
    b.err = jpeg_std_error(&hata);
    jpeg_create_compress(&b);
    unsigned char* cikti = nullptr;
    unsigned long boy = 0;
    jpeg_mem_dest(&b, &cikti, &boy);
    b.image_width = 8;
    b.image_height = 8;
    b.input_components = bilesen;
    b.in_color_space = renk;
    jpeg_set_defaults(&b);
    if (ornekleme_444) b.comp_info[0].h_samp_factor = b.comp_info[0].v_samp_factor = 1;
    jpeg_start_compress(&b, TRUE);
    std::vector<JSAMPLE> satir(8 * bilesen);
    for (int y = 0; y < 8; ++y) {
        for (int i = 0; i < 8 * bilesen; ++i) satir[i] = static_cast<JSAMPLE>(i * 8 + y);
        JSAMPROW p = satir.data();
        jpeg_write_scanlines(&b, &p, 1);
    }
    jpeg_finish_compress(&b);
    Bayt sonuc(cikti, cikti + boy);
    jpeg_destroy_compress(&b);
    std::free(cikti);
    return sonuc;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: fuzz_tohumlari <folder>\n";
        return 2;
    }
    const fs::path klasor = fs::path(argv[1]) / "goruntu";
    fs::create_directories(klasor);
    fs::create_directories(fs::path(argv[1]) / "tflite");

    const cv::Mat renkli = desen(24, 16, CV_8UC3);
    const Bayt jpeg = kodla(".jpg", renkli, {cv::IMWRITE_JPEG_QUALITY, 90});
    Bayt kuyruklu = jpeg;
    kuyruklu.insert(kuyruklu.end(), {0, 0, 0, 0x18, 'f', 't', 'y', 'p', 0xFF, 0xD8, 0xFF});

    const std::vector<std::pair<std::string, Bayt>> tohumlar = {
        {"renkli.jpg", jpeg},
        {"gri.jpg", kodla(".jpg", desen(16, 16, CV_8UC1))},
        {"asamali.jpg", kodla(".jpg", renkli, {cv::IMWRITE_JPEG_PROGRESSIVE, 1})},
        {"yeniden_baslatma.jpg", kodla(".jpg", renkli, {cv::IMWRITE_JPEG_RST_INTERVAL, 2})},
        {"ornekleme_444.jpg", libjpeg_ile(JCS_RGB, 3, true)},
        {"exif_6_ii.jpg", exif_ile(jpeg, exif(6, true))},
        {"exif_8_mm.jpg", exif_ile(jpeg, exif(8, false))},
        {"cmyk.jpg", libjpeg_ile(JCS_CMYK, 4, false)},
        {"kuyruklu.jpg", kuyruklu},
        {"renkli.png", kodla(".png", desen(8, 8, CV_8UC3))},
        {"gri.png", kodla(".png", desen(8, 8, CV_8UC1))},
        {"saydam.png", kodla(".png", desen(8, 8, CV_8UC4))},
        {"derin.png", kodla(".png", desen(8, 8, CV_16UC3))},
        {"renkli.bmp", kodla(".bmp", desen(4, 4, CV_8UC3))},
        {"renkli.tiff", kodla(".tiff", desen(4, 4, CV_8UC3))},
        {"renkli.webp", kodla(".webp", desen(8, 8, CV_8UC3))},
    };
    const auto yaz = [](const fs::path& yol, const Bayt& bayt) {
        std::ofstream dosya(yol, std::ios::binary | std::ios::trunc);
        dosya.write(reinterpret_cast<const char*>(bayt.data()),
                    static_cast<std::streamsize>(bayt.size()));
        return dosya.good();
    };
    for (const auto& [ad, bayt] : tohumlar) {
        if (bayt.empty()) {
            std::cerr << ad << ": this OpenCV cannot write it; skipped\n";
            continue;
        }
        if (!yaz(klasor / ad, bayt)) return 1;
    }
    return yaz(fs::path(argv[1]) / "tflite" / "kucuk.tflite", vesikon::fuzz::kucuk_model()) ? 0 : 1;
}
