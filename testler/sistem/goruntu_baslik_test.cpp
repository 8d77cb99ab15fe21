// Photos are weighed by their headers before a pixel is made: a file that
// claims more pixels than its bytes can code, or more than the machine can
// take, is refused at once instead of filling the memory.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <opencv2/imgcodecs.hpp>
#include <string>
#include <vector>

#include "goruntu_deneme.h"
#include "sistem/goruntu.h"
#include "testler/cekirdek/sinirli_surec.h"

namespace vesikon {
namespace {

namespace fs = std::filesystem;
using deneme::be16;
using deneme::be32;

constexpr std::uint64_t MB = 1 << 20;
constexpr std::uint64_t SINIRSIZ = std::numeric_limits<std::uint64_t>::max();

std::string kodla(const cv::Mat& m, const std::vector<int>& ayar = {}) {
    std::vector<uchar> bayt;
    EXPECT_TRUE(cv::imencode(".jpg", m, bayt, ayar));
    return {bayt.begin(), bayt.end()};
}

// The same JPEG whose frame header (marker `isaret`) claims another size.
std::string boyut_ver(std::string jpeg, const char* isaret, unsigned w, unsigned h) {
    const std::size_t sof = jpeg.find(isaret);
    EXPECT_NE(sof, std::string::npos);
    jpeg.replace(sof + 5, 4, be16(h) + be16(w));
    return jpeg;
}

std::uint32_t crc32(std::string_view v) {
    std::uint32_t c = 0xFFFFFFFF;
    for (const unsigned char b : v) {
        c ^= b;
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320 & (0u - (c & 1)));
    }
    return ~c;
}

// A black one-bit grey PNG of any size in a file a thousand times smaller
// than its pixels: the deflate stream is one zero and then copies of 258
// bytes from one byte back.
std::string sifir_png(unsigned w, unsigned h) {
    std::string akis = "\x78\x01";
    std::uint32_t birikim = 0;
    int dolu = 0;
    const auto bit = [&](unsigned b) {
        birikim |= b << dolu;
        if (++dolu == 8) akis += static_cast<char>(birikim), birikim = 0, dolu = 0;
    };
    // Huffman codes go most significant bit first.
    const auto kod = [&](unsigned k, int uzunluk) {
        for (int i = uzunluk - 1; i >= 0; --i) bit((k >> i) & 1);
    };
    const std::uint64_t ham = std::uint64_t{h} * (1 + (w + 7) / 8);
    bit(1), bit(1), bit(0);  // the last block, fixed codes
    kod(0x30, 8);            // the literal zero
    for (std::uint64_t i = 0; i < (ham - 1) / 258; ++i) kod(0xC5, 8), kod(0, 5);
    for (std::uint64_t i = 0; i < (ham - 1) % 258; ++i) kod(0x30, 8);
    kod(0, 7);  // end of block
    if (dolu) akis += static_cast<char>(birikim);
    akis += be32(static_cast<unsigned>((ham % 65521) << 16 | 1));  // Adler-32 of zeros

    const auto parca = [](std::string tur, const std::string& veri) {
        return be32(static_cast<unsigned>(veri.size())) + tur + veri + be32(crc32(tur + veri));
    };
    return std::string("\x89PNG\r\n\x1A\n", 8) +
           parca("IHDR", be32(w) + be32(h) + std::string("\x01\0\0\0\0", 5)) + parca("IDAT", akis) +
           parca("IEND", "");
}

// A few hundred bytes claiming 32768 x 32768 pixels, and a megabyte of zeros
// that inflates to them: each would take gigabytes and half a minute. On a
// machine that has only 100 MB left they are refused within a second without
// ever reaching it.
TEST(Oku, DevBoyutIddiaEdenKucukDosyaHizlaReddedilir) {
    const fs::path k = deneme::klasor();
    const std::string jpeg =
        boyut_ver(kodla(cv::Mat(8, 8, CV_8U, cv::Scalar(90))), "\xFF\xC0", 32768, 32768);
    const std::string png = sifir_png(32768, 32768);
    ASSERT_LT(png.size(), 1 * MB);
    deneme::yaz(k / "bomba.jpg", jpeg);
    deneme::yaz(k / "bomba.png", png);
    for (const char* ad : {"bomba.jpg", "bomba.png"}) {
        SCOPED_TRACE(ad);
        const int sonuc = deneme::sinirli_cocukta(
            [&] { return deneme::hata_kodu([&] { oku(k / ad); }) == "bozuk" ? 0 : 1; }, 1,
            100 * MB);
        EXPECT_EQ(sonuc, 0);
    }
}

// What each file can hold and each stated machine can take.
TEST(Oku, BoyutDosyaVeBellekleTartilir) {
    const cv::Mat foto = oku(deneme::ornek("two_people.jpg"));  // 1126 x 661
    const std::string duz = kodla(foto);
    const std::string ilerlemeli = kodla(foto, {cv::IMWRITE_JPEG_PROGRESSIVE, 1});
    const std::string gri = kodla(cv::Mat(8, 8, CV_8U, cv::Scalar(90)));
    // As few bytes as a real coder spends on a picture, about 255 pixels a
    // byte: one flat grey, progressive, with Huffman tables made for it.
    const std::string duz_renk =
        kodla(cv::Mat(4096, 4096, CV_8U, cv::Scalar(90)),
              {cv::IMWRITE_JPEG_PROGRESSIVE, 1, cv::IMWRITE_JPEG_OPTIMIZE, 1});
    struct Satir {
        const char* ad;
        std::string veri;
        std::uint64_t bellek;
        bool acilir;
    };
    const Satir satirlar[] = {
        // About 6.6 MB: the pixels twice, the screen copy, the file.
        {"foto, 8 MB", duz, 8 * MB, true},
        {"foto, 4 MB", duz, 4 * MB, false},
        // A progressive JPEG's decoder keeps every coefficient as well.
        {"ilerlemeli foto, 8 MB", ilerlemeli, 8 * MB, false},
        {"ilerlemeli foto, 16 MB", ilerlemeli, 16 * MB, true},
        {"tek renk, en az bit", duz_renk, SINIRSIZ, true},
        // A Huffman-coded JPEG holds at most 512 pixels per byte, whatever
        // the machine; an arithmetic-coded one may hold more.
        {"huffman, 4096 kare", boyut_ver(gri, "\xFF\xC0", 4096, 4096), SINIRSIZ, false},
        {"aritmetik, 4096 kare",
         boyut_ver(deneme::libjpeg_ile(8, 8, JCS_GRAYSCALE, {90}, true), "\xFF\xC9", 4096, 4096),
         SINIRSIZ, true},
        {"aritmetik, 32768 kare",
         boyut_ver(deneme::libjpeg_ile(8, 8, JCS_GRAYSCALE, {90}, true), "\xFF\xC9", 32768, 32768),
         4096 * MB, false},
        {"sifir png, 32768 kare", sifir_png(32768, 32768), 4096 * MB, false},
        {"sifir png, 2048 kare", sifir_png(2048, 2048), 64 * MB, true},
    };
    for (const auto& s : satirlar) {
        SCOPED_TRACE(s.ad);
        const std::string kod =
            deneme::hata_kodu([&] { goruntu_ic::baytlari_coz(s.veri, s.bellek); });
        EXPECT_EQ(kod, s.acilir ? "" : "bozuk");
    }
}

}  // namespace
}  // namespace vesikon
