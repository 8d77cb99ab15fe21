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

void ekle16(Bayt& b, unsigned v) {
    b.insert(b.end(), {static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)});
}
void ekle32(Bayt& b, unsigned v) {
    ekle16(b, v >> 16);
    ekle16(b, v & 0xFFFF);
}

// A big-endian TIFF of 16 x 16 grey pixels in one uncompressed tile of
// 32 x 32: the reader weighs a tile by its own size, not the image's.
Bayt karolu_tiff() {
    const unsigned girisler[][3] = {{256, 3, 16}, {257, 3, 16},  {258, 3, 8},  {259, 3, 1},
                                    {262, 3, 1},  {277, 3, 1},   {322, 3, 32}, {323, 3, 32},
                                    {324, 4, 0},  {325, 4, 1024}};
    const unsigned veri_yeri = 8 + 2 + 12 * 10 + 4;
    Bayt b{'M', 'M', 0, 42};
    ekle32(b, 8);
    ekle16(b, 10);
    for (const auto& g : girisler) {
        ekle16(b, g[0]);
        ekle16(b, g[1]);
        ekle32(b, 1);
        const unsigned deger = g[0] == 324 ? veri_yeri : g[2];
        if (g[1] == 3) {
            ekle16(b, deger);
            ekle16(b, 0);
        } else {
            ekle32(b, deger);
        }
    }
    ekle32(b, 0);
    for (unsigned i = 0; i < 1024; ++i) b.push_back(static_cast<unsigned char>(i));
    return b;
}

// A 16 x 16 grey progressive JPEG of a DC scan and `ac` AC scans without
// data: the reader counts scans, of which a file may have at most so many.
Bayt bos_taramali_jpeg(int ac) {
    Bayt b{0xFF, 0xD8};
    const auto bolum = [&](unsigned char isaret, const Bayt& govde) {
        b.insert(b.end(), {0xFF, isaret});
        ekle16(b, static_cast<unsigned>(govde.size() + 2));
        b.insert(b.end(), govde.begin(), govde.end());
    };
    Bayt nicem(65, 1);
    nicem[0] = 0;
    bolum(0xDB, nicem);
    bolum(0xC2, {8, 0, 16, 0, 16, 1, 1, 0x11, 0});
    // One code, a zero bit: a DC difference of 0, an end of block.
    for (const unsigned char sinif : {0x00, 0x10}) {
        Bayt tablo(18, 0);
        tablo[0] = sinif;
        tablo[1] = 1;
        bolum(0xC4, tablo);
    }
    bolum(0xDA, {1, 1, 0, 0, 0, 0});
    for (int i = 0; i < ac; ++i) bolum(0xDA, {1, 1, 0, 1, 63, 0});
    b.insert(b.end(), {0xFF, 0xD9});
    return b;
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
        {"bos_taramali.jpg", bos_taramali_jpeg(8)},
        {"renkli.png", kodla(".png", desen(8, 8, CV_8UC3))},
        {"gri.png", kodla(".png", desen(8, 8, CV_8UC1))},
        {"saydam.png", kodla(".png", desen(8, 8, CV_8UC4))},
        {"derin.png", kodla(".png", desen(8, 8, CV_16UC3))},
        {"renkli.bmp", kodla(".bmp", desen(4, 4, CV_8UC3))},
        {"renkli.tiff", kodla(".tiff", desen(4, 4, CV_8UC3))},
        {"karolu.tiff", karolu_tiff()},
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
