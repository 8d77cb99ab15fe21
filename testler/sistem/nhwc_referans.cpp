/*
 * Evaluates a TFLite model with plain loops over row-major NHWC float arrays. nhwc_calistir fills
 * one value slot per tensor from the constants and the input, then runs the operators in their
 * listed order, each reading the slots of its inputs and filling that of its first output. An
 * operator therefore has to come after those that produce its inputs. All steps share the Durum
 * object, and each result's length is checked against the recorded shape before the next operator
 * runs.
 */
#include "nhwc_referans.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <opencv2/core.hpp>
#include <stdexcept>

namespace vesikon::deneme {

namespace {

using tflite::Dolgu;
using tflite::IslemKodu;
using tflite::TensorTuru;

// The std::size_t seed makes the product run in that type rather than int. An empty shape gives 1,
// the element count of a scalar.
std::size_t eleman(const std::vector<int>& sekil) {
    return std::accumulate(sekil.begin(), sekil.end(), std::size_t(1), std::multiplies<>());
}

// Padding before the first window, and the output size, per TFLite's rules.
std::pair<int, int> pencere(int girdi, int k, int s, Dolgu d) {
    // Integer division drops a last window that would not fit: input 5, kernel 2, stride 2 gives 3
    // / 2 + 1 = 2, and the fifth element is not read.
    if (d == Dolgu::VALID) return {(girdi - k) / s + 1, 0};
    const int cikti = (girdi + s - 1) / s;
    // Input 128, kernel 5, stride 2 gives 64 outputs and 63 * 2 + 5 - 128 = 3 pixels of padding, 1
    // before and 2 after. The max is for strides wider than the kernel: input 4, kernel 1, stride
    // 2 would otherwise give -1.
    const int toplam = std::max((cikti - 1) * s + k - girdi, 0);
    return {cikti, toplam / 2};
}

// Values by tensor index: f holds floats, tam holds INT32 constants such as padding amounts. The
// model is held by reference and has to outlive this object.
struct Durum {
    const tflite::Model& m;
    std::vector<std::vector<float>> f;
    std::vector<std::vector<int>> tam;

    const std::vector<int>& sekil(int t) const { return m.tensorler[t].sekil; }
};

// Weights are laid out as output, row, column, input channel for a plain convolution, and as 1,
// row, column, output for a depthwise one, hence the two index formulas. Dilation and fused
// activation are not applied here.
void evrisim(Durum& d, const tflite::Islem& op, bool derinlik) {
    const auto& x = d.f[op.girdiler[0]];
    const auto& w = d.f[op.girdiler[1]];
    const auto& b = d.f[op.girdiler[2]];
    const auto& xs = d.sekil(op.girdiler[0]);
    const auto& ws = d.sekil(op.girdiler[1]);
    const int H = xs[1], W = xs[2], C = xs[3], KH = ws[1], KW = ws[2];
    const int O = derinlik ? ws[3] : ws[0];
    // Outputs per input channel in the depthwise case: 3 input channels and 6 outputs give M = 2,
    // so outputs 0 and 1 read channel 0, and 2 and 3 read channel 1.
    const int M = derinlik ? O / C : 1;
    const auto [OH, ph] = pencere(H, KH, op.secenek.adim_h, op.secenek.dolgu);
    const auto [OW, pw] = pencere(W, KW, op.secenek.adim_w, op.secenek.dolgu);
    std::vector<float> y(std::size_t(OH) * OW * O);
    for (int oy = 0; oy < OH; ++oy)
        for (int ox = 0; ox < OW; ++ox)
            for (int o = 0; o < O; ++o) {
                // The sum is kept in double and rounded to float once per output, which keeps the
                // reference's own rounding error small.
                double t = b[o];
                for (int ky = 0; ky < KH; ++ky) {
                    const int iy = oy * op.secenek.adim_h + ky - ph;
                    // Skipping positions outside the input equals padding with zeros, as they
                    // would add nothing to the sum.
                    if (iy < 0 || iy >= H) continue;
                    for (int kx = 0; kx < KW; ++kx) {
                        const int ix = ox * op.secenek.adim_w + kx - pw;
                        if (ix < 0 || ix >= W) continue;
                        const float* xp = &x[(std::size_t(iy) * W + ix) * C];
                        if (derinlik) {
                            t += double(xp[o / M]) * w[(std::size_t(ky) * KW + kx) * O + o];
                        } else {
                            const float* wp = &w[((std::size_t(o) * KH + ky) * KW + kx) * C];
                            for (int i = 0; i < C; ++i) t += double(xp[i]) * wp[i];
                        }
                    }
                }
                y[(std::size_t(oy) * OW + ox) * O + o] = float(t);
            }
    d.f[op.ciktilar[0]] = std::move(y);
}

void havuzlama(Durum& d, const tflite::Islem& op) {
    const auto& x = d.f[op.girdiler[0]];
    const auto& xs = d.sekil(op.girdiler[0]);
    const int H = xs[1], W = xs[2], C = xs[3];
    const auto& s = op.secenek;
    const auto [OH, ph] = pencere(H, s.suzgec_h, s.adim_h, s.dolgu);
    const auto [OW, pw] = pencere(W, s.suzgec_w, s.adim_w, s.dolgu);
    std::vector<float> y(std::size_t(OH) * OW * C);
    for (int oy = 0; oy < OH; ++oy)
        for (int ox = 0; ox < OW; ++ox)
            for (int c = 0; c < C; ++c) {
                // Padding positions take no part in the maximum, so a window of negative values at
                // the border keeps its negative maximum instead of becoming 0.
                float en = -INFINITY;
                for (int ky = 0; ky < s.suzgec_h; ++ky)
                    for (int kx = 0; kx < s.suzgec_w; ++kx) {
                        const int iy = oy * s.adim_h + ky - ph, ix = ox * s.adim_w + kx - pw;
                        if (iy >= 0 && iy < H && ix >= 0 && ix < W)
                            en = std::max(en, x[(std::size_t(iy) * W + ix) * C + c]);
                    }
                y[(std::size_t(oy) * OW + ox) * C + c] = en;
            }
    d.f[op.ciktilar[0]] = std::move(y);
}

void dolgu(Durum& d, const tflite::Islem& op) {
    const auto& x = d.f[op.girdiler[0]];
    const auto& xs = d.sekil(op.girdiler[0]);
    // The amounts lie flat as before and after pairs for N, H, W, C. Just the before amounts, at
    // 0, 2, 4 and 6, are read; the after amounts show up through the larger output shape.
    const auto& p = d.tam[op.girdiler[1]];
    const auto& ys = d.sekil(op.ciktilar[0]);
    std::vector<float> y(eleman(ys), 0.0f);
    for (int n = 0; n < xs[0]; ++n)
        for (int h = 0; h < xs[1]; ++h)
            for (int w = 0; w < xs[2]; ++w)
                for (int c = 0; c < xs[3]; ++c) {
                    // With two channels added to a 1x4x4x3 input, the element at row 1, column 0,
                    // channel 0 moves from index 12 to (1 * 4 + 0) * 5 = 20. Places no input
                    // element maps to keep their 0.
                    const std::size_t i =
                        ((std::size_t(n + p[0]) * ys[1] + h + p[2]) * ys[2] + w + p[4]) * ys[3] +
                        c + p[6];
                    y[i] = x[((std::size_t(n) * xs[1] + h) * xs[2] + w) * xs[3] + c];
                }
    d.f[op.ciktilar[0]] = std::move(y);
}

void birlestirme(Durum& d, const tflite::Islem& op) {
    const auto& ys = d.sekil(op.ciktilar[0]);
    const int r = int(ys.size());
    // A negative axis counts from the end: -2 on a rank 3 output is axis 1.
    const int eksen = op.secenek.eksen < 0 ? op.secenek.eksen + r : op.secenek.eksen;
    std::size_t dis = 1, ic = 1;
    for (int i = 0; i < eksen; ++i) dis *= ys[i];
    for (int i = eksen + 1; i < r; ++i) ic *= ys[i];
    std::vector<float> y;
    for (std::size_t o = 0; o < dis; ++o)
        for (int g : op.girdiler) {
            // Joining {1, 32, 2} and {1, 12, 2} on axis 1 gives dis = 1 and ic = 2, so blocks of
            // 64 and 24 values follow one another. When dis is larger, the inputs take turns, one
            // block each per outer step.
            const std::size_t blok = d.sekil(g)[eksen] * ic;
            const auto& x = d.f[g];
            y.insert(y.end(), x.begin() + o * blok, x.begin() + (o + 1) * blok);
        }
    d.f[op.ciktilar[0]] = std::move(y);
}

}  // namespace

std::map<int, std::vector<float>> nhwc_calistir(const tflite::Model& model,
                                                const std::vector<float>& girdi) {
    Durum d{model, std::vector<std::vector<float>>(model.tensorler.size()),
            std::vector<std::vector<int>>(model.tensorler.size())};
    for (std::size_t i = 0; i < model.tensorler.size(); ++i) {
        const auto& t = model.tensorler[i];
        // Slots of tensors without constant data stay empty until the input or an operator fills
        // them.
        if (!t.sabit()) continue;
        const std::size_t n = eleman(t.sekil);
        if (t.tur == TensorTuru::FLOAT32) {
            d.f[i].resize(n);
            std::memcpy(d.f[i].data(), t.veri.data(), 4 * n);
        } else if (t.tur == TensorTuru::INT32) {
            d.tam[i].resize(n);
            std::memcpy(d.tam[i].data(), t.veri.data(), 4 * n);
        } else {
            // OpenCV's own half conversion, not the reader's.
            const cv::Mat yarim(1, int(n), CV_16F, const_cast<std::uint8_t*>(t.veri.data()));
            cv::Mat tam;
            yarim.convertTo(tam, CV_32F);
            d.f[i].assign(tam.ptr<float>(), tam.ptr<float>() + n);
        }
    }
    d.f[model.girdiler.at(0)] = girdi;

    for (const auto& op : model.islemler) {
        const int c = op.ciktilar[0];
        // This reference stays valid through the step because the outer vector is sized once, at
        // construction, and just its elements are replaced.
        const auto& x = d.f[op.girdiler[0]];
        switch (op.kod) {
            case IslemKodu::DEQUANTIZE:
            // A reshape leaves row-major order alone, and half constants were already widened
            // while loading, so both operators are plain copies.
            case IslemKodu::RESHAPE:
                d.f[c] = x;
                break;
            case IslemKodu::CONV_2D:
                evrisim(d, op, false);
                break;
            case IslemKodu::DEPTHWISE_CONV_2D:
                evrisim(d, op, true);
                break;
            case IslemKodu::MAX_POOL_2D:
                havuzlama(d, op);
                break;
            case IslemKodu::PAD:
                dolgu(d, op);
                break;
            case IslemKodu::CONCATENATION:
                birlestirme(d, op);
                break;
            case IslemKodu::ADD: {
                const auto& b = d.f[op.girdiler[1]];
                std::vector<float> y(x.size());
                for (std::size_t i = 0; i < y.size(); ++i) y[i] = x[i] + b[i];
                d.f[c] = std::move(y);
                break;
            }
            case IslemKodu::RELU: {
                std::vector<float> y(x);
                for (float& v : y) v = std::max(v, 0.0f);
                d.f[c] = std::move(y);
                break;
            }
            case IslemKodu::LOGISTIC: {
                std::vector<float> y(x);
                for (float& v : y) v = float(1.0 / (1.0 + std::exp(-double(v))));
                d.f[c] = std::move(y);
                break;
            }
            case IslemKodu::PRELU: {
                const auto& a = d.f[op.girdiler[1]];
                std::vector<float> y(x);
                // Channels are the last axis, so one slope per channel repeats along the flat
                // array: with 4 slopes, element 6 uses slope 2.
                for (std::size_t i = 0; i < y.size(); ++i)
                    if (y[i] < 0) y[i] *= a[i % a.size()];
                d.f[c] = std::move(y);
                break;
            }
        }
        if (d.f[c].size() != eleman(d.sekil(c))) throw std::logic_error("referans sekli");
    }
    std::map<int, std::vector<float>> sonuc;
    for (int c : model.ciktilar) sonuc[c] = d.f[c];
    return sonuc;
}

}  // namespace vesikon::deneme
