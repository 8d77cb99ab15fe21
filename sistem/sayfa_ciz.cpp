#include "sistem/sayfa_ciz.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <opencv2/imgproc.hpp>
#include <string>
#include <utility>

#include "cekirdek/birim.h"
#include "cekirdek/hatalar.h"
#include "cekirdek/pdf.h"
#include "sistem/goruntu.h"
#include "sistem/jpeg.h"

namespace vesikon {

namespace {

const cv::Scalar KESIM_RENGI(200, 200, 200);
const cv::Scalar CIZGI_RENGI(0, 0, 0);

// The position in `fotolar` of the photo that box `kutu` shows.
std::size_t kutunun_fotografi(const std::vector<cv::Mat>& fotolar, const Sayfa& sayfa,
                              std::size_t kutu) {
    std::size_t sira = 0;
    if (!sayfa.icerik.empty()) {
        if (kutu >= sayfa.icerik.size() || sayfa.icerik[kutu] < 0)
            throw GecersizDeger("kutulara karsilik fotograf yok");
        sira = static_cast<std::size_t>(sayfa.icerik[kutu]);
    }
    if (sira >= fotolar.size()) throw GecersizDeger("kutulara karsilik fotograf yok");
    return sira;
}

// Millimetres to whole pixels: at a print resolution exactly mm_px, for a
// preview at `px_mm` pixels per millimetre by the same rounding.
struct Olcek {
    bool onizleme = false;
    int dpi = 0;
    double px_mm = 0.0;  // the preview's

    int px(double mm) const {
        if (!onizleme) return mm_px(mm, dpi);
        return static_cast<int>(std::floor(mm * px_mm + 0.5));
    }
    // The print resolution whose sheet this scale shows.
    double esdeger_dpi() const { return onizleme ? px_mm * MM_INC : dpi; }
};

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

void cetvel_ciz(cv::Mat& sayfa, const Cetvel& cetvel, const Olcek& olcek) {
    const int x0 = olcek.px(cetvel.x);
    const int y0 = olcek.px(cetvel.y);
    const int boy = olcek.px(cetvel.uzunluk);
    const int kalinlik = std::max(1, static_cast<int>(olcek.esdeger_dpi()) / 150);
    const int centik = olcek.px(1.5);
    doldur(sayfa, x0, y0, x0 + boy, y0 + kalinlik);
    doldur(sayfa, x0, y0 - centik, x0 + kalinlik, y0 + centik + kalinlik);
    doldur(sayfa, x0 + boy - kalinlik, y0 - centik, x0 + boy, y0 + centik + kalinlik);

    const std::string etiket = genel_sayi(cetvel.uzunluk) + " mm";
    const double yazi_olcegi = olcek.esdeger_dpi() / 300.0 * 0.9;
    int taban = 0;
    const cv::Size boyut =
        cv::getTextSize(etiket, cv::FONT_HERSHEY_SIMPLEX, yazi_olcegi, kalinlik, &taban);
    cv::putText(sayfa, etiket, cv::Point(x0 + boy + olcek.px(2), y0 + boyut.height / 2),
                cv::FONT_HERSHEY_SIMPLEX, yazi_olcegi, CIZGI_RENGI, kalinlik, cv::LINE_AA);
}

// The sheet at the scale. A print sheet takes each photo exactly as it is;
// a preview shrinks each photo of the list once to its boxes' size.
cv::Mat ciz(const std::vector<cv::Mat>& fotolar, const Sayfa& sayfa, const Olcek& olcek) {
    cv::Mat sonuc(olcek.px(sayfa.yukseklik_mm), olcek.px(sayfa.genislik_mm), CV_8UC3,
                  cv::Scalar::all(255));
    std::map<std::pair<std::size_t, std::pair<int, int>>, cv::Mat> kucultulmus;
    for (std::size_t i = 0; i < sayfa.kutular.size(); ++i) {
        const Kutu& kutu = sayfa.kutular[i];
        const std::size_t sira = kutunun_fotografi(fotolar, sayfa, i);
        const cv::Mat* foto = &fotolar[sira];
        const cv::Size boyut(olcek.px(kutu.w), olcek.px(kutu.h));
        if (foto->type() != CV_8UC3 || (olcek.onizleme ? foto->empty() : foto->size() != boyut))
            throw GecersizDeger("fotograf pikselleri kutunun olcusune uymuyor");
        if (olcek.onizleme) {
            cv::Mat& kucuk = kucultulmus[{sira, {boyut.width, boyut.height}}];
            if (kucuk.empty())
                cv::resize(*foto, kucuk, {std::max(1, boyut.width), std::max(1, boyut.height)}, 0,
                           0, cv::INTER_AREA);
            foto = &kucuk;
        }
        const cv::Rect yer(olcek.px(kutu.x), olcek.px(kutu.y), foto->cols, foto->rows);
        if ((yer & cv::Rect(0, 0, sonuc.cols, sonuc.rows)) != yer)
            throw GecersizDeger("kutu sayfanin disina tasiyor");
        // The ring just around the photo; it covers none of its pixels.
        cv::rectangle(sonuc, cv::Point(yer.x - 1, yer.y - 1),
                      cv::Point(yer.x + yer.width, yer.y + yer.height), KESIM_RENGI, 1);
        foto->copyTo(sonuc(yer));
    }
    cetvel_ciz(sonuc, sayfa.cetvel, olcek);
    return sonuc;
}

}  // namespace

cv::Mat sayfa_ciz(const std::vector<cv::Mat>& fotolar, const Sayfa& sayfa, int dpi) {
    return ciz(fotolar, sayfa, {.dpi = dpi});
}

cv::Mat sayfa_ciz(const cv::Mat& foto, const Sayfa& sayfa, int dpi) {
    return sayfa_ciz(std::vector<cv::Mat>{foto}, sayfa, dpi);
}

cv::Mat onizleme_ciz(const std::vector<cv::Mat>& fotolar, const Sayfa& sayfa, int kenar_px) {
    const double uzun_mm = std::max(sayfa.genislik_mm, sayfa.yukseklik_mm);
    if (kenar_px <= 0 || !(uzun_mm > 0) || !std::isfinite(uzun_mm))
        throw GecersizDeger("onizleme olcusu gecersiz");
    return ciz(fotolar, sayfa, {.onizleme = true, .px_mm = kenar_px / uzun_mm});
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
