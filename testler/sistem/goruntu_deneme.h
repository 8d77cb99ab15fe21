// Helpers of the image-file tests: a fresh fixture folder inside the build
// folder for each test, the sample photos, bytes in and out of files, an
// orientation tag put into a JPEG, and a file under many names.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>
// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

#include "cekirdek/dosya_oku.h"
#include "cekirdek/kok.h"
#include "sistem/goruntu.h"

namespace vesikon::deneme {

namespace fs = std::filesystem;

// The code of the image error `islem` raises; empty when it raises none.
inline std::string hata_kodu(const auto& islem) {
    try {
        islem();
        return "";
    } catch (const GoruntuHatasi& h) {
        return h.kod();
    }
}

// An empty folder of the running test's own, so parallel test processes
// never share fixtures.
inline fs::path klasor() {
    const auto* bilgi = testing::UnitTest::GetInstance()->current_test_info();
    std::string ad = std::string(bilgi->test_suite_name()) + "." + bilgi->name();
    for (char& c : ad)
        if (c == '/') c = '_';
    const fs::path yol = paket_koku() / "deneme_goruntu" / ad;
    fs::remove_all(yol);
    fs::create_directories(yol);
    return yol;
}

inline fs::path ornek(std::string_view ad) { return fs::path(VESIKON_ORNEKLER) / ad; }

inline std::string oku(const fs::path& yol) { return dosya_oku(yol); }

inline void yaz(const fs::path& yol, std::string_view veri) {
    std::ofstream dosya(yol, std::ios::binary | std::ios::trunc);
    dosya.write(veri.data(), static_cast<std::streamsize>(veri.size()));
    ASSERT_TRUE(dosya.good());
}

inline std::string be16(unsigned v) {
    return {static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)};
}
inline std::string be32(unsigned v) { return be16(v >> 16) + be16(v & 0xFFFF); }

// An APP1 Exif segment holding only orientation tags, one for each value in
// order, put right after the JFIF header of `jpeg`.
inline std::string yon_ekle(const std::string& jpeg, std::initializer_list<unsigned> yonler) {
    std::string girisler;
    for (const unsigned yon : yonler)
        girisler += be16(0x0112) + be16(3) + be32(1) + be16(yon) + be16(0);
    const std::string tiff = std::string("MM\0\x2A", 4) + be32(8) +
                             be16(static_cast<unsigned>(yonler.size())) + girisler + be32(0);
    const std::string veri = std::string("Exif\0\0", 6) + tiff;
    const std::string segment = "\xFF\xE1" + be16(static_cast<unsigned>(veri.size() + 2)) + veri;
    EXPECT_EQ(jpeg.substr(2, 2), "\xFF\xE0");
    const std::size_t app0_sonu = 4 + ((std::size_t(uint8_t(jpeg[4])) << 8) | uint8_t(jpeg[5]));
    return jpeg.substr(0, app0_sonu) + segment + jpeg.substr(app0_sonu);
}
inline std::string yon_ekle(const std::string& jpeg, unsigned yon) { return yon_ekle(jpeg, {yon}); }

// The running test's folder with the many names of one file: foto.jpg, its
// hard link sert.jpg and symbolic link sembolik.jpg, beside another file
// baska.jpg, a link kopuk.jpg to nothing and an empty folder alt.
inline fs::path yol_bicimleri() {
    const fs::path k = klasor();
    yaz(k / "foto.jpg", "x");
    yaz(k / "baska.jpg", "x");
    fs::create_hard_link(k / "foto.jpg", k / "sert.jpg");
    fs::create_symlink(k / "foto.jpg", k / "sembolik.jpg");
    fs::create_symlink(k / "yok.jpg", k / "kopuk.jpg");
    fs::create_directory(k / "alt");
    return k;
}

// A JPEG of one colour written with libjpeg itself, for what OpenCV's writer
// does not make: four components, arithmetic coding, progressive and
// arithmetic-coded at once.
inline std::string libjpeg_ile(int w, int h, J_COLOR_SPACE renk,
                               const std::vector<unsigned char>& deger, bool aritmetik = false,
                               bool ilerlemeli = false) {
    jpeg_compress_struct c{};
    jpeg_error_mgr hata{};
    c.err = jpeg_std_error(&hata);
    jpeg_create_compress(&c);
    unsigned char* cikti = nullptr;
    unsigned long boy = 0;
    jpeg_mem_dest(&c, &cikti, &boy);
    c.image_width = static_cast<JDIMENSION>(w);
    c.image_height = static_cast<JDIMENSION>(h);
    c.input_components = static_cast<int>(deger.size());
    c.in_color_space = renk;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 95, TRUE);
    c.arith_code = aritmetik ? TRUE : FALSE;
    if (ilerlemeli) jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    std::vector<unsigned char> satir(static_cast<std::size_t>(w) * deger.size());
    for (std::size_t i = 0; i < satir.size(); ++i) satir[i] = deger[i % deger.size()];
    while (c.next_scanline < c.image_height) {
        JSAMPROW p = satir.data();
        jpeg_write_scanlines(&c, &p, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::string sonuc(reinterpret_cast<char*>(cikti), boy);
    std::free(cikti);
    return sonuc;
}

}  // namespace vesikon::deneme
