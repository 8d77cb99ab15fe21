/*
 * Exercises the photo reader, which turns an image file into an 8-bit three-channel BGR matrix or
 * raises a GoruntuHatasi with a short code, and the shrinking and extension helpers beside it. The
 * reading tests that need files take a fresh folder from deneme::klasor(), write bytes there under
 * a chosen name, then read them back through oku and compare the pixels or the error code. Two
 * functions share a name here: the unqualified oku decodes a photo, while deneme::oku returns a
 * file's raw bytes. Calling klasor() again within a test would empty its folder, so it is called
 * once, before the fixtures are written. One test also changes an environment variable of the
 * whole process and puts it back at its end.
 */
#include "sistem/goruntu.h"

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <string>
#include <vector>

#include "goruntu_deneme.h"
#include "sistem/jpeg.h"
#include "testler/cekirdek/sinirli_surec.h"
#include "testler/ornekler.h"

namespace vesikon {
namespace {

namespace fs = std::filesystem;
using deneme::be16;
using deneme::be32;
using deneme::yon_ekle;

// Drops the decoded image and keeps just the outcome: an empty string means the file was read.
// Exceptions other than GoruntuHatasi pass through and fail the test, so they cannot be mistaken
// for a code.
std::string kod_of(const fs::path& yol) {
    try {
        oku(yol);
        return "";
    } catch (const GoruntuHatasi& h) {
        return h.kod();
    }
}

// `uzanti`, with its dot, picks the OpenCV encoder, and `ayar` holds its flag and value pairs.
// EXPECT is used because gtest's ASSERT macros cannot return from a function that has a result; a
// failed encoding is reported and the bytes are still returned.
std::string kodla(const cv::Mat& m, const std::string& uzanti, const std::vector<int>& ayar = {}) {
    std::vector<uchar> bayt;
    EXPECT_TRUE(cv::imencode(uzanti, m, bayt, ayar));
    return {bayt.begin(), bayt.end()};
}

// The same orientation with Intel byte order, behind an XMP segment or not.
std::string yon_ekle_ii(const std::string& jpeg, unsigned yon, bool once_xmp) {
    // Low byte first, the reverse of be16: 0x0112 becomes 12 01.
    const auto le16 = [](unsigned v) {
        return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    };
    // A little-endian TIFF block with one directory entry. The 32-bit fields are written as two
    // 16-bit halves, low half first, so le16(8) + le16(0) is the directory's offset 8, just past
    // the 8-byte header. The entry is 12 bytes: tag 0x0112, type 3 (a 16-bit number), count 1,
    // then the value padded to four bytes. The last four zero bytes say that no directory follows.
    // The explicit length 4 keeps the NUL inside the literal.
    const std::string tiff = std::string("II\x2A\0", 4) + le16(8) + le16(0) + le16(1) +
                             le16(0x0112) + le16(3) + le16(1) + le16(0) + le16(yon) + le16(0) +
                             le16(0) + le16(0);
    const std::string exif = std::string("Exif\0\0", 6) + tiff;
    // The length 29 takes in the NUL that ends the XMP signature; without it the string would stop
    // at 28 characters.
    const std::string xmp = std::string("http://ns.adobe.com/xap/1.0/\0", 29) + "<x:xmpmeta/>";
    std::string segmentler;
    // A JPEG segment length counts its own two bytes but not the two marker bytes. Here the XMP
    // data is 29 + 12 = 41 bytes, so the length written is 43. Both segments carry the same APP1
    // marker, so a reader has to tell them apart by signature.
    if (once_xmp) segmentler += "\xFF\xE1" + be16(static_cast<unsigned>(xmp.size() + 2)) + xmp;
    segmentler += "\xFF\xE1" + be16(static_cast<unsigned>(exif.size() + 2)) + exif;
    // Expects the first segment to follow the two-byte start marker directly, with its length at
    // offsets 4 and 5. The length counts from offset 4, so a length of 16 ends the segment at 20.
    // The casts to uint8_t keep bytes above 0x7F from turning negative where char is signed.
    const std::size_t app0_sonu = 4 + ((std::size_t(uint8_t(jpeg[4])) << 8) | uint8_t(jpeg[5]));
    return jpeg.substr(0, app0_sonu) + segmentler + jpeg.substr(app0_sonu);
}

// The Huffman tables taken out, as motion-JPEG frames come.
std::string dht_siz(const std::string& jpeg) {
    // Copies the start marker, which has no length field, so that the walk begins at the first
    // real segment.
    std::string sonuc = jpeg.substr(0, 2);
    std::size_t i = 2;
    // Four bytes must remain for the marker and its length to be readable.
    while (i + 4 <= jpeg.size()) {
        const auto isaret = static_cast<unsigned char>(jpeg[i + 1]);
        // Compressed data follows the start of scan and has no segment lengths to walk by, so the
        // walk stops here and the rest is copied unchanged below.
        if (isaret == 0xDA) break;
        const std::size_t boy = (std::size_t(uint8_t(jpeg[i + 2])) << 8) | uint8_t(jpeg[i + 3]);
        // The extra 2 is the marker itself, which the length leaves out. A file may hold several
        // Huffman segments; those met before the scan are all skipped.
        if (isaret != 0xC4) sonuc += jpeg.substr(i, 2 + boy);
        i += 2 + boy;
    }
    return sonuc + jpeg.substr(i);
}

// A four-channel CMYK JPEG with the Adobe marker, as print workflows make them.
std::string cmyk_jpeg(int w, int h, const unsigned char cmyk[4]) {
    // The two pointers form a range, giving a vector of four values; its size is what libjpeg_ile
    // uses as the number of components.
    return deneme::libjpeg_ile(w, h, JCS_CMYK, {cmyk, cmyk + 4});
}

TEST(DosyaUzantisi, SonNoktadanItibarenKucukHarfle) {
    // Dots in folder names do not count, so "klasor.x/a.Jpeg" gives ".jpeg", and a path ending in
    // a slash has no file name to take an extension from.
    const std::pair<const char*, const char*> satirlar[] = {
        {"a.JPG", ".jpg"}, {"klasor.x/a.Jpeg", ".jpeg"}, {"a.b.PNG", ".png"},
        {".jpg", ""},    // the dot is the first character
        {"a.jpg.", ""},  // the dot is the last character
        {"jpg", ""},       {"klasor.jpg/", ""},          {"/x/Fotoğraf.HEIC", ".heic"},
    };
    for (const auto& [yol, uzanti] : satirlar) EXPECT_EQ(dosya_uzantisi(yol), uzanti) << yol;
}

TEST(Oku, AdVeIcerikTablosu) {
    ORNEKLER_GEREKIR();
    const fs::path k = deneme::klasor();
    const std::string jpeg = deneme::oku(deneme::ornek("obama.jpg"));
    const std::string png = deneme::oku(deneme::ornek("obama_rgba.png"));
    deneme::yaz(k / "a.JPG", jpeg);
    deneme::yaz(k / "a.Jpeg", jpeg);
    deneme::yaz(k / "b.PNG", png);
    deneme::yaz(k / "png_bayti.jpg", png);
    deneme::yaz(k / "jpeg_bayti.png", jpeg);
    deneme::yaz(k / "bmp_bayti.jpg", kodla(cv::Mat(8, 8, CV_8UC3, cv::Scalar(1, 2, 3)), ".bmp"));
    deneme::yaz(k / "c.heic", jpeg);
    deneme::yaz(k / "e.bmp", jpeg);
    deneme::yaz(k / "jpg", jpeg);
    deneme::yaz(k / ".jpg", jpeg);
    deneme::yaz(k / "f.jpg.", jpeg);
    deneme::yaz(k / "bos.png", "");
    deneme::yaz(k / "metin.png", "bu bir fotograf degil\n");
    deneme::yaz(k / "yarim_png.png", png.substr(0, png.size() / 2));
    // Formats the decoder would copy into the system's temporary folder.
    cv::Mat ondalik(8, 8, CV_32FC3, cv::Scalar(0.1, 0.2, 0.3));
    deneme::yaz(k / "hdr_bayti.jpg", kodla(ondalik, ".hdr"));
    deneme::yaz(k / "ras_bayti.png", kodla(cv::Mat(8, 8, CV_8UC3, cv::Scalar::all(9)), ".ras"));
    fs::create_directory(k / "klasor.jpg");

    // A row either names the expected error code or, with an empty code, the expected width;
    // `genislik` stays 0 and unread in the rows that must fail.
    struct Satir {
        const char* ad;
        const char* kod;  // empty: read
        int genislik = 0;
    };
    const Satir satirlar[] = {
        {"a.JPG", "", 910},          {"a.Jpeg", "", 910},
        {"b.PNG", "", 546},          {"png_bayti.jpg", "", 546},  // the bytes decide the format
        {"jpeg_bayti.png", "", 910},  // and a JPEG named .png is still a JPEG
        {"bmp_bayti.jpg", "", 8},    {"c.heic", "heic"},
        {"yok.HEIF", "heic"},  // the name is judged before the file is opened
        {"e.bmp", "bicim"},          {"jpg", "bicim"},
        {".jpg", "bicim"},           {"f.jpg.", "bicim"},
        {"yok.jpg", "okunamadi"},    {"klasor.jpg", "okunamadi"},  // a folder is not an empty photo
        {"bos.png", "bos"},          {"metin.png", "bozuk"},
        {"yarim_png.png", "bozuk"},  {"hdr_bayti.jpg", "bozuk"},
        {"ras_bayti.png", "bozuk"},
    };
    for (const auto& s : satirlar) {
        SCOPED_TRACE(s.ad);
        // True when the code's first character is not the terminating NUL, that is, when the row
        // expects an error.
        if (*s.kod) {
            EXPECT_EQ(kod_of(k / s.ad), s.kod);
            continue;
        }
        const cv::Mat m = oku(k / s.ad);
        EXPECT_EQ(m.type(), CV_8UC3);
        EXPECT_EQ(m.cols, s.genislik);
    }
}

// A named pipe or a device under a photo's name is no photo: refused at once,
// without waiting for a writer or reading an endless device into memory.
TEST(Oku, DuzenliDosyaOlmayanOkunamadi) {
    const fs::path k = deneme::klasor();
    // Opening a pipe for reading normally blocks until something opens it for writing, and nothing
    // here ever does.
    ASSERT_EQ(::mkfifo((k / "boru.jpg").c_str(), 0600), 0);
    // Links stand in for device files because creating a real device node needs privileges. They
    // also show that the kind of the link's target is what counts, not that of the link.
    fs::create_symlink("/dev/zero", k / "sifir.jpg");
    fs::create_symlink("/dev/urandom", k / "rastgele.png");
    for (const char* ad : {"boru.jpg", "sifir.jpg", "rastgele.png"}) {
        // The outcome comes back from the child as a number, so the lambda maps the expected code
        // to 0 and everything else, a successful read included, to 1.
        const int kod = deneme::sinirli_cocukta(
            [&] { return deneme::hata_kodu([&] { oku(k / ad); }) == "okunamadi" ? 0 : 1; });
        EXPECT_EQ(kod, 0) << ad;
    }
}

TEST(Oku, HataMesajiYalnizcaKoddur) {
    const fs::path k = deneme::klasor();
    // Caught by hand rather than through hata_kodu because the message and the type name are
    // checked as well as the code. The exact match on what() also proves that the file's name is
    // not in the message.
    try {
        oku(k / "gizli_ad.jpg");
        FAIL();
    } catch (const GoruntuHatasi& h) {
        EXPECT_STREQ(h.what(), "okunamadi");
        EXPECT_EQ(h.tur_adi(), "GoruntuHatasi");
        EXPECT_EQ(hata_tur_adi(h), "GoruntuHatasi");
    }
}

TEST(Oku, KesikJpegHerNoktadaReddedilir) {
    ORNEKLER_GEREKIR();
    const fs::path k = deneme::klasor();
    const std::string jpeg = deneme::oku(deneme::ornek("obama.jpg"));
    // Decoded to pixels and encoded again as a progressive JPEG, whose several scans mean that a
    // cut can fall after a complete but coarse picture.
    const std::string ilerlemeli =
        kodla(oku(deneme::ornek("two_people.jpg")), ".jpg", {cv::IMWRITE_JPEG_PROGRESSIVE, 1});
    // Each cut points at one of the two strings above instead of copying it, so those strings must
    // outlive this table. Taking 2 bytes off the end removes the end marker FF D9 whole; taking 1
    // leaves its FF.
    const std::pair<const std::string*, std::size_t> kesimler[] = {
        {&jpeg, 2},
        {&jpeg, 5},
        {&jpeg, 3000},   // inside the Exif segment
        {&jpeg, 12000},  // the Exif thumbnail's end marker lies in the last 4 KiB
        {&jpeg, 140000},
        {&jpeg, jpeg.size() - 2},
        {&jpeg, jpeg.size() - 1},  // half of the end marker
        {&ilerlemeli, ilerlemeli.size() / 3},
        {&ilerlemeli, ilerlemeli.size() - 1},
    };
    for (const auto& [veri, boy] : kesimler) {
        SCOPED_TRACE(boy);
        deneme::yaz(k / "kesik.jpg", veri->substr(0, boy));
        EXPECT_EQ(kod_of(k / "kesik.jpg"), "kesik");
    }
    // The same progressive bytes uncut are read, so the refusals above come from the cut and not
    // from the encoding.
    deneme::yaz(k / "tam.jpg", ilerlemeli);
    EXPECT_EQ(oku(k / "tam.jpg").cols, 1126);
}

TEST(Oku, SonundaEkVeriOlanTamJpegOkunur) {
    ORNEKLER_GEREKIR();
    // Motion photos carry a video after the image; cameras append maker data.
    const fs::path k = deneme::klasor();
    const std::string jpeg = deneme::oku(deneme::ornek("obama.jpg"));
    const cv::Mat beklenen = oku(deneme::ornek("obama.jpg"));
    std::string video(200000, '\0');
    // The values run from 0 to 250, so the filler never holds 0xFF and cannot contain a JPEG
    // marker by chance.
    for (std::size_t i = 0; i < video.size(); ++i) video[i] = static_cast<char>(i * 7 % 251);
    // With 4095 bytes appended, the last 4096 bytes of the file hold just the D9 of the end
    // marker, so a search limited to that tail would miss it.
    const std::string ekler[] = {std::string(4095, 'x'), "ftypmp42" + video,
                                 jpeg.substr(0, 30000)};  // a second image, itself cut off
    for (const auto& ek : ekler) {
        deneme::yaz(k / "hareketli.jpg", jpeg + ek);
        const cv::Mat m = oku(k / "hareketli.jpg");
        // The infinity norm is the largest difference in any channel of any pixel, so 0 means
        // identical images.
        EXPECT_EQ(cv::norm(m, beklenen, cv::NORM_INF), 0.0);
    }
}

TEST(Oku, ExifYonuUygulanir) {
    ORNEKLER_GEREKIR();
    const fs::path k = deneme::klasor();
    const std::string jpeg = deneme::oku(deneme::ornek("two_people.jpg"));
    const cv::Mat duz = oku(deneme::ornek("two_people.jpg"));
    // These three orientations are pure rotations, so cv::rotate can build the expected image; the
    // mirrored ones are covered by the comparison with OpenCV in the next test.
    const std::pair<unsigned, int> yonler[] = {
        {3, cv::ROTATE_180}, {6, cv::ROTATE_90_CLOCKWISE}, {8, cv::ROTATE_90_COUNTERCLOCKWISE}};
    for (const auto& [yon, dondurme] : yonler) {
        SCOPED_TRACE(yon);
        deneme::yaz(k / "donuk.jpg", yon_ekle(jpeg, yon));
        cv::Mat beklenen;
        cv::rotate(duz, beklenen, dondurme);
        const cv::Mat m = oku(k / "donuk.jpg");
        // Must stop the loop on a mismatch, since cv::norm throws for images of different sizes.
        // Orientations 6 and 8 swap the sides: the 1126-pixel width becomes the height.
        ASSERT_EQ(m.size(), beklenen.size());
        EXPECT_EQ(cv::norm(m, beklenen, cv::NORM_INF), 0.0);
    }
    deneme::yaz(k / "duz.jpg", yon_ekle(jpeg, 1));
    EXPECT_EQ(oku(k / "duz.jpg").size(), duz.size());
}

TEST(Oku, JpegPikselleriOpenCvninkilerleAyni) {
    ORNEKLER_GEREKIR();
    // Common JPEGs are decoded straight into BGR; the pixels must be exactly
    // those of OpenCV's reader, whatever path a file takes.
    const fs::path k = deneme::klasor();
    const std::string insanlar = deneme::oku(deneme::ornek("two_people.jpg"));
    const cv::Mat foto = oku(deneme::ornek("two_people.jpg"));
    cv::Mat gri;
    cv::cvtColor(foto, gri, cv::COLOR_BGR2GRAY);
    const unsigned char cmyk[4] = {20, 80, 160, 10};
    std::vector<std::pair<std::string, std::string>> dosyalar;
    for (const char* ad : {"obama.jpg", "biden.jpg", "obama_partial_face.jpg"})
        dosyalar.emplace_back(ad, deneme::oku(deneme::ornek(ad)));
    // Runs through all eight defined orientations, in both byte orders; the value 9 below lies
    // outside them.
    for (unsigned yon = 1; yon <= 8; ++yon) {
        dosyalar.emplace_back("mm" + std::to_string(yon), yon_ekle(insanlar, yon));
        dosyalar.emplace_back("ii" + std::to_string(yon), yon_ekle_ii(insanlar, yon, false));
    }
    dosyalar.emplace_back("xmp_once", yon_ekle_ii(insanlar, 6, true));
    dosyalar.emplace_back("yon_9", yon_ekle(insanlar, 9));
    dosyalar.emplace_back("iki_yon_etiketi", yon_ekle(insanlar, {6, 3}));  // the first counts
    dosyalar.emplace_back("gri", kodla(gri, ".jpg"));
    dosyalar.emplace_back("ilerlemeli", kodla(foto, ".jpg", {cv::IMWRITE_JPEG_PROGRESSIVE, 1}));
    dosyalar.emplace_back("yeniden_baslatma",
                          kodla(foto, ".jpg", {cv::IMWRITE_JPEG_RST_INTERVAL, 3}));
    // jpg_kodla writes each component at full resolution, which gives a file without chroma
    // subsampling; 300 is the dpi in its header.
    dosyalar.emplace_back("alt_ornekleme_yok", jpg_kodla(foto, 300));
    dosyalar.emplace_back("huffman_tablosuz", dht_siz(insanlar));
    dosyalar.emplace_back("cmyk", cmyk_jpeg(64, 48, cmyk));
    for (const auto& [ad, veri] : dosyalar) {
        SCOPED_TRACE(ad);
        deneme::yaz(k / "f.jpg", veri);
        // The reference applies the Exif orientation by itself under IMREAD_COLOR, so both sides
        // are compared upright.
        const cv::Mat beklenen =
            cv::imdecode(std::vector<uchar>(veri.begin(), veri.end()), cv::IMREAD_COLOR);
        // The reference has to exist first, otherwise there would be nothing to compare against.
        ASSERT_FALSE(beklenen.empty());
        const cv::Mat m = oku(k / "f.jpg");
        ASSERT_EQ(m.size(), beklenen.size());
        EXPECT_EQ(cv::norm(m, beklenen, cv::NORM_INF), 0.0);
    }
}

TEST(Oku, HerPikselBicimiSekizBitUcKanalaDoner) {
    ORNEKLER_GEREKIR();
    const fs::path k = deneme::klasor();
    const cv::Mat foto = oku(deneme::ornek("obama.jpg"));
    cv::Mat gri;
    cv::cvtColor(foto, gri, cv::COLOR_BGR2GRAY);
    // Going from 16 to 8 bits should keep the high byte: 0x1000, 0x8000 and 0xFFFF become 0x10,
    // 0x80 and 0xFF, as checked below.
    cv::Mat derin(40, 30, CV_16UC3, cv::Scalar(0x1000, 0x8000, 0xFFFF));
    // Alpha 0 makes the image fully transparent. The colour must still come out as 10, 20, 30,
    // which shows that alpha is dropped and not blended with a background.
    cv::Mat seffaf(20, 20, CV_8UC4, cv::Scalar(10, 20, 30, 0));
    const unsigned char beyaz[4] = {0, 0, 0, 0};
    deneme::yaz(k / "gri.jpg", kodla(gri, ".jpg"));
    deneme::yaz(k / "gri.png", kodla(gri, ".png"));
    deneme::yaz(k / "derin.png", kodla(derin, ".png"));
    deneme::yaz(k / "seffaf.png", kodla(seffaf, ".png"));
    deneme::yaz(k / "cmyk.jpg", cmyk_jpeg(48, 32, beyaz));

    for (const char* ad : {"gri.jpg", "gri.png"}) {
        const cv::Mat m = oku(k / ad);
        ASSERT_EQ(m.type(), CV_8UC3) << ad;
        // JPEG is lossy, so the grey values are not compared with the source; it is enough that
        // the three channels equal each other.
        std::vector<cv::Mat> kanallar;
        cv::split(m, kanallar);
        EXPECT_EQ(cv::norm(kanallar[0], kanallar[1], cv::NORM_INF), 0.0) << ad;
        EXPECT_EQ(cv::norm(kanallar[0], kanallar[2], cv::NORM_INF), 0.0) << ad;
    }
    const cv::Mat d = oku(k / "derin.png");
    ASSERT_EQ(d.type(), CV_8UC3);
    EXPECT_EQ(d.at<cv::Vec3b>(0, 0), cv::Vec3b(0x10, 0x80, 0xFF));
    const cv::Mat s = oku(k / "seffaf.png");
    ASSERT_EQ(s.type(), CV_8UC3);
    EXPECT_EQ(s.at<cv::Vec3b>(5, 5), cv::Vec3b(10, 20, 30));
    const cv::Mat rgba = oku(deneme::ornek("obama_rgba.png"));
    EXPECT_EQ(rgba.type(), CV_8UC3);
    EXPECT_EQ(rgba.size(), cv::Size(546, 682));
    const cv::Mat c = oku(k / "cmyk.jpg");
    ASSERT_EQ(c.type(), CV_8UC3);
    EXPECT_EQ(c.size(), cv::Size(48, 32));
}

TEST(Oku, CokBuyukFotograf) {
    const fs::path k = deneme::klasor();
    // The matrix starts uninitialised and takes 10000 x 10000 x 3 = 300,000,000 bytes. The two
    // rectangles below, rows 0 to 99 and 100 to 9999, fill it completely.
    cv::Mat buyuk(10000, 10000, CV_8UC3);
    cv::randu(buyuk(cv::Rect(0, 0, 10000, 100)), 0, 255);
    buyuk(cv::Rect(0, 100, 10000, 9900)).setTo(cv::Scalar(40, 90, 200));
    deneme::yaz(k / "buyuk.jpg", kodla(buyuk, ".jpg"));
    const cv::Mat m = oku(k / "buyuk.jpg");
    EXPECT_EQ(m.size(), cv::Size(10000, 10000));
    // The longer side comes down to 1600, so the scale is 1600 / 10000 = 0.16.
    const auto [kucuk, olcek] = kucult(m, EKRAN_KOPYASI);
    EXPECT_EQ(kucuk.size(), cv::Size(1600, 1600));
    EXPECT_DOUBLE_EQ(olcek, 0.16);
}

// Headers whose size is beyond OpenCV's limits (2^20 a side, 2^30 pixels)
// make its reader throw instead of returning no image.
TEST(Oku, OpenCvSinirlariniAsanBoyutBozuk) {
    const fs::path k = deneme::klasor();
    // Found by fuzzing: a BMP 2097156 pixels wide.
    const unsigned char bmp[] = {
        0x42, 0x4d, 0x66, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xa3, 0x00, 0x00, 0x00, 0x28,
        0x00, 0x00, 0x00, 0x04, 0x00, 0x20, 0x00, 0x04, 0x00, 0x00, 0x00, 0x01, 0x00, 0x18, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x3a, 0x2f, 0x2f, 0x00, 0x00, 0x27, 0x15,
        0x09, 0x27, 0x0e, 0x12, 0x27, 0x07, 0x1b, 0x27, 0x00, 0x00, 0x1a, 0x0e, 0x09, 0x1a, 0x15,
        0x12, 0x1a, 0x00, 0x1b, 0x1a, 0x07, 0x00, 0x0d, 0x07, 0x09, 0x0d, 0x00, 0x12, 0x0d, 0x15,
        0x1b, 0x0d, 0x0e, 0x00, 0x00, 0x00, 0x09, 0x00, 0x07, 0x12, 0x00, 0x0e, 0x1b, 0x00, 0x15};
    deneme::yaz(k / "genis.jpg", std::string(reinterpret_cast<const char*>(bmp), sizeof bmp));
    // A whole JPEG whose frame header says 60000 x 60000.
    std::string jpeg = kodla(cv::Mat(8, 8, CV_8UC3, cv::Scalar(1, 2, 3)), ".jpg");
    const std::size_t sof = jpeg.find("\xFF\xC0");
    ASSERT_NE(sof, std::string::npos);
    // In a frame header the height and width follow the marker (2 bytes), the length (2) and the
    // precision (1), hence offset 5 and 4 bytes replaced. Each side stays under 2^20, but 60000 x
    // 60000 is 3.6 billion pixels, over the 2^30 limit.
    jpeg.replace(sof + 5, 4, be16(60000) + be16(60000));
    deneme::yaz(k / "dev.jpg", jpeg);
    for (const char* ad : {"genis.jpg", "dev.jpg"}) EXPECT_EQ(kod_of(k / ad), "bozuk") << ad;
}

// Data that only starts like a photo must not reach OpenCV's readers that
// copy their input into a temporary file first.
TEST(Oku, GeciciDosyaKullananOkuyucularaGitmez) {
    const fs::path k = deneme::klasor();
    const fs::path gecici = k / "gecici";
    fs::create_directory(gecici);
    const char* onceki = std::getenv("OPENCV_TEMP_PATH");
    // Copied because setenv may invalidate the pointer that getenv returned; afterwards `onceki`
    // serves only to tell whether the variable was set.
    const std::string eski = onceki ? onceki : "";
    setenv("OPENCV_TEMP_PATH", (gecici.string() + "/").c_str(), 1);
    // Non-blocking, so that reading an empty event queue returns at once instead of hanging the
    // test. A creation event stays queued even if the file is deleted right away, which listing
    // the folder afterwards would miss.
    const int gozcu = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(inotify_add_watch(gozcu, gecici.c_str(), IN_CREATE), 0);

    // Found by fuzzing: the DICOM reader took this through a temporary file
    // and then stopped the program with an assertion.
    const unsigned char dicom[] = {
        0xff, 0xd8, 0x00, 0x01, 0xfa, 0xda, 0x01, 0x00, 0x08, 0xff, 0x00, 0xff, 0xd9, 0xff,
        0x00, 0x87, 0x12, 0xff, 0x00, 0xa8, 0x5b, 0xfe, 0x95, 0x96, 0x97, 0x98, 0x99, 0x00,
        0x00, 0x00, 0x00, 0x2d, 0xff, 0x00, 0x00, 0x00, 0x20, 0xff, 0x00, 0x97, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x44, 0xdf, 0x25, 0x2a, 0x00, 0xe0, 0x60, 0x00, 0x00, 0x00,
        0x90, 0xaa, 0xe8, 0x00, 0x00, 0x00, 0x00, 0x44, 0xdf, 0x25, 0x2a, 0x00, 0xe0, 0x60,
        0x00, 0x00, 0x00, 0x90, 0xaa, 0xe8, 0xff, 0x00, 0x86, 0x12, 0x28, 0xff, 0x00, 0xa8,
        0xfe, 0xf7, 0xfe, 0x90, 0xe8, 0xff, 0x00, 0x86, 0x12, 0xfa, 0x00, 0x77, 0x23, 0x0f,
        0x00, 0x30, 0x61, 0x00, 0x00, 0x90, 0xaa, 0xe8, 0xff, 0x00, 0x86, 0x12, 0x00, 0x00,
        0x00, 0x00, 0x44, 0x49, 0x43, 0x4d, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0xff, 0xd9};
    // Pads the start to 200 bytes with NULs, stamps the signature at `konum` and ends with a JPEG
    // end marker, 202 bytes in all. The signature has to fit inside the padding: the furthest one
    // here covers bytes 140 to 143.
    const auto imzali = [](std::string bas, std::size_t konum, const std::string& imza) {
        bas.resize(200, '\0');
        bas.replace(konum, imza.size(), imza);
        return bas + "\xFF\xD9";
    };
    // The explicit length 12 is needed because the size field contains NULs.
    const std::string webp("RIFF\xC4\0\0\0WEBP", 12);
    const std::pair<const char*, std::string> dosyalar[] = {
        {"dicom", std::string(reinterpret_cast<const char*>(dicom), sizeof dicom)},
        {"jpeg_dted", imzali(std::string("\xFF\xD8\0", 3), 140, "DTED")},
        {"webp_dicm", imzali(webp, 128, "DICM")},
        {"webp_dted", imzali(webp, 140, "DTED")},
    };
    for (const auto& [ad, veri] : dosyalar) {
        SCOPED_TRACE(ad);
        // Written to the parent folder, which is not watched, so the test's own file raises no
        // event.
        deneme::yaz(k / "f.jpg", veri);
        EXPECT_EQ(kod_of(k / "f.jpg"), "bozuk");
        char olay[4096];
        // With no event waiting, read returns -1; a positive count means that something was
        // created in the folder.
        EXPECT_LE(read(gozcu, olay, sizeof olay), 0) << "a temporary file was made";
    }
    close(gozcu);
    // Later tests in this process must see the earlier setting, and a variable that was not set is
    // removed rather than left empty.
    if (onceki)
        setenv("OPENCV_TEMP_PATH", eski.c_str(), 1);
    else
        unsetenv("OPENCV_TEMP_PATH");
}

TEST(Kucult, BoyutlarVeOlcek) {
    struct Satir {
        int w, h;
        int yeni_w, yeni_h;
        double olcek;
    };
    // The longer side becomes 1600 and the other follows the same scale: 900 x 1600 / 1601 is
    // about 899.4, so 899. For 20000 x 1 the short side would be 0.08 and round to 0, and is
    // raised to 1.
    const Satir satirlar[] = {
        {1600, 1200, 1600, 1200, 1.0},  // small enough: shared, not copied
        {10, 10, 10, 10, 1.0},
        {1601, 900, 1600, 899, 1600.0 / 1601},
        {900, 1601, 899, 1600, 1600.0 / 1601},
        {20000, 1, 1600, 1, 0.08},    // never below one row
        {3200, 801, 1600, 400, 0.5},  // 400.5 goes to the even 400
        {3200, 803, 1600, 402, 0.5},  // 401.5 goes to the even 402
    };
    for (const auto& s : satirlar) {
        SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
        const cv::Mat m(s.h, s.w, CV_8UC3, cv::Scalar(1, 2, 3));
        const auto [kucuk, olcek] = kucult(m, 1600);
        EXPECT_EQ(kucuk.size(), cv::Size(s.yeni_w, s.yeni_h));
        EXPECT_DOUBLE_EQ(olcek, s.olcek);
        // Checks both directions: an image that already fits comes back on the same pixel buffer,
        // so writing to the result would alter the source, while a shrunk one has a buffer of its
        // own.
        EXPECT_EQ(kucuk.data == m.data, s.olcek == 1.0);
    }
}

TEST(Kucult, AlanOrtalamasiKullanir) {
    // A one-pixel checkerboard shrinks to flat grey only by area averaging.
    cv::Mat dama(1000, 1000, CV_8UC3);
    // Neighbouring pixels alternate between 0 and 255, and half of them are white, so the mean is
    // 127.5.
    for (int y = 0; y < dama.rows; ++y)
        for (int x = 0; x < dama.cols; ++x)
            dama.at<cv::Vec3b>(y, x) = cv::Vec3b::all((x + y) % 2 ? 255 : 0);
    // The scale is 0.3, so each result pixel covers about 3.3 x 3.3 source pixels, enough black
    // and white to average out near the middle.
    const auto [kucuk, olcek] = kucult(dama, 300);
    cv::Scalar ort, sapma;
    cv::meanStdDev(kucuk, ort, sapma);
    // The three channels are equal by construction, so checking the first is enough.
    EXPECT_NEAR(ort[0], 127.5, 1.0);
    EXPECT_LT(sapma[0], 10.0);  // a point sampler leaves black and white: about 100
}

}  // namespace
}  // namespace vesikon
