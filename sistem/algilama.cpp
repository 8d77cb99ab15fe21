/*
 * Takes a photo through two networks and turns their raw floats into face boxes and landmarks in
 * photo pixels. algila drives the path: _yuzler letterboxes the photo, runs the first network and
 * has yuzleri_coz decode it. The first detection then fixes the region cut out for the second
 * network, and yuz_kur carries its points back. The Kutulama and Bolge values made on the way in
 * must be the ones used on the way out, because decoding inverts those same transforms. Wrong
 * types or sizes raise GecersizDeger, while finding no face gives an empty result.
 */
#include "sistem/algilama.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <opencv2/core/hal/intrin.hpp>
#include <opencv2/imgproc.hpp>

#include "cekirdek/hatalar.h"
#include "cekirdek/kok.h"
#include "sistem/goruntu.h"
#include "sistem/tflite.h"

namespace vesikon {

const std::filesystem::path MODELLER = paket_koku() / "modeller";

// std::less<> lets a string_view name be looked up without building a string.
const std::map<std::string, std::string, std::less<>> MODEL_OZETLERI{
    {std::string(BULUCU), "b4578f35940bf5a1a655214a1cce5cab13eba73c1297cd78e1a04c2380b0152f"},
    {std::string(NOKTA), "c7d54204ce0448474c7f3fa9af494787c0965cbdd6f20fc72867e43046bd43d5"},
};

std::mutex _yukleme_kilidi;

namespace {

// The span borrows the matrix's memory, so the matrix must outlive it; both callers keep their
// output vector alive through the decoding call.
std::span<const float> duz(const cv::Mat& m) {
    if (m.type() != CV_32F || !m.isContinuous()) throw GecersizDeger("ag ciktisi float32 degil");
    return {m.ptr<float>(), m.total()};
}

// Must run before any size is used: an empty image would make kutulama divide by zero. algila
// relies on the call inside _yuzler.
void bgr_denetle(const cv::Mat& bgr) {
    if (bgr.empty() || bgr.type() != CV_8UC3) throw GecersizDeger("goruntu 8 bit BGR olmali");
}

// The network input blobFromImage makes from 8-bit BGR with the channels
// swapped: RGB planes of (v - ortalama) * olcek in float, the same numbers,
// made in one pass instead of its four.
cv::Mat girdi(const cv::Mat& bgr, double ortalama, double olcek) {
    const float m = float(ortalama);
    const float k = float(olcek);
    const int boyut[4] = {1, 3, bgr.rows, bgr.cols};
    cv::Mat blob(4, boyut, CV_32F);
    // Widened before multiplying, so a large image cannot overflow int.
    const std::size_t alan = std::size_t(bgr.rows) * bgr.cols;
    float* r = blob.ptr<float>();
    float* g = r + alan;
    float* b = g + alan;
    for (int y = 0; y < bgr.rows; ++y) {
        // The pointer is fetched per row because the source rows may have padding between them;
        // the blob's planes have none.
        const std::uint8_t* p = bgr.ptr<std::uint8_t>(y);
        const std::size_t s = std::size_t(y) * bgr.cols;
        int x = 0;
#if CV_SIMD128
        // Sixteen pixels at a time, the same subtraction and product per lane.
        const cv::v_float32x4 vm = cv::v_setall_f32(m), vk = cv::v_setall_f32(k);
        // Widens 16 bytes to 16 and then 32 bits, giving four groups of four floats. Reading them
        // as signed is exact, as no value exceeds 255.
        const auto yaz = [&](const cv::v_uint8x16& v, float* d) {
            cv::v_uint16x8 a, b;
            cv::v_expand(v, a, b);
            cv::v_uint32x4 c[4];
            cv::v_expand(a, c[0], c[1]);
            cv::v_expand(b, c[2], c[3]);
            for (int i = 0; i < 4; ++i)
                cv::v_store(d + 4 * i, (cv::v_cvt_f32(cv::v_reinterpret_as_s32(c[i])) - vm) * vk);
        };
        for (; x + 16 <= bgr.cols; x += 16) {
            cv::v_uint8x16 vb, vg, vr;
            cv::v_load_deinterleave(p + 3 * x, vb, vg, vr);
            yaz(vr, r + s + x);
            yaz(vg, g + s + x);
            yaz(vb, b + s + x);
        }
#endif
        // Finishes the columns left over from the blocks of sixteen, or the whole row where there
        // is no SIMD.
        for (; x < bgr.cols; ++x) {
            r[s + x] = (float(p[3 * x + 2]) - m) * k;
            g[s + x] = (float(p[3 * x + 1]) - m) * k;
            b[s + x] = (float(p[3 * x]) - m) * k;
        }
    }
    return blob;
}

}  // namespace

// The order here (coarser grid last, then row, column, repeat) must match the order of the
// network's output, since yuzleri_coz pairs them by index. Step 8 gives 16 x 16 x 2 = 512 anchors
// and step 16 gives 8 x 8 x 6 = 384, 896 in all.
Capalar _capalar() {
    Capalar capalar;
    for (const auto& [adim, sayi] : {std::pair{8, 2}, std::pair{16, 6}}) {
        const int n = algilama_ic::BULUCU_KENARI / adim;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                for (int k = 0; k < sayi; ++k) capalar.push_back({(x + 0.5f) / n, (y + 0.5f) / n});
    }
    return capalar;
}

double _sigmoid(double x) { return 1.0 / (1.0 + std::exp(-std::clamp(x, -100.0, 100.0))); }

std::vector<double> _sigmoid(std::span<const float> x) {
    std::vector<double> sonuc(x.size());
    std::transform(x.begin(), x.end(), sonuc.begin(), [](float v) { return _sigmoid(v); });
    return sonuc;
}

cv::dnn::Net _tflite_yukle(const std::filesystem::path& yol) {
    // Our reader opens the file by its full path, so unlike a reader that
    // wants the bare name the working folder is never changed.
    std::lock_guard kilit(_yukleme_kilidi);
    // Only the missing-file error is translated; others pass through unchanged, and the lock is
    // released either way.
    try {
        return tflite::oku(yol);
    } catch (const DosyaBulunamadi&) {
        // A model is the program's own file: the log may say which is missing.
        throw ProgramDosyasiYok(yol);
    }
}

// The call is qualified because inside the class the plain name _capalar means the member.
YuzAlgilayici::YuzAlgilayici(const std::filesystem::path& model_klasoru)
    : _bulucu(_tflite_yukle(model_klasoru / BULUCU)),
      _nokta(_tflite_yukle(model_klasoru / NOKTA)),
      _capalar(vesikon::_capalar()) {}

std::vector<Tespit> YuzAlgilayici::_yuzler(const cv::Mat& bgr) {
    bgr_denetle(bgr);
    const auto k = algilama_ic::kutulama(bgr.cols, bgr.rows);
    const cv::Mat kutu = algilama_ic::kutula(bgr, k);
    // Maps bytes 0 to 255 onto -1 to 1.
    _bulucu.setInput(girdi(kutu, 127.5, 1.0 / 127.5));
    std::vector<cv::Mat> c;
    // The order of the names fixes the order of the results: c[0] holds the box numbers, c[1] the
    // logits.
    _bulucu.forward(c, std::vector<cv::String>{"regressors", "classificators"});
    return algilama_ic::yuzleri_coz(duz(c.at(0)), duz(c.at(1)), _capalar, k);
}

std::optional<Yuz> YuzAlgilayici::algila(const cv::Mat& bgr) {
    const auto tespitler = _yuzler(bgr);
    // Leaves before the second network is run.
    if (tespitler.empty()) return std::nullopt;
    const auto b = algilama_ic::bolge_hesapla(tespitler.front());
    const cv::Mat kesit = algilama_ic::bolge_kes(bgr, b);
    // This network gets 0 to 1, unlike the first one's -1 to 1.
    _nokta.setInput(girdi(kesit, 0.0, 1.0 / 255.0));
    std::vector<cv::Mat> c;
    _nokta.forward(c, std::vector<cv::String>{"Identity", "Identity_1"});
    return algilama_ic::yuz_kur(tespitler, b, duz(c.at(0)), duz(c.at(1)));
}

namespace algilama_ic {

// The longer side fills the square and the shorter is centred. For 640 x 480, s = 0.2, dx = 0 and
// dy = (128 - 96) / 2 = 16.
Kutulama kutulama(int genislik, int yukseklik) {
    const double s = double(BULUCU_KENARI) / std::max(genislik, yukseklik);
    return {s, (BULUCU_KENARI - genislik * s) / 2, (BULUCU_KENARI - yukseklik * s) / 2};
}

cv::Mat kutula(const cv::Mat& bgr, const Kutulama& k) {
    const cv::Matx23f m(float(k.s), 0, float(k.dx), 0, float(k.s), float(k.dy));
    return goruntu_ic::afin_donustur(bgr, cv::Mat(m), {BULUCU_KENARI, BULUCU_KENARI},
                                     cv::BORDER_CONSTANT);
}

namespace {

// Intersection over union. Each overlap is held at zero, or two negative ones would multiply into
// a positive area. Boxes (0,0,2,2) and (1,0,3,2) share 2 of 6, so 0.33, enough to pass NMS_ESIGI.
double ortusme(const std::array<double, 4>& a, const std::array<double, 4>& b) {
    const double kesisim = std::max(0.0, std::min(a[2], b[2]) - std::max(a[0], b[0])) *
                           std::max(0.0, std::min(a[3], b[3]) - std::max(a[1], b[1]));
    const double alan_a = (a[2] - a[0]) * (a[3] - a[1]);
    const double alan_b = (b[2] - b[0]) * (b[3] - b[1]);
    return kesisim / (alan_a + alan_b - kesisim);
}

}  // namespace

std::vector<Tespit> yuzleri_coz(std::span<const float> regresyon, std::span<const float> logitler,
                                const Capalar& capalar, const Kutulama& k) {
    if (logitler.size() != capalar.size() || regresyon.size() != 16 * capalar.size())
        throw GecersizDeger("bulucu ciktisi beklenen boyutta degil");

    // Kept anchors in anchor order, as fractions of the input side.
    struct Aday {
        std::array<double, 4> kutu;
        std::array<Nokta, 6> noktalar;
        double skor;
    };
    std::vector<Aday> adaylar;
    for (std::size_t i = 0; i < capalar.size(); ++i) {
        const double skor = _sigmoid(logitler[i]);
        // Written as a negation so that a NaN score is dropped too. A logit of 0 gives exactly 0.5
        // and is kept.
        if (!(skor >= SKOR_ESIGI)) continue;
        // Sixteen numbers per anchor: centre offset, width and height, then six x, y pairs.
        // Offsets are in input pixels, so 6.4 beside an anchor at 0.5 gives 0.05 + 0.5 = 0.55.
        const float* r = regresyon.data() + 16 * i;
        const auto v = [&](int j) { return double(r[j]) / BULUCU_KENARI; };
        const double ax = capalar[i][0], ay = capalar[i][1];
        const double cx = v(0) + ax, cy = v(1) + ay, w = v(2), h = v(3);
        Aday a{{cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2}, {}, skor};
        for (int n = 0; n < 6; ++n) a.noktalar[n] = {v(4 + 2 * n) + ax, v(5 + 2 * n) + ay};
        adaylar.push_back(a);
    }

    // Undoes the letterbox. With the 640 x 480 figures, 0.5 gives x = 64 / 0.2 = 320 and, below, y
    // = (64 - 16) / 0.2 = 240.
    const auto piksel_x = [&](double v) { return (v * BULUCU_KENARI - k.dx) / k.s; };
    const auto piksel_y = [&](double v) { return (v * BULUCU_KENARI - k.dy) / k.s; };
    std::vector<Tespit> sonuc;
    std::vector<bool> kalan(adaylar.size(), true);
    while (true) {
        // The best remaining one; on equal scores the earlier anchor.
        std::size_t en_iyi = adaylar.size();
        for (std::size_t i = 0; i < adaylar.size(); ++i)
            if (kalan[i] && (en_iyi == adaylar.size() || adaylar[i].skor > adaylar[en_iyi].skor))
                en_iyi = i;
        if (en_iyi == adaylar.size()) break;
        const Aday& secilen = adaylar[en_iyi];

        std::vector<std::size_t> grup;
        double toplam = 0.0;
        for (std::size_t i = 0; i < adaylar.size(); ++i) {
            if (!kalan[i]) continue;
            // The chosen one joins by index, not by overlap: a box without area gives NaN against
            // itself, would never leave the list, and the loop would not end.
            if (i == en_iyi || ortusme(adaylar[i].kutu, secilen.kutu) > NMS_ESIGI) {
                grup.push_back(i);
                toplam += adaylar[i].skor;
            }
        }
        std::array<double, 4> kutu{};
        std::array<Nokta, 6> noktalar{};
        for (std::size_t i : grup) {
            // Weights sum to 1: scores 0.9 and 0.6 weigh 0.6 and 0.4. The total cannot be zero, as
            // every candidate reached the threshold.
            const double agirlik = adaylar[i].skor / toplam;
            for (int j = 0; j < 4; ++j) kutu[j] += agirlik * adaylar[i].kutu[j];
            for (int n = 0; n < 6; ++n) {
                noktalar[n].x += agirlik * adaylar[i].noktalar[n].x;
                noktalar[n].y += agirlik * adaylar[i].noktalar[n].y;
            }
            kalan[i] = false;
        }
        // The score is the group's highest, not an average, so results come out in falling order;
        // algila and yuz_kur count on the front being the best.
        Tespit t{{piksel_x(kutu[0]), piksel_y(kutu[1]), piksel_x(kutu[2]), piksel_y(kutu[3])},
                 {},
                 secilen.skor};
        for (int n = 0; n < 6; ++n)
            t.noktalar[n] = {piksel_x(noktalar[n].x), piksel_y(noktalar[n].y)};
        sonuc.push_back(t);
    }
    return sonuc;
}

Bolge bolge_hesapla(const Tespit& tespit) {
    const auto& [x0, y0, x1, y1] = tespit.kutu;
    const Nokta k0 = tespit.noktalar[0], k1 = tespit.noktalar[1];
    // Image y grows downward, hence the two sign changes; with point 1 as far below point 0 as to
    // its right, the angle is pi / 4.
    double aci = -std::atan2(-(k1.y - k0.y), k1.x - k0.x);
    // Whole turns are taken off, so pi itself becomes -pi.
    aci -= 2 * std::numbers::pi * std::floor((aci + std::numbers::pi) / (2 * std::numbers::pi));
    // The side is one and a half times the longer box side: a 100 x 80 box gives 150.
    return {{(x0 + x1) / 2, (y0 + y1) / 2}, 1.5 * std::max(x1 - x0, y1 - y0), aci};
}

namespace {

// Turns an offset from the region's centre by its angle, then moves it to the photo. Cutting and
// mapping back both use it, which keeps the two directions consistent.
Nokta dondur_tasi(double u, double v, const Bolge& b) {
    const double c = std::cos(b.aci), s = std::sin(b.aci);
    return {b.merkez.x + u * c - v * s, b.merkez.y + u * s + v * c};
}

}  // namespace

cv::Mat bolge_donusumu(const Bolge& b) {
    const double h = b.kenar / 2;
    const auto nokta = [&](double u, double v) {
        const Nokta p = dondur_tasi(u, v, b);
        return cv::Point2f(float(p.x), float(p.y));
    };
    // Top left, top right and bottom left of the turned square; three pairs determine an affine
    // map, and hedef must list the same corners in the same order.
    const cv::Point2f kaynak[3] = {nokta(-h, -h), nokta(h, -h), nokta(-h, h)};
    const float k = NOKTA_KENARI;
    const cv::Point2f hedef[3] = {{0, 0}, {k, 0}, {0, k}};
    return cv::getAffineTransform(kaynak, hedef);
}

// A region reaching past the photo is filled by repeating edge pixels, where kutula uses a
// constant border.
cv::Mat bolge_kes(const cv::Mat& bgr, const Bolge& b) {
    return goruntu_ic::afin_donustur(bgr, bolge_donusumu(b), {NOKTA_KENARI, NOKTA_KENARI},
                                     cv::BORDER_REPLICATE);
}

Nokta geri_cevir(double x, double y, const Bolge& b) {
    // Pixel 128 is the centre; with a side of 150, pixel 192 lies 0.25 x 150 = 37.5 photo pixels
    // from it.
    return dondur_tasi((x / NOKTA_KENARI - 0.5) * b.kenar, (y / NOKTA_KENARI - 0.5) * b.kenar, b);
}

std::optional<Yuz> yuz_kur(const std::vector<Tespit>& tespitler, const Bolge& b,
                           std::span<const float> noktalar, std::span<const float> varlik) {
    // Checked before anything is read: 478 points of three values make 1434.
    if (noktalar.size() != 3 * std::size_t(NOKTA_SAYISI) || varlik.empty())
        throw GecersizDeger("nokta agi ciktisi beklenen boyutta degil");
    if (tespitler.empty() || !(_sigmoid(varlik[0]) >= SKOR_ESIGI)) return std::nullopt;
    Yuz yuz{{}, tespitler.front().skor, int(tespitler.size())};
    yuz.noktalar.reserve(NOKTA_SAYISI);
    // Values come in threes, of which the first two are the position in the region.
    for (int i = 0; i < NOKTA_SAYISI; ++i)
        yuz.noktalar.push_back(geri_cevir(noktalar[3 * i], noktalar[3 * i + 1], b));
    return yuz;
}

}  // namespace algilama_ic
}  // namespace vesikon
