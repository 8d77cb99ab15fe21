#include "sistem/sayfa_ciz.h"

#include <algorithm>
#include <charconv>
#include <opencv2/imgproc.hpp>
#include <string>

#include "cekirdek/birim.h"
#include "cekirdek/hatalar.h"
#include "cekirdek/pdf.h"
#include "sistem/goruntu.h"
#include "sistem/jpeg.h"

namespace vesikon {

namespace {

const cv::Scalar KESIM_RENGI(200, 200, 200);
const cv::Scalar CIZGI_RENGI(0, 0, 0);

const cv::Mat& kutunun_fotografi(const std::vector<cv::Mat>& fotolar, const Sayfa& sayfa,
                                 std::size_t kutu) {
    std::size_t sira = 0;
    if (!sayfa.icerik.empty()) {
        if (kutu >= sayfa.icerik.size() || sayfa.icerik[kutu] < 0)
            throw GecersizDeger("kutulara karsilik fotograf yok");
        sira = static_cast<std::size_t>(sayfa.icerik[kutu]);
    }
    if (sira >= fotolar.size()) throw GecersizDeger("kutulara karsilik fotograf yok");
    return fotolar[sira];
}

// Fills the rectangle [x0, x1) x [y0, y1), the part inside the page only.
void doldur(cv::Mat& sayfa, int x0, int y0, int x1, int y1) {
    const cv::Rect alan =
        cv::Rect(x0, y0, x1 - x0, y1 - y0) & cv::Rect(0, 0, sayfa.cols, sayfa.rows);
    if (!alan.empty()) sayfa(alan).setTo(CIZGI_RENGI);
}

// Six significant digits, no trailing zeros, independent of the locale.
std::string genel_sayi(double deger) {
    char yazi[32];
    const auto sonuc =
        std::to_chars(yazi, yazi + sizeof yazi, deger, std::chars_format::general, 6);
    return std::string(yazi, sonuc.ptr);
}

void cetvel_ciz(cv::Mat& sayfa, const Cetvel& cetvel, int dpi) {
    const int x0 = mm_px(cetvel.x, dpi);
    const int y0 = mm_px(cetvel.y, dpi);
    const int boy = mm_px(cetvel.uzunluk, dpi);
    const int kalinlik = std::max(1, dpi / 150);
    const int centik = mm_px(1.5, dpi);
    doldur(sayfa, x0, y0, x0 + boy, y0 + kalinlik);
    doldur(sayfa, x0, y0 - centik, x0 + kalinlik, y0 + centik + kalinlik);
    doldur(sayfa, x0 + boy - kalinlik, y0 - centik, x0 + boy, y0 + centik + kalinlik);

    const std::string etiket = genel_sayi(cetvel.uzunluk) + " mm";
    const double olcek = dpi / 300.0 * 0.9;
    int taban = 0;
    const cv::Size boyut =
        cv::getTextSize(etiket, cv::FONT_HERSHEY_SIMPLEX, olcek, kalinlik, &taban);
    cv::putText(sayfa, etiket, cv::Point(x0 + boy + mm_px(2, dpi), y0 + boyut.height / 2),
                cv::FONT_HERSHEY_SIMPLEX, olcek, CIZGI_RENGI, kalinlik, cv::LINE_AA);
}

}  // namespace

cv::Mat sayfa_ciz(const std::vector<cv::Mat>& fotolar, const Sayfa& sayfa, int dpi) {
    cv::Mat sonuc(mm_px(sayfa.yukseklik_mm, dpi), mm_px(sayfa.genislik_mm, dpi), CV_8UC3,
                  cv::Scalar::all(255));
    for (std::size_t i = 0; i < sayfa.kutular.size(); ++i) {
        const Kutu& kutu = sayfa.kutular[i];
        const cv::Mat& foto = kutunun_fotografi(fotolar, sayfa, i);
        if (foto.type() != CV_8UC3 || foto.cols != mm_px(kutu.w, dpi) ||
            foto.rows != mm_px(kutu.h, dpi))
            throw GecersizDeger("fotograf pikselleri kutunun olcusune uymuyor");
        const cv::Rect yer(mm_px(kutu.x, dpi), mm_px(kutu.y, dpi), foto.cols, foto.rows);
        if ((yer & cv::Rect(0, 0, sonuc.cols, sonuc.rows)) != yer)
            throw GecersizDeger("kutu sayfanin disina tasiyor");
        // The ring just around the photo; it covers none of its pixels.
        cv::rectangle(sonuc, cv::Point(yer.x - 1, yer.y - 1),
                      cv::Point(yer.x + yer.width, yer.y + yer.height), KESIM_RENGI, 1);
        foto.copyTo(sonuc(yer));
    }
    cetvel_ciz(sonuc, sayfa.cetvel, dpi);
    return sonuc;
}

cv::Mat sayfa_ciz(const cv::Mat& foto, const Sayfa& sayfa, int dpi) {
    return sayfa_ciz(std::vector<cv::Mat>{foto}, sayfa, dpi);
}

void pdf_yaz(const std::vector<cv::Mat>& fotolar, const Sayfa& sayfa,
             const std::filesystem::path& hedef, int dpi) {
    if (dosya_uzantisi(hedef) != ".pdf") throw GoruntuHatasi("uzanti_pdf");
    // A sheet of one photo embeds it once, whatever else the list holds.
    const std::size_t adet =
        sayfa.icerik.empty() ? std::min<std::size_t>(1, fotolar.size()) : fotolar.size();
    std::vector<std::string> jpegler;
    jpegler.reserve(adet);
    for (std::size_t i = 0; i < adet; ++i) jpegler.push_back(jpg_kodla(fotolar[i], dpi));
    goruntu_ic::dosyaya_yaz(sayfa_pdf(sayfa, jpegler), hedef);
}

void pdf_yaz(const cv::Mat& foto, const Sayfa& sayfa, const std::filesystem::path& hedef, int dpi) {
    pdf_yaz(std::vector<cv::Mat>{foto}, sayfa, hedef, dpi);
}

}  // namespace vesikon
