// Area shrinking of 8-bit BGR pictures, pixel for pixel as OpenCV's resize
// with INTER_AREA gives it for a factor that is not a whole number. OpenCV
// accumulates each source row into the destination through memory, one
// weight after another, and does the rows shared by two destination rows
// twice; this does the same float operations in the same order, in
// registers, each source row once, and splits the work more finely over the
// threads. Other cases are left to OpenCV.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <opencv2/core.hpp>
#include <opencv2/core/hal/intrin.hpp>
#include <opencv2/imgproc.hpp>
#include <vector>

#include "sistem/goruntu.h"

namespace vesikon::goruntu_ic {

namespace {

// The weights of one axis: destination pixel d takes source pixels kaynak[i]
// with agirlik[i] for i in [bas[d], bas[d + 1]), in this order.
struct Eksen {
    std::vector<int> bas;
    std::vector<int> kaynak;
    std::vector<float> agirlik;
};

// OpenCV's table for a cell of `olcek` source pixels per destination pixel:
// partly covered pixels at either end weigh their covered part, all by the
// cell's width.
Eksen eksen(int kaynak_boyu, int hedef_boyu, double olcek) {
    Eksen e;
    e.bas.reserve(std::size_t(hedef_boyu) + 1);
    for (int d = 0; d < hedef_boyu; ++d) {
        e.bas.push_back(int(e.kaynak.size()));
        const double f1 = d * olcek;
        const double f2 = f1 + olcek;
        const double hucre = std::min(olcek, kaynak_boyu - f1);
        int s1 = cvCeil(f1);
        int s2 = cvFloor(f2);
        s2 = std::min(s2, kaynak_boyu - 1);
        s1 = std::min(s1, s2);
        if (s1 - f1 > 1e-3) {
            e.kaynak.push_back(s1 - 1);
            e.agirlik.push_back(float((s1 - f1) / hucre));
        }
        for (int s = s1; s < s2; ++s) {
            e.kaynak.push_back(s);
            e.agirlik.push_back(float(1.0 / hucre));
        }
        if (f2 - s2 > 1e-3) {
            e.kaynak.push_back(s2);
            e.agirlik.push_back(float(std::min(std::min(f2 - s2, 1.), hucre) / hucre));
        }
    }
    e.bas.push_back(int(e.kaynak.size()));
    return e;
}

// The horizontal table with the same number of weights for every
// destination pixel: the shorter lists end in zero weights, and adding a
// zero product leaves a non-negative sum as it was.
struct Duz {
    int genislik = 0;         // weights per destination pixel
    std::vector<int> kaynak;  // byte offsets
    std::vector<float> agirlik;
};

Duz duzle(const Eksen& x) {
    Duz d;
    const int n = int(x.bas.size()) - 1;
    for (int i = 0; i < n; ++i) d.genislik = std::max(d.genislik, x.bas[i + 1] - x.bas[i]);
    d.kaynak.resize(std::size_t(n) * d.genislik);
    d.agirlik.resize(d.kaynak.size());
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < d.genislik; ++j) {
            const int k = std::min(x.bas[i] + j, x.bas[i + 1] - 1);
            d.kaynak[std::size_t(i) * d.genislik + j] = 3 * x.kaynak[k];
            d.agirlik[std::size_t(i) * d.genislik + j] =
                x.bas[i] + j < x.bas[i + 1] ? x.agirlik[k] : 0.0f;
        }
    return d;
}

// A source row as floats, one spare at the end for the four-lane reads.
void kayan(const std::uint8_t* s, float* f, int n) {
    int i = 0;
#if CV_SIMD128
    for (; i + 16 <= n; i += 16) {
        cv::v_uint16x8 a, b;
        cv::v_expand(cv::v_load(s + i), a, b);
        cv::v_uint32x4 a0, a1, b0, b1;
        cv::v_expand(a, a0, a1);
        cv::v_expand(b, b0, b1);
        cv::v_store(f + i, cv::v_cvt_f32(cv::v_reinterpret_as_s32(a0)));
        cv::v_store(f + i + 4, cv::v_cvt_f32(cv::v_reinterpret_as_s32(a1)));
        cv::v_store(f + i + 8, cv::v_cvt_f32(cv::v_reinterpret_as_s32(b0)));
        cv::v_store(f + i + 12, cv::v_cvt_f32(cv::v_reinterpret_as_s32(b1)));
    }
#endif
    for (; i < n; ++i) f[i] = s[i];
    f[n] = 0.0f;
}

// One source row summed across: per destination pixel and channel, the
// weighted source values added from zero in the table's order. A pixel's
// three channels ride in one vector whose fourth lane is not used; its
// store runs one float into the next pixel's place, written after it.
template <int G>
void yatay_(const float* f, const Duz& x, float* satir, int n) {
    const int g = G > 0 ? G : x.genislik;
    const int* ks = x.kaynak.data();
    const float* as = x.agirlik.data();
#if CV_SIMD128
    for (int d = 0; d < n; ++d, ks += g, as += g) {
        cv::v_float32x4 t = cv::v_setzero_f32();
        for (int j = 0; j < g; ++j) t = t + cv::v_load(f + ks[j]) * cv::v_setall_f32(as[j]);
        cv::v_store(satir + 3 * d, t);
    }
#else
    for (int d = 0; d < n; ++d, ks += g, as += g) {
        float t0 = 0.0f, t1 = 0.0f, t2 = 0.0f;
        for (int j = 0; j < g; ++j) {
            const float* p = f + ks[j];
            t0 = t0 + p[0] * as[j];
            t1 = t1 + p[1] * as[j];
            t2 = t2 + p[2] * as[j];
        }
        satir[3 * d] = t0;
        satir[3 * d + 1] = t1;
        satir[3 * d + 2] = t2;
    }
#endif
}

void yatay(const float* f, const Duz& x, float* satir, int n) {
    switch (x.genislik) {
        case 2:
            return yatay_<2>(f, x, satir, n);
        case 3:
            return yatay_<3>(f, x, satir, n);
        case 4:
            return yatay_<4>(f, x, satir, n);
        case 5:
            return yatay_<5>(f, x, satir, n);
        case 6:
            return yatay_<6>(f, x, satir, n);
        default:
            return yatay_<0>(f, x, satir, n);
    }
}

// toplam = toplam + b * satir, or toplam = b * satir for the first row; a
// product and a sum each rounded to float, as in OpenCV's loop.
void dikey(float* toplam, const float* satir, float b, int n, bool ilk) {
    int i = 0;
#if CV_SIMD128
    const cv::v_float32x4 vb = cv::v_setall_f32(b);
    for (; i + 4 <= n; i += 4) {
        const cv::v_float32x4 carpim = vb * cv::v_load(satir + i);
        cv::v_store(toplam + i, ilk ? carpim : cv::v_load(toplam + i) + carpim);
    }
#endif
    for (; i < n; ++i) toplam[i] = ilk ? b * satir[i] : toplam[i] + b * satir[i];
}

void yaz(const float* toplam, std::uint8_t* d, int n) {
    for (int i = 0; i < n; ++i) d[i] = cv::saturate_cast<std::uint8_t>(toplam[i]);
}

}  // namespace

void alan_kucult(const cv::Mat& kaynak, cv::Mat& hedef, cv::Size boyut) {
    // OpenCV's own choice of method, from the same doubles.
    const double ters_x = double(boyut.width) / kaynak.cols;
    const double ters_y = double(boyut.height) / kaynak.rows;
    const double olcek_x = 1. / ters_x;
    const double olcek_y = 1. / ters_y;
    const bool tam_kat = std::abs(olcek_x - cv::saturate_cast<int>(olcek_x)) < DBL_EPSILON &&
                         std::abs(olcek_y - cv::saturate_cast<int>(olcek_y)) < DBL_EPSILON;
    if (kaynak.type() != CV_8UC3 || boyut.empty() || boyut == kaynak.size() || olcek_x < 1 ||
        olcek_y < 1 || tam_kat || kaynak.data == hedef.data) {
        cv::resize(kaynak, hedef, boyut, 0, 0, cv::INTER_AREA);
        return;
    }
    const Duz x = duzle(eksen(kaynak.cols, boyut.width, olcek_x));
    const Eksen y = eksen(kaynak.rows, boyut.height, olcek_y);
    const cv::Mat k = kaynak;  // held, should hedef share it
    hedef.create(boyut, CV_8UC3);
    const int n = 3 * boyut.width;
    // Bands of a few rows: each recomputes at most the one source row it
    // shares with the band above.
    constexpr int BANT_SATIRI = 8;
    const int bant_sayisi = (boyut.height + BANT_SATIRI - 1) / BANT_SATIRI;
    cv::parallel_for_(cv::Range(0, bant_sayisi), [&](const cv::Range& r) {
        std::vector<float> toplam(n), satir(n + 1), kaynak_satiri(3 * std::size_t(k.cols) + 1);
        int hazir_satir = -1;
        for (int dy = r.start * BANT_SATIRI; dy < std::min(r.end * BANT_SATIRI, boyut.height);
             ++dy) {
            for (int i = y.bas[dy]; i < y.bas[dy + 1]; ++i) {
                const int sy = y.kaynak[i];
                if (sy != hazir_satir) {
                    kayan(k.ptr<std::uint8_t>(sy), kaynak_satiri.data(), 3 * k.cols);
                    yatay(kaynak_satiri.data(), x, satir.data(), boyut.width);
                    hazir_satir = sy;
                }
                dikey(toplam.data(), satir.data(), y.agirlik[i], n, i == y.bas[dy]);
            }
            yaz(toplam.data(), hedef.ptr<std::uint8_t>(dy), n);
        }
    });
}

}  // namespace vesikon::goruntu_ic
