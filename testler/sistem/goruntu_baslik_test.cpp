// Photos are weighed by their headers before a pixel is made: a file that
// claims more pixels than its bytes can code, or more than the machine can
// take, is refused at once instead of filling the memory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <opencv2/imgcodecs.hpp>
#include <optional>
#include <string>
#include <vector>

#include "goruntu_deneme.h"
#include "kabuk/gunluk.h"
#include "kabuk/yollar.h"
#include "sistem/bellek.h"
#include "sistem/goruntu.h"
#include "testler/cekirdek/sinirli_surec.h"
#include "testler/ornekler.h"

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

// What reading `veri` came to: the image error's code, "bellek" for a photo
// the machine cannot take now, "" for an image.
std::string sonuc(const std::function<void()>& islem) {
    try {
        return deneme::hata_kodu(islem);
    } catch (const BellekYetmiyor&) {
        return "bellek";
    }
}

std::string le16(unsigned v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }
std::string le32(unsigned v) { return le16(v & 0xFFFF) + le16(v >> 16); }

// A big-endian TIFF whose first IFD holds these 12-byte entries and nothing
// after them.
std::string tiff(const std::vector<std::string>& girisler) {
    std::string v = std::string("MM\0*", 4) + be32(8) + be16(unsigned(girisler.size()));
    for (const auto& g : girisler) v += g;
    return v;
}
std::string tiff_girisi(unsigned etiket, unsigned tur, unsigned adet, unsigned deger) {
    return be16(etiket) + be16(tur) + be32(adet) + (tur == 3 ? be16(deger) + be16(0) : be32(deger));
}

// A WebP file of `boy` bytes whose first chunk `tur` states 300 x 200.
std::string webp(const char* tur, std::size_t boy) {
    std::string govde;
    if (std::string_view(tur) == "VP8 ")
        govde = std::string("\x30\x01\x00\x9D\x01\x2A", 6) + le16(300) + le16(200);
    else if (std::string_view(tur) == "VP8L")
        govde = "\x2F" + le32((300 - 1) | (200 - 1) << 14);
    else
        govde = std::string(4, '\0') + le32(300 - 1).substr(0, 3) + le32(200 - 1).substr(0, 3);
    std::string v =
        "RIFF" + le32(unsigned(boy - 8)) + "WEBP" + tur + le32(unsigned(boy - 20)) + govde;
    v.resize(boy, '\0');
    return v;
}

std::uint32_t crc32(std::string_view v) {
    std::uint32_t c = 0xFFFFFFFF;
    for (const unsigned char b : v) {
        c ^= b;
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320 & (0u - (c & 1)));
    }
    return ~c;
}

// A zlib stream of `n` zero bytes, about 160 of them to a byte: one zero
// and then copies of 258 bytes from one byte back.
std::string sifir_zlib(std::uint64_t n) {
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
    bit(1), bit(1), bit(0);  // the last block, fixed codes
    kod(0x30, 8);            // the literal zero
    for (std::uint64_t i = 0; i < (n - 1) / 258; ++i) kod(0xC5, 8), kod(0, 5);
    for (std::uint64_t i = 0; i < (n - 1) % 258; ++i) kod(0x30, 8);
    kod(0, 7);  // end of block
    if (dolu) akis += static_cast<char>(birikim);
    return akis + be32(static_cast<unsigned>((n % 65521) << 16 | 1));  // Adler-32 of zeros
}

// A PNG of `w` x `h` pixels of bit depth `bit` and colour type `renk`
// whose one IDAT chunk holds `idat`.
std::string png(unsigned w, unsigned h, unsigned bit, unsigned renk, const std::string& idat) {
    const auto parca = [](std::string tur, const std::string& veri) {
        return be32(static_cast<unsigned>(veri.size())) + tur + veri + be32(crc32(tur + veri));
    };
    const std::string ihdr =
        be32(w) + be32(h) + static_cast<char>(bit) + static_cast<char>(renk) + std::string(3, '\0');
    return std::string("\x89PNG\r\n\x1A\n", 8) + parca("IHDR", ihdr) + parca("IDAT", idat) +
           parca("IEND", "");
}

// A black one-bit grey PNG of any size in a file a thousand times smaller
// than its pixels.
std::string sifir_png(unsigned w, unsigned h) {
    return png(w, h, 1, 0, sifir_zlib(std::uint64_t{h} * (1 + (w + 7) / 8)));
}

// A big-endian TIFF of `w` x `h` grey 8-bit pixels in one strip, or in
// tiles of `karo` x `karo` when `karo` is not 0, compressed by `sikistirma`;
// `veri`, the first strip or tile, follows the one IFD.
std::string gri_tiff(unsigned w, unsigned h, unsigned sikistirma, const std::string& veri,
                     unsigned karo = 0) {
    const auto boy = static_cast<unsigned>(veri.size());
    const unsigned yer = 8 + 2 + 12 * (karo ? 10 : 9) + 4;
    std::vector<std::string> girisler = {
        tiff_girisi(256, 4, 1, w), tiff_girisi(257, 4, 1, h), tiff_girisi(258, 3, 1, 8),
        tiff_girisi(259, 3, 1, sikistirma), tiff_girisi(262, 3, 1, 1)};
    if (karo)
        girisler.insert(girisler.end(), {tiff_girisi(277, 3, 1, 1), tiff_girisi(322, 4, 1, karo),
                                         tiff_girisi(323, 4, 1, karo), tiff_girisi(324, 4, 1, yer),
                                         tiff_girisi(325, 4, 1, boy)});
    else
        girisler.insert(girisler.end(), {tiff_girisi(273, 4, 1, yer), tiff_girisi(277, 3, 1, 1),
                                         tiff_girisi(278, 4, 1, h), tiff_girisi(279, 4, 1, boy)});
    return tiff(girisler) + be32(0) + veri;
}

// A Windows BMP of `w` x `h` pixels of `bit` bits, compressed by
// `sikistirma`, with a palette for 8 bits and then `veri`.
std::string bmp(unsigned w, unsigned h, unsigned bit, unsigned sikistirma,
                const std::string& veri) {
    const std::string palet(bit == 8 ? 256 * 4 : 0, '\0');
    const auto yer = static_cast<unsigned>(54 + palet.size());
    return "BM" + le32(yer + static_cast<unsigned>(veri.size())) + le32(0) + le32(yer) + le32(40) +
           le32(w) + le32(h) + le16(1) + le16(bit) + le32(sikistirma) + std::string(20, '\0') +
           palet + veri;
}

// A grey progressive JPEG of `kenar` x `kenar` pixels, or of as many as its
// bytes may hold: a DC scan and `ac` AC scans, none with any data, which the
// decoder fills with zeros and still walks block by block.
std::string bos_taramali_jpeg(std::size_t ac, unsigned kenar = 0) {
    const auto bolum = [](char isaret, const std::string& govde) {
        return std::string("\xFF") + isaret + be16(static_cast<unsigned>(govde.size() + 2)) + govde;
    };
    // One code, a zero bit: a DC difference of 0, an end of block.
    const std::string tablo = '\x01' + std::string(15, '\0') + '\0';
    const std::string basi = bolum('\xDB', '\0' + std::string(64, '\x01')) +
                             bolum('\xC4', '\x00' + tablo) + bolum('\xC4', '\x10' + tablo);
    const std::string dc = bolum('\xDA', std::string("\x01\x01\x00\x00\x00\x00", 6));
    const std::string ac_taramasi = bolum('\xDA', std::string("\x01\x01\x00\x01\x3F\x00", 6));
    const std::size_t boy = 2 + basi.size() + 13 + dc.size() * (1 + ac) + 2;
    if (kenar == 0)
        kenar =
            static_cast<unsigned>(std::sqrt(double(boy * goruntu_ic::JPEG_BAYT_BASINA_PIKSEL))) /
            8 * 8;
    const std::string sof =
        bolum('\xC2', '\x08' + be16(kenar) + be16(kenar) + "\x01\x01\x11" + '\0');
    std::string v = "\xFF\xD8" + basi + sof + dc;
    for (std::size_t i = 0; i < ac; ++i) v += ac_taramasi;
    return v + "\xFF\xD9";
}

// A few hundred bytes claiming 32768 x 32768 pixels, and a megabyte of zeros
// that inflates to them: each would take gigabytes and half a minute. On a
// machine that has only 100 MB left they are refused within a second without
// ever reaching it (beside the room the program keeps for itself): the JPEG
// as damaged, since no such file holds so many pixels, the PNG, which can,
// as too large for the machine.
TEST(Oku, DevBoyutIddiaEdenKucukDosyaHizlaReddedilir) {
    const fs::path k = deneme::klasor();
    const std::string jpeg =
        boyut_ver(kodla(cv::Mat(8, 8, CV_8U, cv::Scalar(90))), "\xFF\xC0", 32768, 32768);
    const std::string png = sifir_png(32768, 32768);
    ASSERT_LT(png.size(), 1 * MB);
    deneme::yaz(k / "bomba.jpg", jpeg);
    deneme::yaz(k / "bomba.png", png);
    for (const auto& [ad, beklenen] : {std::pair{"bomba.jpg", "bozuk"}, {"bomba.png", "bellek"}}) {
        SCOPED_TRACE(ad);
        const int kod =
            deneme::sinirli_cocukta([&] { return sonuc([&] { oku(k / ad); }) == beklenen ? 0 : 1; },
                                    1, program_payi() + 100 * MB);
        EXPECT_EQ(kod, 0);
    }
}

// Files whose bytes cannot hold the image their header claims are damaged,
// and said so before their memory is weighed, on a machine that could never
// take them; a file that could be whole and does not fit is the machine's
// fault. Each through oku, in a child with about 300 MB to spare.
TEST(Oku, TutamayacagiGoruntuyuSoyleyenDosyaBozuk) {
    const fs::path k = deneme::klasor();
    // 422 bytes claiming a gigabyte of grey.
    const auto dev_tiff = [](unsigned sikistirma) {
        return gri_tiff(60000, 17000, sikistirma, std::string(300, '\0'));
    };
    struct Satir {
        const char* ad;
        std::string veri;
        const char* beklenen;
    };
    const Satir satirlar[] = {
        {"tiff, ham", dev_tiff(1), "bozuk"},
        {"tiff, lzw", dev_tiff(5), "bozuk"},
        {"tiff, deflate", dev_tiff(8), "bozuk"},
        {"tiff, packbits", dev_tiff(32773), "bozuk"},
        // JPEG coding sets no bound on what a byte decodes to.
        {"tiff, jpeg", dev_tiff(7), "bellek"},
        // 16 x 16 pixels in one tile of 16384 x 16384, whose rows covering
        // the image are there, or the whole tile.
        {"karo, ilk satirlar", gri_tiff(16, 16, 8, sifir_zlib(16 * 16384), 16384), "bozuk"},
        {"karo, tamami", gri_tiff(16, 16, 8, sifir_zlib(16384ull * 16384), 16384), "bellek"},
        // 70 bytes claiming 32768 x 32768 pixels of 24 bits.
        {"bmp, ham", bmp(32768, 32768, 24, 0, std::string(16, '\0')), "bozuk"},
        // Run-length coding may end the image at once, all one colour; the
        // size is within what the decoder takes of a BMP.
        {"bmp, rle8", bmp(16384, 16384, 8, 1, std::string("\0\x01", 2)), "bellek"},
        {"png, deflate asan", png(60000, 17000, 8, 2, sifir_zlib(1 << 20)), "bozuk"},
        {"png, deflate yeten", sifir_png(32768, 32768), "bellek"},
    };
    for (const auto& s : satirlar) {
        SCOPED_TRACE(s.ad);
        deneme::yaz(k / "foto.jpg", s.veri);
        const int kod = deneme::sinirli_cocukta(
            [&] { return sonuc([&] { oku(k / "foto.jpg"); }) == s.beklenen ? 0 : 1; }, 60,
            program_payi() + 300 * MB);
        EXPECT_EQ(kod, 0);
    }
    ASSERT_EQ(dev_tiff(1).size(), 422u);
}

// A 16 x 16 TIFF in one tile of 16384 x 16384 is refused as damaged before
// its decoder makes the tile's gigabyte buffer. The child has room for that
// buffer, so that a decoder making it shows in the peak instead of failing.
TEST(Oku, DevKaroluTiffBellekAyirmadanBozuk) {
    const fs::path k = deneme::klasor();
    deneme::yaz(k / "yuz.jpg", gri_tiff(16, 16, 8, sifir_zlib(16 * 16384), 16384));
    const auto alan = [](std::string_view ad) {
        std::ifstream akis("/proc/self/status");
        for (std::string satir; std::getline(akis, satir);)
            if (satir.starts_with(ad)) return std::stoull(satir.substr(ad.size())) * 1024;
        return 0ull;
    };
    const int kod = deneme::sinirli_cocukta(
        [&] {
            const auto once = alan("VmSize:");
            const std::string s = sonuc([&] { oku(k / "yuz.jpg"); });
            return s == "bozuk" && alan("VmPeak:") - once < 300 * MB ? 0 : 1;
        },
        60, 1536 * MB);
    EXPECT_EQ(kod, 0);
}

// A progressive JPEG of many scans without data decodes for minutes; beyond
// EN_COK_TARAMA scans it is damaged, whatever the machine.
TEST(Oku, CokTaramaliJpegBozuk) {
    struct Satir {
        const char* ad;
        std::string veri;
        const char* beklenen;
    };
    const Satir satirlar[] = {
        {"100 KB, 10001 tarama", bos_taramali_jpeg(10000), "bozuk"},
        {"sinirda", bos_taramali_jpeg(goruntu_ic::EN_COK_TARAMA - 1, 16), ""},
        {"bir fazla", bos_taramali_jpeg(goruntu_ic::EN_COK_TARAMA, 16), "bozuk"},
    };
    for (const auto& s : satirlar) {
        SCOPED_TRACE(s.ad);
        const int kod = deneme::sinirli_cocukta(
            [&] {
                return sonuc([&] { goruntu_ic::baytlari_coz(s.veri, SINIRSIZ); }) == s.beklenen ? 0
                                                                                                : 1;
            },
            60);
        EXPECT_EQ(kod, 0);
    }
}

// A damaged file that reaches OpenCV's decoder leaves nothing on the
// console once the libraries are silenced; the program's own stdio lines
// still get there.
TEST(Oku, BozukDosyaKonsolaYazmaz) {
    const fs::path k = deneme::klasor();
    // The strip's bytes are there, where its offset does not point.
    std::string veri = gri_tiff(16, 16, 1, std::string(256, '\0'));
    veri.replace(10 + 12 * 5 + 8, 4, be32(100000));
    deneme::yaz(k / "foto.jpg", veri);
    const fs::path cikti = k / "konsol.txt";
    const int kod = deneme::sinirli_cocukta([&] {
        const int fd = ::open(cikti.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0 || ::dup2(fd, STDERR_FILENO) < 0) return 2;
        kutuphaneleri_sustur();
        const std::string s = sonuc([&] { oku(k / "foto.jpg"); });
        std::fprintf(stderr, "kendi satiri\n");
        return s == "bozuk" ? 0 : 1;
    });
    EXPECT_EQ(kod, 0);
    EXPECT_EQ(deneme::oku(cikti), "kendi satiri\n");
}

// What each file can hold and each stated machine can take: more pixels than
// the file can code is damage, more memory than the machine has now is not.
TEST(Oku, BoyutDosyaVeBellekleTartilir) {
    ORNEKLER_GEREKIR();
    const cv::Mat foto = oku(deneme::ornek("two_people.jpg"));  // 1126 x 661
    const std::string duz = kodla(foto);
    const std::string ilerlemeli = kodla(foto, {cv::IMWRITE_JPEG_PROGRESSIVE, 1});
    const std::string gri = kodla(cv::Mat(8, 8, CV_8U, cv::Scalar(90)));
    // As few bytes as a real coder spends on a picture, about 255 pixels a
    // byte: one flat grey, progressive, with Huffman tables made for it.
    const std::string duz_renk =
        kodla(cv::Mat(4096, 4096, CV_8U, cv::Scalar(90)),
              {cv::IMWRITE_JPEG_PROGRESSIVE, 1, cv::IMWRITE_JPEG_OPTIMIZE, 1});
    const std::string aritmetik = deneme::libjpeg_ile(8, 8, JCS_GRAYSCALE, {90}, true);
    const std::string aritmetik_ilerlemeli =
        deneme::libjpeg_ile(8, 8, JCS_GRAYSCALE, {90}, true, true);
    struct Satir {
        const char* ad;
        std::string veri;
        std::uint64_t bellek;
        const char* beklenen;
    };
    const Satir satirlar[] = {
        // About 6.6 MB: the pixels twice, the screen copy, the file.
        {"foto, 8 MB", duz, 8 * MB, ""},
        {"foto, 4 MB", duz, 4 * MB, "bellek"},
        // A progressive JPEG's decoder keeps every coefficient as well.
        {"ilerlemeli foto, 8 MB", ilerlemeli, 8 * MB, "bellek"},
        {"ilerlemeli foto, 16 MB", ilerlemeli, 16 * MB, ""},
        {"tek renk, en az bit", duz_renk, SINIRSIZ, ""},
        // At most 512 pixels per byte, whatever the machine and the coding.
        {"huffman, 4096 kare", boyut_ver(gri, "\xFF\xC0", 4096, 4096), SINIRSIZ, "bozuk"},
        {"aritmetik, 4096 kare", boyut_ver(aritmetik, "\xFF\xC9", 4096, 4096), SINIRSIZ, "bozuk"},
        {"aritmetik ilerlemeli, 4096 kare", boyut_ver(aritmetik_ilerlemeli, "\xFF\xCA", 4096, 4096),
         SINIRSIZ, "bozuk"},
        {"aritmetik, 32768 kare", boyut_ver(aritmetik, "\xFF\xC9", 32768, 32768), 4096 * MB,
         "bozuk"},
        {"aritmetik, 8 kare", aritmetik, SINIRSIZ, ""},
        {"sifir png, 32768 kare", sifir_png(32768, 32768), 4096 * MB, "bellek"},
        {"sifir png, 2048 kare", sifir_png(2048, 2048), 64 * MB, ""},
    };
    for (const auto& s : satirlar) {
        SCOPED_TRACE(s.ad);
        EXPECT_EQ(sonuc([&] { goruntu_ic::baytlari_coz(s.veri, s.bellek); }), s.beklenen);
    }
}

// A photo the machine cannot take now says so in the log, with the bytes it
// needs and those there are; no file name.
TEST(Oku, BellekYetmeyenFotografGunlugeYazilir) {
    ORNEKLER_GEREKIR();
    if (!std::getenv("LOCALAPPDATA")) setenv("LOCALAPPDATA", deneme::klasor().c_str(), 1);
    gunluk::kur();
    const std::string duz = kodla(oku(deneme::ornek("two_people.jpg")));
    const auto gereken = goruntu_ic::gereken_bellek(*goruntu_ic::baslik_oku(duz), duz.size());
    EXPECT_EQ(sonuc([&] { goruntu_ic::baytlari_coz(duz, 4 * MB); }), "bellek");
    std::ifstream akis(yollar::gunluk_dizini() / "vesikon.log");
    std::string son;
    for (std::string satir; std::getline(akis, satir);) son = satir;
    if (son.ends_with('\r')) son.pop_back();
    EXPECT_TRUE(son.ends_with("WARNING  vesikon.sistem.goruntu: bellek yetmiyor: gerekli=" +
                              std::to_string(gereken) + " kullanilabilir=4194304"))
        << son;
}

// The header readers take the size the decoder will use, or none: a header
// that could state it so that the decoder reads it otherwise is refused.
// Each format also at the least length that holds its size, and one byte
// less.
TEST(BaslikOku, CozucununOkuyacagiBoyut) {
    using Boyut = std::optional<std::pair<std::uint64_t, std::uint64_t>>;
    const std::string gri = kodla(cv::Mat(8, 8, CV_8U, cv::Scalar(90)));
    const std::size_t sof = gri.find("\xFF\xC0");
    const std::string sof_parcasi =
        gri.substr(sof, 2 + (std::uint8_t(gri[sof + 2]) << 8 | std::uint8_t(gri[sof + 3])));
    std::string iki_sof = gri;
    iki_sof.insert(sof, boyut_ver(sof_parcasi, "\xFF\xC0", 4096, 4096));

    const std::string genislik = tiff_girisi(256, 3, 1, 300);
    const std::string yukseklik = tiff_girisi(257, 4, 1, 200);
    const std::string bmp = "BM" + std::string(12, '\0') + le32(40) + le32(300) +
                            le32(static_cast<unsigned>(-200));  // rows top down
    const std::string os2_bmp =
        "BM" + std::string(12, '\0') + le32(12) + le16(300) + le16(200) + std::string(4, '\0');
    struct Satir {
        const char* ad;
        std::string veri;
        Boyut beklenen;
    };
    const Boyut boyut{{300, 200}};
    const Satir satirlar[] = {
        // The decoder refuses a second frame header.
        {"jpeg, ikinci cerceve basligi", iki_sof, std::nullopt},
        {"tiff, en kisa", tiff({genislik, yukseklik}), boyut},
        {"tiff, bir bayt kisa", tiff({genislik, yukseklik}).substr(0, 33), std::nullopt},
        // The decoder takes a LONG8 from where its entry points: 20000.
        {"tiff, LONG8 genislik",
         tiff({tiff_girisi(256, 16, 1, 34), yukseklik}) + be32(0) + be32(20000), std::nullopt},
        {"tiff, iki degerli genislik", tiff({tiff_girisi(256, 3, 2, 300), yukseklik}),
         std::nullopt},
        // The decoder keeps the first of two entries, as the reader does.
        {"tiff, genislik iki kez", tiff({genislik, tiff_girisi(256, 4, 1, 20000), yukseklik}),
         boyut},
        // Found by fuzzing: tiles over an image of no rows.
        {"tiff, karolu, satirsiz",
         tiff({genislik, tiff_girisi(257, 3, 1, 0), tiff_girisi(322, 3, 1, 32)}), Boyut{{300, 0}}},
        {"bmp, en kisa", bmp, boyut},
        {"bmp, bir bayt kisa", bmp.substr(0, 25), std::nullopt},
        {"bmp, os/2 basligi", os2_bmp, boyut},
        {"webp VP8, en kisa", webp("VP8 ", 31), boyut},
        {"webp VP8, bir bayt kisa", webp("VP8 ", 30), std::nullopt},
        {"webp VP8L, en kisa", webp("VP8L", 31), boyut},
        {"webp VP8L, bir bayt kisa", webp("VP8L", 30), std::nullopt},
        {"webp VP8X, en kisa", webp("VP8X", 31), boyut},
        {"webp VP8X, bir bayt kisa", webp("VP8X", 30), std::nullopt},
    };
    for (const auto& s : satirlar) {
        SCOPED_TRACE(s.ad);
        const auto b = goruntu_ic::baslik_oku(s.veri);
        const Boyut okunan = b ? Boyut(std::pair{b->genislik, b->yukseklik}) : std::nullopt;
        EXPECT_EQ(okunan, s.beklenen);
    }

    // Sizes whose product passes 2^64 stay at the top rather than wrap to a
    // small number.
    const auto dev = goruntu_ic::baslik_oku(
        tiff({tiff_girisi(256, 4, 1, 1u << 31), tiff_girisi(257, 4, 1, 1u << 31)}));
    ASSERT_TRUE(dev);
    EXPECT_EQ(dev->cozucu_bayti, SINIRSIZ);
}

// The TIFF whose LONG8 sizes the decoder reads as 20000 x 20000 is refused
// as damaged before a pixel is made, on a machine that could not hold them.
TEST(Oku, BaskaTurluOkunanBaslikBozuk) {
    std::string veri =
        tiff({tiff_girisi(256, 16, 1, 0), tiff_girisi(257, 16, 1, 0), tiff_girisi(258, 3, 1, 8),
              tiff_girisi(259, 3, 1, 1), tiff_girisi(262, 3, 1, 1), tiff_girisi(273, 4, 1, 0),
              tiff_girisi(277, 3, 1, 1), tiff_girisi(278, 4, 1, 20000),
              tiff_girisi(279, 4, 1, 64)}) +
        be32(0);
    // Where the value of the IFD's entry `i` stands.
    const auto deger_yeri = [](std::size_t i) { return 10 + 12 * i + 8; };
    const auto sonu = [&] { return be32(static_cast<unsigned>(veri.size())); };
    veri.replace(deger_yeri(0), 4, sonu());
    veri += be32(0) + be32(20000);
    veri.replace(deger_yeri(1), 4, sonu());
    veri += be32(0) + be32(20000);
    veri.replace(deger_yeri(5), 4, sonu());  // the pixels
    veri += std::string(64, '\x80');
    const int kod = deneme::sinirli_cocukta(
        [&] { return sonuc([&] { goruntu_ic::baytlari_coz(veri, SINIRSIZ); }) == "bozuk" ? 0 : 1; },
        10, 200 * MB);
    EXPECT_EQ(kod, 0);
}

}  // namespace
}  // namespace vesikon
