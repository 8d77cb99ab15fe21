/*
 * Tests the writer of one-page PDF sheets and the reader of JPEG dimensions it depends on.
 * `sahte_jpeg` and `ornek_sayfa` supply small inputs, `sayfa_pdf` makes the file, and `iskelet`,
 * `cizim` and `satirlar` take it apart into cross-reference table, drawing commands and lines. One
 * test compares a complete file byte for byte, and others cover which photo each box shows, page
 * sizes and refused input. The last test writes sheets with real photos and lets the poppler
 * command line tools read them.
 */
#include "cekirdek/pdf.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cekirdek/dosya_oku.h"
#include "cekirdek/hatalar.h"
#include "cekirdek/sayfa.h"
#include "testler/cekirdek/hata_metni.h"
#include "testler/ornekler.h"

namespace vesikon {
namespace {

using pdf_ic::sayi;

constexpr auto hata = &deneme::hata_metni;

// Takes ints because a value such as 0xFF in a braced list of `char` would be a narrowing error
// where `char` is signed. Building the string byte by byte also keeps zero bytes, at which a C
// string would end.
std::string baytlar(std::initializer_list<int> b) {
    std::string s;
    for (int x : b) s += static_cast<char>(x);
    return s;
}

// Start of image, a JFIF segment, a baseline frame header and end of image:
// enough for the size reader, not a picture.
std::string sahte_jpeg(int w, int h) {
    // The segment length 0x0010 is 16 and counts its own two bytes, so 14 bytes of data follow it.
    std::string s = baytlar({0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J',  'F',  'I', 'F',
                             0,    1,    1,    1,    0x01, 0x2C, 0x01, 0x2C, 0,   0});
    // The height comes before the width, each as two bytes with the high one first: 531 is 02 13
    // and 413 is 01 9D. Two bytes limit both arguments to 0 to 65535.
    s += baytlar({0xFF, 0xC0, 0x00, 0x11, 0x08, h >> 8, h & 0xFF, w >> 8, w & 0xFF, 3,   1,
                  0x11, 0,    2,    0x11, 1,    3,      0x11,     1,      0xFF,     0xD9});
    return s;
}

// The grid of a 35 x 45 mm photo on 10x15 paper, as the layout gives it.
Sayfa ornek_sayfa() {
    // Boxes are given as left, top, width and height in millimetres from the top left corner.
    // Across the sheet 14 + 35 + 2 + 35 + 14 makes 100. The last, empty member is `icerik`, which
    // leaves every box with the first photo.
    return {100,
            150,
            {{14, 25.5, 35, 45}, {51, 25.5, 35, 45}, {14, 72.5, 35, 45}, {51, 72.5, 35, 45}},
            {25, 141.5, 50},
            {}};
}

// Checks the file's skeleton: header, a 20-byte cross-reference entry per
// object pointing at that object, trailer and end. Returns the object count.
std::size_t iskelet(const std::string& pdf) {
    // The comment line with four bytes above 127 marks the file as binary for programs that would
    // otherwise treat it as text.
    EXPECT_EQ(pdf.substr(0, 15), "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    const std::string son = "\n%%EOF\n";
    EXPECT_EQ(pdf.substr(pdf.size() - son.size()), son);
    // Searches from the end, because the embedded JPEG data could hold the same bytes by chance.
    const auto sx = pdf.rfind("startxref\n");
    if (sx == std::string::npos) {
        ADD_FAILURE() << "startxref yok";
        return 0;
    }
    // "startxref\n" is 10 bytes long, and the number after it is the table's offset from the start
    // of the file.
    const std::size_t xref = std::stoul(pdf.substr(sx + 10));
    EXPECT_EQ(xref, pdf.rfind("xref\n0 "));
    std::istringstream baslik(pdf.substr(xref + 5, 20));
    std::size_t ilk = 1, giris = 0;
    baslik >> ilk >> giris;
    EXPECT_EQ(ilk, 0u);
    const std::size_t tablo = pdf.find('\n', xref + 5) + 1;
    // Entry 0 is the head of the list of free objects and belongs to no real object.
    EXPECT_EQ(pdf.substr(tablo, 20), "0000000000 65535 f \n");
    for (std::size_t i = 1; i < giris; ++i) {
        // Every entry is exactly 20 bytes, line end included, so entry i is found by
        // multiplication. A reader relies on the same arithmetic, so one byte more or less would
        // shift all later entries.
        const std::string satir = pdf.substr(tablo + 20 * i, 20);
        EXPECT_EQ(satir.substr(10), " 00000 n \n") << i;
        const std::size_t konum = std::stoul(satir.substr(0, 10));
        // The text " 0 obj\n" has 7 bytes, to which the digits of the object number are added.
        EXPECT_EQ(pdf.substr(konum, std::to_string(i).size() + 7), std::to_string(i) + " 0 obj\n")
            << i;
    }
    EXPECT_EQ(pdf.substr(tablo + 20 * giris, 16), "trailer\n<< /Size");
    EXPECT_NE(pdf.find("<< /Size " + std::to_string(giris) + " /Root 1 0 R >>\n"),
              std::string::npos);
    // The file carries no information dictionary and no identifier, two usual places for values
    // that change from run to run. The byte-for-byte comparison needs output that depends on the
    // input alone.
    EXPECT_EQ(pdf.find("/Info"), std::string::npos);
    EXPECT_EQ(pdf.find("/ID"), std::string::npos);
    // The table size includes the free entry 0, which is not an object.
    return giris - 1;
}

// The content stream's text, checked against its /Length.
std::string cizim(const std::string& pdf) {
    const std::string bas = "4 0 obj\n<< /Length ";
    const auto p = pdf.find(bas);
    if (p == std::string::npos) return "";
    const std::size_t uzunluk = std::stoul(pdf.substr(p + bas.size()));
    // Skips the 10 bytes of ">>\nstream\n" to reach the first byte of the data.
    const std::size_t veri = pdf.find(">>\nstream\n", p) + 10;
    // The line feed before `endstream` is not part of the stated length, so a length wrong by one
    // fails here.
    EXPECT_EQ(pdf.substr(veri + uzunluk, 11), "\nendstream\n");
    return pdf.substr(veri, uzunluk);
}

std::vector<std::string> satirlar(const std::string& metin) {
    std::vector<std::string> s;
    std::istringstream akis(metin);
    for (std::string satir; std::getline(akis, satir);) s.push_back(satir);
    return s;
}

// Numbers get at most four decimals and lose their trailing zeros. 0.03125 and 0.09375 are exact
// ties and go to the even digit, giving 0.0312 and 0.0938. A small negative value keeps its sign
// as "-0". PDF has no exponent notation, so 1e16 is written out in full.
TEST(Pdf, SayiBicimi) {
    const std::pair<double, const char*> satirlar[] = {
        {0.5, "0.5"},
        {12.0, "12"},
        {100.0, "100"},
        {127.55905511811025, "127.5591"},
        {39.56, "39.56"},
        {99.99996, "100"},
        {0.03125, "0.0312"},
        {0.09375, "0.0938"},
        {0.0, "0"},
        {-0.00004, "-0"},
        {-0.0, "-0"},
        {-12.25, "-12.25"},
        {1e-7, "0"},
        {1e16, "10000000000000000"},
        {425.19685039370080, "425.1969"},
    };
    for (const auto& [deger, yazi] : satirlar) EXPECT_EQ(sayi(deger), yazi) << deger;
}

TEST(Pdf, JpegBoyutu) {
    // From a marker on, the reader wants ten bytes: marker, length, precision, height, width and
    // one more.
    ORNEKLER_GEREKIR();
    // Only nine bytes follow the start of the image here, so this is refused as it stands; with
    // one byte appended it reads as 413 x 531.
    const std::string sof =
        baytlar({0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0x02, 0x13, 0x01, 0x9D});
    struct Satir {
        const char* ne;
        std::string veri;
        std::string mesaj;  // empty: the size below
        JpegBoyutu boyut;
    };
    // A segment length counts its own two bytes. In the DHT case it is 4, so the next marker lies
    // 2 + 4 = 6 bytes after the DHT marker. A length that points past the end leaves no header to
    // find.
    const Satir satirlar[] = {
        {"bos", "", "JPEG degil", {}},
        {"tek bayt", baytlar({0xFF}), "JPEG degil", {}},
        {"PNG",
         baytlar({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 0x0D}),
         "JPEG degil",
         {}},
        {"bolum FF ile baslamiyor",
         baytlar({0xFF, 0xD8, 0x00, 1, 2, 3, 4, 5, 6, 7, 8, 9}),
         "JPEG bolumu bozuk",
         {}},
        {"on bayttan kisa govde",
         baytlar({0xFF, 0xD8, 0x00, 1, 2, 3, 4, 5, 6, 7, 8}),
         "JPEG cerceve basligi yok",
         {}},
        {"genislikten sonra bayt yok", sof, "JPEG cerceve basligi yok", {}},
        {"bir bayt daha", sof + '\x03', "", {413, 531}},
        {"DHT atlanir, C2 okunur",
         baytlar({0xFF, 0xD8, 0xFF, 0xC4, 0x00, 0x04, 0xAA, 0xBB, 0xFF, 0xC2, 0x00, 0x11, 0x08,
                  0x00, 0x10, 0x00, 0x20, 0x03}),
         "",
         {32, 16}},
        // C8 and CC are not frame headers; their length is skipped like any other.
        {"C8 ve CC atlanir",
         baytlar({0xFF, 0xD8, 0xFF, 0xC8, 0x00, 0x02, 0xFF, 0xCC, 0x00, 0x02,
                  0xFF, 0xCF, 0x00, 0x11, 0x08, 0x00, 0x05, 0x00, 0x07, 0x03}),
         "",
         {7, 5}},
        {"uzunluk verinin sonunu asar",
         baytlar({0xFF, 0xD8, 0xFF, 0xE1, 0xFF, 0xFF, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0, 1, 0, 1, 3}),
         "JPEG cerceve basligi yok",
         {}},
        // A zero length moves on onto the length field itself, which is no marker.
        {"sifir uzunluk",
         baytlar({0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x00, 0xFF, 0xC1, 0x00, 0x11, 0x08, 0x00, 0x02,
                  0x00, 0x03, 0x03}),
         "JPEG bolumu bozuk",
         {}},
        {"en buyuk olcu", sahte_jpeg(65535, 65535), "", {65535, 65535}},
    };
    for (const auto& s : satirlar) {
        if (s.mesaj.empty())
            EXPECT_EQ(jpeg_boyutu(s.veri), s.boyut) << s.ne;
        else
            EXPECT_EQ(hata([&] { jpeg_boyutu(s.veri); }), s.mesaj) << s.ne;
    }
    // The EXIF thumbnail's own frame header lies inside the skipped APP1.
    const std::string obama = dosya_oku(VESIKON_ORNEKLER "/obama.jpg");
    EXPECT_EQ(jpeg_boyutu(obama), (JpegBoyutu{910, 1137}));
}

// Damaged bytes give one of the reader's errors and never a read outside the
// data (run under a sanitiser to see the latter).
TEST(Pdf, JpegBoyutuBozukBaytlarla) {
    ORNEKLER_GEREKIR();
    const std::string gercek = dosya_oku(VESIKON_ORNEKLER "/obama.jpg").substr(0, 4096);
    // The fixed seed gives the same damage in every run, so a failure can be repeated.
    std::mt19937 rastgele(7);
    for (int i = 0; i < 3000; ++i) {
        std::string veri = gercek.substr(0, rastgele() % 600);
        // The first two bytes are spared, so the data still starts like a JPEG and the damage
        // reaches the segment loop. The size condition also avoids a remainder by zero.
        for (int k = 0; k < 4 && veri.size() > 2; ++k)
            veri[2 + rastgele() % (veri.size() - 2)] = static_cast<char>(rastgele());
        try {
            const JpegBoyutu b = jpeg_boyutu(std::string_view(veri));
            // Zero is allowed, as damaged header bytes may say so. A negative size would mean that
            // a byte was read as a signed value.
            EXPECT_GE(b.genislik, 0);
            EXPECT_GE(b.yukseklik, 0);
        } catch (const GecersizDeger&) {
        }
    }
}

TEST(Pdf, CalisilmisOrnekBaytBayt) {
    const std::string jpeg = sahte_jpeg(413, 531);
    // One millimetre is 72 / 25.4 points, and PDF counts y from the bottom. The first photo
    // therefore starts at 14 mm = 39.685 and 150 - 25.5 - 45 = 79.5 mm = 225.3543. Its frame lies
    // 0.125 further out on each side, half the line width, so the line does not cover the picture.
    // The ruler's end marks move inwards by 0.3, half of 0.6, which keeps their outer edges
    // exactly 50 mm apart.
    const std::string cizgiler =
        "0.78 G 0.25 w\n"
        "39.56 225.2293 99.4626 127.8091 re S\n"
        "q 99.2126 0 0 127.5591 39.685 225.3543 cm /F0 Do Q\n"
        "144.4419 225.2293 99.4626 127.8091 re S\n"
        "q 99.2126 0 0 127.5591 144.5669 225.3543 cm /F0 Do Q\n"
        "39.56 92.001 99.4626 127.8091 re S\n"
        "q 99.2126 0 0 127.5591 39.685 92.126 cm /F0 Do Q\n"
        "144.4419 92.001 99.4626 127.8091 re S\n"
        "q 99.2126 0 0 127.5591 144.5669 92.126 cm /F0 Do Q\n"
        "0 G 0.6 w\n"
        "70.8661 24.0945 m 212.5984 24.0945 l S\n"
        "71.1661 19.8425 m 71.1661 28.3465 l S\n"
        "212.2984 19.8425 m 212.2984 28.3465 l S\n"
        "BT /Y 8 Tf 218.2677 21.2945 Td (50 mm) Tj ET";
    // Checks the expected text itself, as its length is written by hand into the object below.
    ASSERT_EQ(cizgiler.size(), 539u);

    std::string beklenen = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    beklenen += "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
    beklenen += "2 0 obj\n<< /Type /Pages /Kids [3 0 R] /Count 1 >>\nendobj\n";
    beklenen +=
        "3 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 283.4646 425.1969] /Contents 4 0 R "
        "/Resources << /Font << /Y 5 0 R >> /XObject << /F0 6 0 R >> >> >>\nendobj\n";
    beklenen += "4 0 obj\n<< /Length 539 >>\nstream\n" + cizgiler + "\nendstream\nendobj\n";
    beklenen += "5 0 obj\n<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>\nendobj\n";
    // Object 6 starts at this offset, the last one in the expected table. An edit above that
    // shifts the objects stops here and not in a long binary difference.
    ASSERT_EQ(beklenen.size(), 941u);
    beklenen +=
        "6 0 obj\n<< /Type /XObject /Subtype /Image /Width 413 /Height 531 /ColorSpace /DeviceRGB "
        "/BitsPerComponent 8 /Filter /DCTDecode /Length " +
        std::to_string(jpeg.size()) + " >>\nstream\n" + jpeg + "\nendstream\nendobj\n";
    // The only offset that depends on the size of the JPEG, so it is computed.
    const std::size_t xref = beklenen.size();
    beklenen +=
        "xref\n0 7\n0000000000 65535 f \n0000000015 00000 n \n0000000064 00000 n \n"
        "0000000121 00000 n \n0000000281 00000 n \n0000000871 00000 n \n0000000941 00000 n \n";
    beklenen +=
        "trailer\n<< /Size 7 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";

    const std::string pdf = sayfa_pdf(ornek_sayfa(), {jpeg});
    EXPECT_EQ(pdf, beklenen);
    EXPECT_EQ(iskelet(pdf), 6u);
    // The sheet that the grid layout makes for this photo is the same one.
    EXPECT_EQ(sayfa_pdf(yerlesim(35, 45), {jpeg}), beklenen);
}

TEST(Pdf, KutularinFotograflari) {
    const std::vector<std::string> iki{sahte_jpeg(413, 531), sahte_jpeg(591, 709)};
    Sayfa karisik = ornek_sayfa();
    // Three boxes are left for three entries in `icerik`; the last one asks for photo 1, which the
    // first call does not supply.
    karisik.kutular.pop_back();
    karisik.icerik = {0, 0, 1};
    EXPECT_EQ(hata([&] { sayfa_pdf(karisik, {iki[0]}); }), "kutulara karsilik fotograf yok");

    const std::string pdf = sayfa_pdf(karisik, iki);
    // Five objects are fixed (catalogue, page list, page, drawing and font) and each photo adds
    // one.
    EXPECT_EQ(iskelet(pdf), 7u);
    EXPECT_NE(pdf.find("/XObject << /F0 6 0 R /F1 7 0 R >> >> >>"), std::string::npos);
    const auto c = satirlar(cizim(pdf));
    // One line sets the frame style, each of the three boxes takes two and the ruler takes five: 1
    // + 6 + 5. A box's photo is drawn on its second line, hence the indices 2, 4 and 6.
    ASSERT_EQ(c.size(), 12u);
    EXPECT_NE(c[2].find("/F0 Do"), std::string::npos);
    EXPECT_NE(c[4].find("/F0 Do"), std::string::npos);
    EXPECT_NE(c[6].find("/F1 Do"), std::string::npos);
    EXPECT_NE(pdf.find("/Width 591 /Height 709"), std::string::npos);
    // Each photo is embedded once, byte for byte.
    EXPECT_NE(pdf.find("stream\n" + iki[1] + "\nendstream"), std::string::npos);

    // With an empty `icerik` every box shows the first photo, yet all are listed.
    const std::vector<std::string> uc{iki[0], iki[1], sahte_jpeg(1, 1)};
    const std::string hepsi = sayfa_pdf(ornek_sayfa(), uc);
    EXPECT_EQ(iskelet(hepsi), 8u);
    // Eight objects and the free entry make a size of 9.
    EXPECT_NE(hepsi.find("<< /Size 9 /Root 1 0 R >>"), std::string::npos);
    EXPECT_NE(hepsi.find("/XObject << /F0 6 0 R /F1 7 0 R /F2 8 0 R >> >> >>"), std::string::npos);
    const std::string ciz = cizim(hepsi);
    EXPECT_EQ(ciz.find("/F1"), std::string::npos);
    EXPECT_EQ(ciz.find("/F2"), std::string::npos);
    for (const auto& j : uc)
        EXPECT_NE(hepsi.find("stream\n" + j + "\nendstream"), std::string::npos);
}

TEST(Pdf, KutusuzSayfaVeSayfaOlculeri) {
    Sayfa bos = ornek_sayfa();
    bos.kutular.clear();
    const auto c = satirlar(cizim(sayfa_pdf(bos, {sahte_jpeg(2, 2)})));
    // Without boxes the frame style line and the five ruler lines remain, so the ruler is still
    // drawn.
    ASSERT_EQ(c.size(), 6u);
    EXPECT_EQ(c[0], "0.78 G 0.25 w");
    EXPECT_EQ(c[1], "0 G 0.6 w");

    struct Satir {
        double w, h;
        const char* kutu;
    };
    // The last sheet is 8.5 x 11 inches, which at 72 points an inch gives whole numbers.
    const Satir olculer[] = {
        {100, 150, "[0 0 283.4646 425.1969]"},
        {210, 297, "[0 0 595.2756 841.8898]"},
        {215.9, 279.4, "[0 0 612 792]"},
    };
    for (const auto& o : olculer) {
        const Sayfa s{o.w, o.h, {}, {(o.w - 50) / 2, o.h - 8.5, 50}, {}};
        const std::string pdf = sayfa_pdf(s, {sahte_jpeg(2, 2)});
        EXPECT_NE(pdf.find(std::string("/MediaBox ") + o.kutu), std::string::npos) << o.kutu;
        // The returned count is not needed; the checks inside the function are the purpose of the
        // call.
        iskelet(pdf);
    }
}

TEST(Pdf, KotuGirdiyiReddeder) {
    const std::string jpeg = sahte_jpeg(413, 531);
    const std::string yok = "kutulara karsilik fotograf yok";
    Sayfa kutusuz = ornek_sayfa();
    kutusuz.kutular.clear();
    Sayfa kisa = ornek_sayfa();
    kisa.icerik = {0, 0, 0};
    Sayfa eksi = ornek_sayfa();
    // The list is as long as the boxes, so only the negative index can be at fault.
    eksi.icerik = {0, 0, -1, 0};
    Sayfa sonsuz = ornek_sayfa();
    sonsuz.kutular[1].y = std::numeric_limits<double>::infinity();
    Sayfa nan = ornek_sayfa();
    nan.cetvel.uzunluk = std::numeric_limits<double>::quiet_NaN();
    Sayfa sifir = ornek_sayfa();
    sifir.genislik_mm = 0;
    Sayfa tasan = ornek_sayfa();
    // The value is finite in millimetres but not in points: 1e308 times about 2.83 exceeds the
    // largest double, about 1.8e308. Checking the input alone would let infinity into the file.
    tasan.kutular[0].x = 1e308;

    struct Satir {
        const char* ne;
        Sayfa sayfa;
        std::vector<std::string> jpegler;
        std::string mesaj;
    };
    // In the cases with a bad second JPEG no box shows that photo, yet it is refused, since every
    // photo given is embedded and needs its dimensions.
    const Satir satirlar[] = {
        {"fotograf yok", ornek_sayfa(), {}, yok},
        {"kutusuz sayfada da", kutusuz, {}, yok},
        {"icerik kutulardan kisa", kisa, {jpeg}, yok},
        {"eksi icerik", eksi, {jpeg}, yok},
        {"sonlu olmayan kutu", sonsuz, {jpeg}, "sayfa olcusu gecersiz"},
        {"sonlu olmayan cetvel", nan, {jpeg}, "sayfa olcusu gecersiz"},
        {"sifir genislik", sifir, {jpeg}, "sayfa olcusu gecersiz"},
        {"noktaya cevrilince tasan", tasan, {jpeg}, "sayfa olcusu gecersiz"},
        {"ikinci JPEG PNG", ornek_sayfa(), {jpeg, "\x89PNG\r\n\x1a\n"}, "JPEG degil"},
        {"ikinci JPEG bozuk",
         ornek_sayfa(),
         {jpeg, baytlar({0xFF, 0xD8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
         "JPEG bolumu bozuk"},
        {"basliksiz JPEG",
         ornek_sayfa(),
         {baytlar({0xFF, 0xD8, 0xFF, 0xD9})},
         "JPEG cerceve basligi yok"},
    };
    for (const auto& s : satirlar)
        EXPECT_EQ(hata([&] { sayfa_pdf(s.sayfa, s.jpegler); }), s.mesaj) << s.ne;
}

// Runs a command and returns its output and error output together.
std::string calistir(const std::string& komut, int* kod = nullptr) {
    std::string cikti;
    FILE* boru = popen((komut + " 2>&1").c_str(), "r");
    if (!boru) return cikti;
    char tampon[4096];
    std::size_t n;
    while ((n = std::fread(tampon, 1, sizeof tampon, boru)) > 0) cikti.append(tampon, n);
    // `pclose` waits for the command and returns its wait status, not the plain exit code. Zero
    // still means success, which is all the callers compare.
    const int durum = pclose(boru);
    if (kod) *kod = durum;
    return cikti;
}

// A field of `pdfinfo`'s report, without the padding after its colon.
std::string alan(const std::string& rapor, const std::string& ad) {
    // `rfind` with position 0 tests for a prefix. "Pages:" followed by padding and 1 gives "1".
    for (const auto& satir : satirlar(rapor))
        if (satir.rfind(ad + ":", 0) == 0) {
            const auto bas = satir.find_first_not_of(' ', ad.size() + 1);
            return bas == std::string::npos ? "" : satir.substr(bas);
        }
    // Names the missing field, so the failed comparison in the caller explains itself.
    return "yok: " + ad;
}

struct Resim {
    std::string tur, kodlama;
    int genislik, yukseklik, nesne;
};

// The image rows of `pdfimages -list`, one per placement on the page.
std::vector<Resim> resimler(const std::string& liste) {
    std::vector<Resim> r;
    bool tablo = false;
    for (const auto& satir : satirlar(liste)) {
        // Rows count only after the dashed rule, which keeps the column titles out of the result.
        if (satir.rfind("----", 0) == 0) {
            tablo = true;
            continue;
        }
        if (!tablo) continue;
        std::istringstream s(satir);
        std::string sayfa, no, renk, bilesen, bit, ara;
        Resim resim{};
        // Fields are split at white space, so the padding of the columns does not matter, but
        // their order does.
        s >> sayfa >> no >> resim.tur >> resim.genislik >> resim.yukseklik >> renk >> bilesen >>
            bit >> resim.kodlama >> ara >> resim.nesne;
        r.push_back(resim);
    }
    return r;
}

// A real reader opens the sheets: one page of the laid-out size, the photos as
// JPEGs at their pixel sizes in every box, the label as text, no complaints.
TEST(Pdf, GercekOkuyucuAcar) {
    ORNEKLER_GEREKIR();
    // Missing tools skip the test and do not fail it, as they are no part of the program.
    if (std::system("command -v pdfinfo >/dev/null 2>&1 && command -v pdfimages >/dev/null 2>&1 "
                    "&& command -v pdftotext >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "poppler-utils (pdfinfo, pdfimages, pdftotext) is not installed";

    const std::string obama = dosya_oku(VESIKON_ORNEKLER "/obama.jpg");
    const std::string biden = dosya_oku(VESIKON_ORNEKLER "/biden.jpg");
    // The process id keeps test runs at the same time from writing into each other's folder.
    const auto klasor =
        std::filesystem::path(testing::TempDir()) / ("vesikon_pdf_" + std::to_string(::getpid()));
    std::filesystem::create_directories(klasor);

    struct Durum {
        const char* ad;
        Sayfa sayfa;
        std::vector<std::string> jpegler;
        const char* boyut;
        std::vector<std::pair<int, int>> kutular;  // pixel size shown in each box
    };
    // The second sheet places one photo twice and the other once. The listing has a row per
    // placement, so three rows are expected from two embedded images.
    const Durum durumlar[] = {
        {"ornek",
         ornek_sayfa(),
         {obama},
         "283.465 x 425.197 pts",
         {{910, 1137}, {910, 1137}, {910, 1137}, {910, 1137}}},
        {"karisik",
         karisik_yerlesim({{35, 45, 2}, {50, 60, 1}}, {210, 297}),
         {obama, biden},
         "595.276 x 841.89 pts",
         {{910, 1137}, {910, 1137}, {970, 2204}}},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const auto yol = klasor / (std::string(d.ad) + ".pdf");
        {
            // The inner block closes the file, so all bytes are on disk before another process
            // opens it.
            std::ofstream dosya(yol, std::ios::binary);
            dosya << sayfa_pdf(d.sayfa, d.jpegler);
        }
        // The quotes keep a path with spaces together as one argument of the shell command.
        const std::string ad = "'" + yol.string() + "'";

        int kod = -1;
        const std::string bilgi = calistir("pdfinfo " + ad, &kod);
        EXPECT_EQ(kod, 0) << bilgi;
        EXPECT_EQ(alan(bilgi, "Pages"), "1") << bilgi;
        EXPECT_EQ(alan(bilgi, "PDF version"), "1.4") << bilgi;
        // Only the start is compared, because `pdfinfo` can add the name of the paper after the
        // numbers.
        EXPECT_EQ(alan(bilgi, "Page size").rfind(d.boyut, 0), 0u) << bilgi;
        // Leaving out the first letter matches both "Error" and "error". The command's error
        // output is part of the text, so complaints are seen even when the exit status is 0.
        EXPECT_EQ(bilgi.find("rror"), std::string::npos) << bilgi;

        const std::string liste = calistir("pdfimages -list " + ad, &kod);
        EXPECT_EQ(kod, 0) << liste;
        const auto r = resimler(liste);
        // Ends the test on a different count, since the loop uses the same index for both lists.
        ASSERT_EQ(r.size(), d.kutular.size()) << liste;
        for (std::size_t i = 0; i < r.size(); ++i) {
            EXPECT_EQ(r[i].tur, "image") << liste;
            EXPECT_EQ(r[i].kodlama, "jpeg") << liste;
            EXPECT_EQ(std::make_pair(r[i].genislik, r[i].yukseklik), d.kutular[i]) << liste;
        }

        // The final dash sends the extracted text to standard output, where `calistir` collects
        // it.
        const std::string metin = calistir("pdftotext " + ad + " -", &kod);
        EXPECT_EQ(kod, 0) << metin;
        EXPECT_NE(metin.find("50 mm"), std::string::npos) << metin;
        EXPECT_EQ(metin.find("rror"), std::string::npos) << metin;
    }
    std::filesystem::remove_all(klasor);
}

}  // namespace
}  // namespace vesikon
