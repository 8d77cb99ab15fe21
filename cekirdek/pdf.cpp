/*
 * Writes a laid-out sheet as PDF bytes and reads pixel sizes out of JPEG headers. sayfa_pdf first
 * checks the sheet, then has cizim turn boxes and scale line into drawing operators, and then
 * appends numbered objects to one string while noting their byte offsets for the closing
 * cross-reference table. The object order is fixed, because references such as "4 0 R" are written
 * as plain numbers: catalog, page tree, page, drawing, font, then the photos from 6 on. Sheet
 * positions are millimetres from the top left, PDF positions are points from the bottom left, and
 * cizim converts between them.
 */
#include "cekirdek/pdf.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <system_error>
#include <vector>

#include "cekirdek/hatalar.h"

namespace vesikon {
namespace {

// The two line widths are repeated as text in cizim ("0.25 w" and "0.6 w"), so a change here must
// be made there too.
constexpr double CIZGI_PT = 0.25;
constexpr double CETVEL_PT = 0.6;
constexpr double CENTIK_MM = 1.5;
constexpr int YAZI_PT = 8;
// The label starts 2 mm right of the line; its baseline is 0.35 of the font
// size below the line's centre.
constexpr double YAZI_ARASI_MM = 2.0;
constexpr double YAZI_INISI = 0.35 * YAZI_PT;

const char* const FOTOGRAF_YOK = "kutulara karsilik fotograf yok";

// Locale-independent, unlike printf: Qt sets the process locale, and a
// decimal comma would break the file. Finite sheet values can still overflow
// once turned into points; "inf" must not reach the file.
std::string bicimle(double deger, std::chars_format bicim, int basamak) {
    if (!std::isfinite(deger)) throw GecersizDeger("sayfa olcusu gecersiz");
    // Room for the longest fixed output: a double has up to 309 digits before the point, and sign,
    // point and four decimals bring that to 315.
    char tampon[400];
    const auto [son, hata] = std::to_chars(tampon, tampon + sizeof tampon, deger, bicim, basamak);
    if (hata != std::errc{}) throw GecersizDeger("sayfa olcusu gecersiz");
    return std::string(tampon, son);
}

// Six significant digits with trailing zeros dropped: 50.0 gives "50".
std::string genel_sayi(double deger) { return bicimle(deger, std::chars_format::general, 6); }

std::string sayilar(std::initializer_list<double> degerler) {
    std::string s;
    for (double d : degerler) {
        if (!s.empty()) s += ' ';
        s += pdf_ic::sayi(d);
    }
    return s;
}

std::string cizim(const Sayfa& sayfa) {
    constexpr double k = NOKTA;
    const double H = sayfa.yukseklik_mm;
    std::vector<std::string> satirlar;
    satirlar.push_back("0.78 G 0.25 w");
    for (std::size_t i = 0; i < sayfa.kutular.size(); ++i) {
        const Kutu& b = sayfa.kutular[i];
        const double sol = b.x * k;
        // Flips the vertical axis and takes the box's lower edge: on a 297 mm high sheet, a box at
        // y 5 with height 45 has its bottom at 247 mm, or about 700.16 points.
        const double alt = (H - b.y - b.h) * k;
        const double en = b.w * k;
        const double boy = b.h * k;
        const int n = sayfa.icerik.empty() ? 0 : sayfa.icerik[i];
        // A stroke is centred on its path, so the rectangle is pushed out by half the line width
        // on all sides. The line then touches the photo's edge without covering the photo.
        satirlar.push_back(
            sayilar({sol - CIZGI_PT / 2, alt - CIZGI_PT / 2, en + CIZGI_PT, boy + CIZGI_PT}) +
            " re S");
        // An image is drawn into a unit square, which the matrix scales to the box and moves into
        // place. q and Q keep that matrix from affecting what follows.
        satirlar.push_back("q " + sayilar({en, 0, 0, boy, sol, alt}) + " cm /F" +
                           std::to_string(n) + " Do Q");
    }
    const Cetvel& c = sayfa.cetvel;
    const double x0 = c.x * k;
    const double x1 = (c.x + c.uzunluk) * k;
    const double yc = (H - c.y) * k;
    const double centik = CENTIK_MM * k;
    // The end ticks move inward by half their width, so the distance between their outer edges is
    // exactly the length printed in the label.
    const double ic = CETVEL_PT / 2;
    satirlar.push_back("0 G 0.6 w");
    satirlar.push_back(sayilar({x0, yc}) + " m " + sayilar({x1, yc}) + " l S");
    satirlar.push_back(sayilar({x0 + ic, yc - centik}) + " m " + sayilar({x0 + ic, yc + centik}) +
                       " l S");
    satirlar.push_back(sayilar({x1 - ic, yc - centik}) + " m " + sayilar({x1 - ic, yc + centik}) +
                       " l S");
    satirlar.push_back("BT /Y " + std::to_string(YAZI_PT) + " Tf " +
                       sayilar({x1 + YAZI_ARASI_MM * k, yc - YAZI_INISI}) + " Td (" +
                       genel_sayi(c.uzunluk) + " mm) Tj ET");

    std::string metin;
    for (const auto& satir : satirlar) {
        if (!metin.empty()) metin += '\n';
        metin += satir;
    }
    return metin;
}

bool sonlu(double d) { return std::isfinite(d); }

// Must run before cizim, which indexes icerik by box number without a check of its own.
void sayfa_denetle(const Sayfa& sayfa, std::size_t jpeg_sayisi) {
    if (jpeg_sayisi == 0) throw GecersizDeger(FOTOGRAF_YOK);
    if (!sayfa.icerik.empty()) {
        // Every box needs an entry, and every entry a photo.
        if (sayfa.icerik.size() < sayfa.kutular.size()) throw GecersizDeger(FOTOGRAF_YOK);
        const auto [en_kucuk, en_buyuk] =
            std::minmax_element(sayfa.icerik.begin(), sayfa.icerik.end());
        // The smallest and largest entry stand for the whole list, so entries beyond the last box
        // are checked too.
        if (*en_kucuk < 0 || static_cast<std::size_t>(*en_buyuk) >= jpeg_sayisi)
            throw GecersizDeger(FOTOGRAF_YOK);
    }
    bool gecerli = sonlu(sayfa.genislik_mm) && sonlu(sayfa.yukseklik_mm) && sayfa.genislik_mm > 0 &&
                   sayfa.yukseklik_mm > 0 && sonlu(sayfa.cetvel.x) && sonlu(sayfa.cetvel.y) &&
                   sonlu(sayfa.cetvel.uzunluk);
    for (const Kutu& b : sayfa.kutular)
        gecerli = gecerli && sonlu(b.x) && sonlu(b.y) && sonlu(b.w) && sonlu(b.h);
    if (!gecerli) throw GecersizDeger("sayfa olcusu gecersiz");
}

std::uint16_t buyuk_sonlu_16(std::string_view veri, std::size_t p) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(veri[p]) << 8 |
                                      static_cast<unsigned char>(veri[p + 1]));
}

}  // namespace

namespace pdf_ic {

// For 100 the text goes from "100.0000" to "100." and then to "100".
std::string sayi(double deger) {
    std::string s = bicimle(deger, std::chars_format::fixed, 4);
    // Four decimals always bring a point, so stripping zeros stops at it.
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
}

}  // namespace pdf_ic

JpegBoyutu jpeg_boyutu(std::string_view veri) {
    const auto bayt = [&](std::size_t p) { return static_cast<unsigned char>(veri[p]); };
    if (veri.size() < 2 || bayt(0) != 0xFF || bayt(1) != 0xD8) throw GecersizDeger("JPEG degil");
    // Each step moves on by at least two bytes, and the bound keeps every read
    // of a frame header inside the data.
    std::size_t p = 2;
    // The furthest read below is the byte at p + 8, the low half of the width.
    while (p + 9 < veri.size()) {
        if (bayt(p) != 0xFF) throw GecersizDeger("JPEG bolumu bozuk");
        const unsigned m = bayt(p + 1);
        const std::size_t n = buyuk_sonlu_16(veri, p + 2);
        // C4, C8 and CC lie in the frame header range but are not frame headers. In a frame header
        // the height comes before the width, hence the swapped offsets.
        if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC)
            return {buyuk_sonlu_16(veri, p + 7), buyuk_sonlu_16(veri, p + 5)};
        // The stored length counts its own two bytes but not the marker's two: a segment at 2 with
        // length 16 is followed by one at 20.
        p += 2 + n;
    }
    throw GecersizDeger("JPEG cerceve basligi yok");
}

std::string sayfa_pdf(const Sayfa& sayfa, const std::vector<std::string>& jpegler) {
    sayfa_denetle(sayfa, jpegler.size());

    const std::string cizgiler = cizim(sayfa);
    std::size_t tahmin = cizgiler.size() + 1000 + 200 * jpegler.size();
    for (const auto& jpeg : jpegler) tahmin += jpeg.size();
    std::string dosya;
    dosya.reserve(tahmin);
    dosya += "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";

    std::vector<std::size_t> konumlar;
    const auto nesne = [&](std::string_view govde) {
        // The offset is stored before anything is written, and the new count of offsets becomes
        // the object's number.
        konumlar.push_back(dosya.size());
        dosya += std::to_string(konumlar.size()) + " 0 obj\n";
        dosya += govde;
        dosya += "\nendobj\n";
    };
    // The photos go straight from the caller's bytes into the file.
    const auto akis = [&](const std::string& sozluk, std::string_view veri) {
        konumlar.push_back(dosya.size());
        dosya += std::to_string(konumlar.size()) + " 0 obj\n<< " + sozluk + "/Length " +
                 std::to_string(veri.size()) + " >>\nstream\n";
        dosya += veri;
        dosya += "\nendstream\nendobj\n";
    };

    nesne("<< /Type /Catalog /Pages 2 0 R >>");
    nesne("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    std::string sayfa_nesnesi = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " +
                                sayilar({sayfa.genislik_mm * NOKTA, sayfa.yukseklik_mm * NOKTA}) +
                                "] /Contents 4 0 R /Resources << /Font << /Y 5 0 R >> /XObject << ";
    // Five objects come before the photos, so photo n is object n + 6; the name /F with n is the
    // one cizim draws by.
    for (std::size_t n = 0; n < jpegler.size(); ++n)
        sayfa_nesnesi += "/F" + std::to_string(n) + ' ' + std::to_string(n + 6) + " 0 R ";
    sayfa_nesnesi += ">> >> >>";
    nesne(sayfa_nesnesi);
    akis("", cizgiler);
    nesne("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    for (const std::string& jpeg : jpegler) {
        const JpegBoyutu boyut = jpeg_boyutu(jpeg);
        akis("/Type /XObject /Subtype /Image /Width " + std::to_string(boyut.genislik) +
                 " /Height " + std::to_string(boyut.yukseklik) +
                 " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode ",
             jpeg);
    }

    const std::size_t xref = dosya.size();
    // The table also has the free entry 0, so two photos make seven objects and a size of 8.
    const std::string boy = std::to_string(konumlar.size() + 1);
    dosya += "xref\n0 " + boy + "\n0000000000 65535 f \n";
    for (std::size_t konum : konumlar) {
        char giris[32];
        // Entries must be exactly 20 bytes long, including the space before the line break,
        // because readers find them by position.
        std::snprintf(giris, sizeof giris, "%010zu 00000 n \n", konum);
        dosya += giris;
    }
    dosya += "trailer\n<< /Size " + boy + " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) +
             "\n%%EOF\n";
    return dosya;
}

}  // namespace vesikon
