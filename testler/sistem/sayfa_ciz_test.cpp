/*
 * Tests the drawing of a photo sheet, its reduced preview and its PDF. Most cases build a sheet,
 * either with yerlesim or by hand, draw random or flat coloured photos on it, and compare pixels
 * at positions worked out from millimetres. Failures are read as text through hata_mesaji, so each
 * bad input is tied to its own message or code. The PDF cases write into a scratch folder and
 * compare the file's bytes with separately encoded JPEGs.
 */
#include "sistem/sayfa_ciz.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cmath>
#include <csignal>
#include <opencv2/imgproc.hpp>

#include "cekirdek/birim.h"
#include "cekirdek/hatalar.h"
#include "cekirdek/pdf.h"
#include "goruntu_deneme.h"
#include "sistem/goruntu.h"
#include "sistem/jpeg.h"

namespace vesikon {
namespace {

namespace fs = std::filesystem;

// The seed fixes the contents, so a failure can be repeated. Noise makes a photo shifted by one
// pixel or put in the wrong box show up in an exact comparison. The upper bound 256 is exclusive.
cv::Mat rastgele(int w, int h, int tohum) {
    cv::Mat m(h, w, CV_8UC3);
    cv::RNG(tohum).fill(m, cv::RNG::UNIFORM, 0, 256);
    return m;
}

// The search resumes one character after each hit, so overlapping matches count too. Length comes
// from the strings and not from a terminator, which lets it look for raw JPEG bytes containing
// zeros.
std::size_t kac_kez(const std::string& metin, const std::string& parca) {
    std::size_t sayi = 0;
    for (auto i = metin.find(parca); i != std::string::npos; i = metin.find(parca, i + 1)) ++sayi;
    return sayi;
}

// Gives the text of a GecersizDeger or the code of a GoruntuHatasi. Without an exception the
// result is empty, so comparing it with an expected message also fails when nothing was thrown.
// Other exception types pass through to the test.
std::string hata_mesaji(const auto& islem) {
    try {
        islem();
    } catch (const GecersizDeger& h) {
        return h.what();
    } catch (const GoruntuHatasi& h) {
        return h.kod();
    }
    return "";
}

bool siyah(const cv::Mat& m, int x, int y) { return m.at<cv::Vec3b>(y, x) == cv::Vec3b(0, 0, 0); }
bool beyaz(const cv::Mat& m, int x, int y) {
    return m.at<cv::Vec3b>(y, x) == cv::Vec3b(255, 255, 255);
}

// Every box holds the photo exactly, ringed by one light grey pixel.
void kutulari_denetle(const cv::Mat& cizim, const Sayfa& sayfa, const std::vector<cv::Mat>& fotolar,
                      int dpi) {
    for (std::size_t i = 0; i < sayfa.kutular.size(); ++i) {
        SCOPED_TRACE(i);
        const Kutu& k = sayfa.kutular[i];
        // A sheet with an empty icerik shows photo 0 in every box; otherwise icerik gives the
        // photo index box by box.
        const cv::Mat& foto = fotolar[sayfa.icerik.empty() ? 0 : sayfa.icerik[i]];
        const cv::Rect yer(mm_px(k.x, dpi), mm_px(k.y, dpi), foto.cols, foto.rows);
        EXPECT_EQ(cv::norm(cizim(yer), foto, cv::NORM_INF), 0.0);
        // The copy is needed because the next step paints over the photo area, and a plain
        // submatrix would change the drawing itself.
        cv::Mat halka =
            cizim(cv::Rect(yer.x - 1, yer.y - 1, yer.width + 2, yer.height + 2)).clone();
        // With the middle painted in the ring's own grey, one comparison against a flat 200 image
        // checks all four sides of the ring.
        halka(cv::Rect(1, 1, yer.width, yer.height)).setTo(cv::Scalar::all(200));
        EXPECT_EQ(
            cv::norm(halka, cv::Mat(halka.size(), CV_8UC3, cv::Scalar::all(200)), cv::NORM_INF),
            0.0);
        EXPECT_TRUE(beyaz(cizim, yer.x - 2, yer.y - 2));
    }
}

// Expected pixel sizes of the scale at one resolution. 50 mm is 50 / 25.4 * 300 = 590.6, so 591
// pixels, and 1181 at 600 dpi.
struct CetvelBeklenen {
    int dpi, boy, kalinlik, centik;
};

TEST(SayfaCiz, OnBesSayfasiTekFotograf) {
    const Sayfa sayfa = yerlesim(35, 45);
    for (const CetvelBeklenen b :
         {CetvelBeklenen{300, 591, 2, 18}, CetvelBeklenen{600, 1181, 4, 35}}) {
        SCOPED_TRACE(b.dpi);
        // The photo has to have exactly the box's pixel size: 35 x 45 mm is 413 x 531 at 300 dpi
        // and 827 x 1063 at 600.
        const cv::Mat foto = rastgele(mm_px(35, b.dpi), mm_px(45, b.dpi), b.dpi);
        const cv::Mat cizim = sayfa_ciz(foto, sayfa, b.dpi);
        ASSERT_EQ(cizim.size(),
                  cv::Size(mm_px(sayfa.genislik_mm, b.dpi), mm_px(sayfa.yukseklik_mm, b.dpi)));
        ASSERT_GT(sayfa.kutular.size(), 1U);
        kutulari_denetle(cizim, sayfa, {foto}, b.dpi);

        const int x0 = mm_px(sayfa.cetvel.x, b.dpi);
        const int y0 = mm_px(sayfa.cetvel.y, b.dpi);
        ASSERT_EQ(mm_px(sayfa.cetvel.uzunluk, b.dpi), b.boy);
        const int orta = x0 + b.boy / 2;
        // The line: `kalinlik` rows over its whole length and no more.
        for (int y = y0; y < y0 + b.kalinlik; ++y) {
            EXPECT_TRUE(siyah(cizim, x0, y) && siyah(cizim, orta, y) &&
                        siyah(cizim, x0 + b.boy - 1, y));
        }
        EXPECT_TRUE(beyaz(cizim, orta, y0 - 1));
        EXPECT_TRUE(beyaz(cizim, orta, y0 + b.kalinlik));
        EXPECT_TRUE(beyaz(cizim, x0 - 1, y0));
        // Ticks stand `centik` pixels above and below, inside the length.
        for (int x : {x0, x0 + b.kalinlik - 1, x0 + b.boy - b.kalinlik, x0 + b.boy - 1}) {
            // At 300 dpi a tick covers rows y0 - 18 to y0 + 19, which is 18 above, the 2 of the
            // line and 18 below. The rows just beyond both ends must be white.
            EXPECT_TRUE(siyah(cizim, x, y0 - b.centik));
            EXPECT_TRUE(siyah(cizim, x, y0 + b.centik + b.kalinlik - 1));
            EXPECT_TRUE(beyaz(cizim, x, y0 - b.centik - 1));
            EXPECT_TRUE(beyaz(cizim, x, y0 + b.centik + b.kalinlik));
        }
        EXPECT_TRUE(beyaz(cizim, x0 + b.kalinlik, y0 - 1));
        // The label starts 2 mm right of the line, about on its top edge.
        const int etiket_x = x0 + b.boy + mm_px(2, b.dpi);
        int taban = 0;
        const cv::Size yazi = cv::getTextSize("50 mm", cv::FONT_HERSHEY_SIMPLEX,
                                              b.dpi / 300.0 * 0.9, b.kalinlik, &taban);
        // Reaches one text height above and one below the line's top edge, so the label may sit a
        // little higher or lower without failing the test.
        const cv::Rect etiket_alani(etiket_x, y0 - yazi.height, yazi.width + 2, yazi.height * 2);
        cv::Mat etiket;
        cv::cvtColor(cizim(etiket_alani), etiket, cv::COLOR_BGR2GRAY);
        // Asks for dark pixels on more than a tenth of the text's area, enough to prove that
        // something was written without depending on the exact glyph shapes.
        EXPECT_GT(cv::countNonZero(etiket < 128), yazi.area() / 10);
        cv::Mat etiket_oncesi;
        cv::cvtColor(cizim(cv::Rect(x0 + b.boy, y0 - yazi.height, etiket_x - x0 - b.boy - 2,
                                    yazi.height * 2)),
                     etiket_oncesi, cv::COLOR_BGR2GRAY);
        EXPECT_EQ(cv::countNonZero(etiket_oncesi < 255), 0);
    }
}

// A 10 x 15 sheet of two photos: the first in two 35 x 45 mm boxes, the
// second in one of 50 x 50 mm.
Sayfa karisik_sayfa() {
    Sayfa sayfa;
    sayfa.genislik_mm = 150;
    sayfa.yukseklik_mm = 100;
    // Boxes are x, y, width, height in mm. The first ends at 40 and the second starts at 42,
    // leaving a 2 mm gap that holds both grey rings.
    sayfa.kutular = {{5, 5, 35, 45}, {42, 5, 35, 45}, {79, 5, 50, 50}};
    sayfa.cetvel = {5, 90, 50};
    sayfa.icerik = {0, 0, 1};
    return sayfa;
}

TEST(SayfaCiz, KarisikSayfaHerKutuyaKendiFotografi) {
    const Sayfa sayfa = karisik_sayfa();
    const std::vector<cv::Mat> fotolar = {rastgele(413, 531, 1), rastgele(591, 591, 2)};
    const cv::Mat cizim = sayfa_ciz(fotolar, sayfa, 300);
    kutulari_denetle(cizim, sayfa, fotolar, 300);

    const fs::path k = deneme::klasor();
    // The upper case extension is deliberate input: it has to be accepted like the lower case one.
    pdf_yaz(fotolar, sayfa, k / "sayfa.PDF", 300);
    const std::string pdf = deneme::oku(k / "sayfa.PDF");
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    // Two photos, each embedded once as the very bytes of its own export.
    EXPECT_EQ(kac_kez(pdf, "/Subtype /Image"), 2U);
    EXPECT_EQ(kac_kez(pdf, jpg_kodla(fotolar[0], 300)), 1U);
    EXPECT_EQ(kac_kez(pdf, jpg_kodla(fotolar[1], 300)), 1U);
    // Requires the file to equal a sheet built from the same JPEGs byte for byte, so its contents
    // may depend on nothing but the sheet and the photos.
    EXPECT_EQ(pdf, sayfa_pdf(sayfa, {jpg_kodla(fotolar[0], 300), jpg_kodla(fotolar[1], 300)}));
}

TEST(SayfaCiz, UymayanGirdiHataVerir) {
    const Sayfa sayfa = yerlesim(35, 45);
    // One pixel narrower than the 413 that 35 mm takes at 300 dpi, so even the smallest mismatch
    // has to be refused instead of scaled.
    const cv::Mat dar = rastgele(412, 531, 3);
    EXPECT_EQ(hata_mesaji([&] { sayfa_ciz(dar, sayfa, 300); }),
              "fotograf pikselleri kutunun olcusune uymuyor");
    // The size is right here; the single channel alone has to cause the refusal.
    EXPECT_EQ(hata_mesaji([&] { sayfa_ciz(cv::Mat(531, 413, CV_8UC1), sayfa, 300); }),
              "fotograf pikselleri kutunun olcusune uymuyor");

    Sayfa karisik = sayfa;
    karisik.icerik.assign(sayfa.kutular.size(), 0);
    // The last box now asks for photo 1 while a single photo is passed, so the index is one past
    // the end.
    karisik.icerik.back() = 1;
    EXPECT_EQ(hata_mesaji([&] { sayfa_ciz(rastgele(413, 531, 4), karisik, 300); }),
              "kutulara karsilik fotograf yok");

    karisik.icerik.pop_back();  // fewer entries than boxes
    EXPECT_EQ(hata_mesaji([&] { sayfa_ciz(rastgele(413, 531, 4), karisik, 300); }),
              "kutulara karsilik fotograf yok");
    EXPECT_EQ(hata_mesaji([&] { sayfa_ciz(std::vector<cv::Mat>{}, sayfa, 300); }),
              "kutulara karsilik fotograf yok");

    Sayfa tasan = sayfa;
    // The box has the photo's own size, which leaves its position as the reason for the refusal.
    tasan.kutular.push_back({140, 80, 35, 45});
    EXPECT_EQ(hata_mesaji([&] { sayfa_ciz(rastgele(413, 531, 5), tasan, 300); }),
              "kutu sayfanin disina tasiyor");
}

// The preview is the sheet at a screen's size: its longer side is the side
// asked for, and it shows what the 300 dpi sheet shrunk to that size shows,
// every box's photo in its place inside its ring, and the scale line.
TEST(SayfaCiz, OnizlemeAyniSayfaEkranOlcusunde) {
    const Sayfa sayfa = karisik_sayfa();
    // Flat colours survive any resizing unchanged, which allows exact comparison inside the boxes
    // of the reduced picture.
    const cv::Vec3b renkler[] = {{40, 80, 160}, {160, 40, 80}};
    const std::vector<cv::Mat> fotolar = {cv::Mat(531, 413, CV_8UC3, cv::Scalar(renkler[0])),
                                          cv::Mat(591, 591, CV_8UC3, cv::Scalar(renkler[1]))};
    const cv::Mat tam = sayfa_ciz(fotolar, sayfa, 300);
    for (const int kenar : {320, 480}) {
        SCOPED_TRACE(kenar);
        const cv::Mat on = onizleme_ciz(fotolar, sayfa, kenar);
        // The sheet is 150 x 100 mm, so a longer side of 320 gives 320 / 1.5 = 213.3, rounded to
        // 213 rows, and 480 gives 320.
        ASSERT_EQ(on.size(), cv::Size(kenar, static_cast<int>(std::lround(kenar / 1.5))));
        const double px_mm = kenar / 150.0;
        // Rounds half up at the preview's own scale. For 320 pixels that is 2.133 per mm: x = 42
        // mm becomes column 90 and a width of 35 mm becomes 75.
        const auto px = [&](double mm) { return static_cast<int>(std::floor(mm * px_mm + 0.5)); };
        for (std::size_t i = 0; i < sayfa.kutular.size(); ++i) {
            SCOPED_TRACE(i);
            const Kutu& k = sayfa.kutular[i];
            const cv::Rect yer(px(k.x), px(k.y), px(k.w), px(k.h));
            const cv::Mat renk(yer.size(), CV_8UC3, cv::Scalar(renkler[sayfa.icerik[i]]));
            EXPECT_EQ(cv::norm(on(yer), renk, cv::NORM_INF), 0.0);
            const int orta = yer.y + yer.height / 2;
            EXPECT_EQ(on.at<cv::Vec3b>(orta, yer.x - 1), cv::Vec3b(200, 200, 200));
            EXPECT_EQ(on.at<cv::Vec3b>(orta, yer.x + yer.width), cv::Vec3b(200, 200, 200));
            // At 320 pixels the first box covers columns 11 to 85 with its ring at 86, and the
            // second starts at 90 with its ring at 89. Column 88 has to stay white, so
            // neighbouring rings do not merge.
            EXPECT_TRUE(beyaz(on, yer.x - 2, orta));
        }
        EXPECT_TRUE(siyah(on, px(sayfa.cetvel.x) + px(25), px(sayfa.cetvel.y)));
        // The whole picture is the print sheet's, shrunk.
        cv::Mat kucuk;
        cv::resize(tam, kucuk, on.size(), 0, 0, cv::INTER_AREA);
        // The mean difference per channel value must stay below 4 of 255. Edges and text are
        // rendered differently at the two sizes, so an exact match cannot be asked for.
        EXPECT_LT(cv::norm(on, kucuk, cv::NORM_L1) / static_cast<double>(on.total() * 3), 4.0);
    }
    // Photos of any size: the preview shrinks each once to its boxes.
    const std::vector<cv::Mat> buyuk = {cv::Mat(1063, 827, CV_8UC3, cv::Scalar(renkler[0])),
                                        cv::Mat(100, 100, CV_8UC3, cv::Scalar(renkler[1]))};
    EXPECT_EQ(
        cv::norm(onizleme_ciz(buyuk, sayfa, 320), onizleme_ciz(fotolar, sayfa, 320), cv::NORM_INF),
        0.0);

    EXPECT_EQ(hata_mesaji([&] { onizleme_ciz(fotolar, sayfa, 0); }), "onizleme olcusu gecersiz");
    EXPECT_EQ(hata_mesaji([&] { onizleme_ciz({fotolar[0]}, sayfa, 320); }),
              "kutulara karsilik fotograf yok");
    // The unsuitable photo is the second one, so checking just the first would let it through.
    EXPECT_EQ(hata_mesaji([&] {
                  onizleme_ciz({fotolar[0], cv::Mat(5, 5, CV_8UC1)}, sayfa, 320);
              }),
              "fotograf pikselleri kutunun olcusune uymuyor");
}

TEST(SayfaCiz, CetvelSayfaKenarindaKirpilir) {
    Sayfa sayfa;
    sayfa.genislik_mm = 60;
    sayfa.yukseklik_mm = 20;
    sayfa.cetvel = {30, 0.5, 50};  // runs past the right edge, ticks past the top
    // A sheet without boxes needs no photo, so the empty list is valid here. The line would end at
    // 80 mm on a sheet 60 mm wide.
    const cv::Mat cizim = sayfa_ciz(std::vector<cv::Mat>{}, sayfa, 300);
    ASSERT_EQ(cizim.size(), cv::Size(mm_px(60, 300), mm_px(20, 300)));
    EXPECT_TRUE(siyah(cizim, cizim.cols - 1, mm_px(0.5, 300)));
    // The line lies at row 6 and its ticks rise 18 pixels, to row -12. Row 0 has to be black,
    // which shows that the tick was cut at the edge and not left out.
    EXPECT_TRUE(siyah(cizim, mm_px(30, 300), 0));
}

TEST(PdfYaz, HedefDenetimiVeGuvenliYazma) {
    const fs::path k = deneme::klasor();
    const Sayfa sayfa = yerlesim(35, 45);
    const cv::Mat foto = rastgele(413, 531, 6);
    // The extension is judged before anything is encoded.
    EXPECT_EQ(hata_mesaji([&] { pdf_yaz(cv::Mat(), sayfa, k / "sayfa.jpg", 300); }), "uzanti_pdf");
    EXPECT_EQ(hata_mesaji([&] { pdf_yaz(cv::Mat(), sayfa, k / "sayfa", 300); }), "uzanti_pdf");
    // The same empty photo gets past the extension check here and fails in the encoder, which
    // proves that the two refusals above came from the name alone.
    EXPECT_EQ(hata_mesaji([&] { pdf_yaz(cv::Mat(), sayfa, k / "sayfa.pdf", 300); }), "kodlanamadi");
    EXPECT_EQ(hata_mesaji([&] { pdf_yaz(foto, sayfa, k / "yok/sayfa.pdf", 300); }), "yazilamadi");

    pdf_yaz(foto, sayfa, k / "sayfa.pdf", 600);
    const std::string pdf = deneme::oku(k / "sayfa.pdf");
    EXPECT_EQ(kac_kez(pdf, "/Subtype /Image"), 1U);
    EXPECT_EQ(kac_kez(pdf, jpg_kodla(foto, 600)), 1U);
    {
        // The disk fills up midway: the sheet that was there survives.
        std::signal(SIGXFSZ, SIG_IGN);
        // With SIGXFSZ ignored, a write past the size limit fails with an error instead of ending
        // the test process.
        rlimit eski{};
        getrlimit(RLIMIT_FSIZE, &eski);
        rlimit sinir = eski;
        // Just the soft limit is lowered. An unprivileged process could not raise a lowered hard
        // limit again, so the old value could not be put back.
        sinir.rlim_cur = 4096;
        setrlimit(RLIMIT_FSIZE, &sinir);
        const std::string kod = hata_mesaji([&] { pdf_yaz(foto, sayfa, k / "sayfa.pdf", 300); });
        // Restored before the result is checked, so that the limit does not affect files written
        // later by the test program.
        setrlimit(RLIMIT_FSIZE, &eski);
        EXPECT_EQ(kod, "yazilamadi");
    }
    EXPECT_EQ(deneme::oku(k / "sayfa.pdf"), pdf);
    // The folder holds one entry, so neither the failed write nor the successful one left a
    // temporary file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(k), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace vesikon
