/*
 * Tests the TFLite reader and the OpenCV network built from what it decodes. Small models are put
 * together in memory with Kurgu, and each network's outputs are compared with those of the NHWC
 * reference on the same input. Other cases check that inconsistent models, damaged files and
 * tables sharing one large buffer end in ModelHatasi. Tests on the two real model files skip
 * themselves when the model folder is absent. The damaged files are made by patching raw
 * FlatBuffer bytes, or written from nothing with Yazici.
 */
#include "sistem/tflite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <random>

#include "cekirdek/dosya_oku.h"
#include "nhwc_referans.h"
#include "testler/cekirdek/sinirli_surec.h"

namespace vesikon {
namespace {

namespace fs = std::filesystem;
using tflite::Dolgu;
using tflite::IslemKodu;
using tflite::Secenekler;
using tflite::TensorTuru;

const fs::path BULUCU_DOSYASI = fs::path(VESIKON_MODELLER) / "face_detector.tflite";
const fs::path NOKTA_DOSYASI = fs::path(VESIKON_MODELLER) / "face_landmarks_detector.tflite";

// GTEST_SKIP returns from the function it stands in, so this belongs directly in a test body;
// inside a helper it would end just the helper. The path macro has to be a string literal, as it
// is joined to the message.
#define MODELLER_GEREKIR()                   \
    if (!fs::is_directory(VESIKON_MODELLER)) \
    GTEST_SKIP() << "model klasoru yok (" VESIKON_MODELLER "): model gerektiren test atlandi"

std::vector<std::uint8_t> bayt_oku(const fs::path& yol) {
    const std::string s = dosya_oku(yol);
    return {s.begin(), s.end()};
}

std::size_t eleman(const std::vector<int>& sekil) {
    std::size_t n = 1;
    for (int d : sekil) n *= d;
    return n;
}

// ---- a small model put together in memory ----------------------------------

class Kurgu {
public:
    // Public so that a test can damage a finished model directly.
    tflite::Model m;

    // The name comes from the index, which keeps names unique; outputs are later fetched from the
    // network by name. The returned index is what the other methods take as an input.
    int tensor(std::vector<int> sekil, TensorTuru tur = TensorTuru::FLOAT32) {
        m.tensorler.push_back(
            {"t" + std::to_string(m.tensorler.size()), std::move(sekil), tur, {}});
        return int(m.tensorler.size()) - 1;
    }
    int girdi(std::vector<int> sekil) {
        const int t = tensor(std::move(sekil));
        m.girdiler.push_back(t);
        return t;
    }
    // Random weights, stored as float16 behind a DEQUANTIZE when `yarim`.
    int agirlik(const std::vector<int>& sekil, bool yarim = true) {
        // The float16 path adds two tensors, the stored constant and the DEQUANTIZE output, and
        // returns the index of the second. The float32 path adds one.
        std::uniform_real_distribution<float> d(-1.0f, 1.0f);
        const std::size_t n = eleman(sekil);
        std::vector<std::uint8_t> veri;
        for (std::size_t i = 0; i < n; ++i) {
            const float v = d(_rng);
            if (yarim) {
                const cv::float16_t h(v);
                const std::uint16_t b = h.bits();
                // Low byte first, as in the file: 1.0 is 0x3C00 and is stored as 00 3C.
                veri.insert(veri.end(), {std::uint8_t(b & 0xff), std::uint8_t(b >> 8)});
            } else {
                const auto* p = reinterpret_cast<const std::uint8_t*>(&v);
                veri.insert(veri.end(), p, p + 4);
            }
        }
        const int t = tensor(sekil, yarim ? TensorTuru::FLOAT16 : TensorTuru::FLOAT32);
        m.tensorler[t].veri = std::move(veri);
        return yarim ? islem(IslemKodu::DEQUANTIZE, {t}, sekil) : t;
    }
    int tamsayi(const std::vector<int>& sekil, const std::vector<std::int32_t>& d) {
        const int t = tensor(sekil, TensorTuru::INT32);
        const auto* p = reinterpret_cast<const std::uint8_t*>(d.data());
        m.tensorler[t].veri.assign(p, p + 4 * d.size());
        return t;
    }
    // The output tensor is added when the body runs, after all arguments have been evaluated, so
    // it is the newest tensor on return. Operators are kept in call order, which is also their
    // order of execution.
    int islem(IslemKodu kod, std::vector<int> girdiler, std::vector<int> sekil, Secenekler s = {}) {
        const int c = tensor(std::move(sekil));
        m.islemler.push_back({kod, std::move(girdiler), {c}, std::move(s)});
        return c;
    }
    // The output shape is written out by the caller and not computed here, so each test also
    // states the size it expects. Filters are {outputs, height, width, inputs}, or {1, height,
    // width, outputs} for a depthwise convolution.
    int evrisim(int x, std::vector<int> w, std::vector<int> cikti, int sh, int sw, Dolgu d,
                bool derinlik = false) {
        Secenekler s;
        s.dolgu = d;
        s.adim_h = sh;
        s.adim_w = sw;
        // The bias is created before the filter. In a model whose first operator is a convolution,
        // tensor 0 is the input, 1 the bias, 2 the float16 filter, 3 its widened copy and 4 the
        // output; one of the rejection rows relies on index 1.
        const int b = agirlik({derinlik ? w[3] : w[0]}, false);
        return islem(derinlik ? IslemKodu::DEPTHWISE_CONV_2D : IslemKodu::CONV_2D,
                     {x, agirlik(w), b}, std::move(cikti), s);
    }
    int havuz(int x, int k, int adim, Dolgu d, std::vector<int> cikti) {
        Secenekler s;
        s.dolgu = d;
        s.suzgec_h = s.suzgec_w = k;
        s.adim_h = s.adim_w = adim;
        return islem(IslemKodu::MAX_POOL_2D, {x}, std::move(cikti), s);
    }
    // Returns a copy, so the builder keeps its own model.
    tflite::Model bitir(std::vector<int> ciktilar) {
        m.ciktilar = std::move(ciktilar);
        return m;
    }

private:
    // The fixed seed gives every builder the same sequence of weights, so results do not depend on
    // which tests ran before.
    std::mt19937 _rng{7};
};

std::vector<float> rastgele(std::size_t n, float alt, float ust, unsigned tohum) {
    std::mt19937 rng(tohum);
    std::uniform_real_distribution<float> d(alt, ust);
    std::vector<float> v(n);
    for (float& x : v) x = d(rng);
    return v;
}

// The network's outputs back in TFLite's order: 4-D blobs are NCHW.
std::vector<float> nhwc_sirasi(const cv::Mat& blob) {
    const float* p = blob.ptr<float>();
    // Blobs of other ranks are taken as already being in TFLite's order and copied as they are.
    if (blob.dims != 4) return {p, p + blob.total()};
    const int C = blob.size[1], H = blob.size[2], W = blob.size[3];
    std::vector<float> v(blob.total());
    // Planar to interleaved: with 2 channels, 1 row and 2 columns, p[2], the first value of
    // channel 1, goes to v[1], next to channel 0 of the same pixel.
    for (int c = 0; c < C; ++c)
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                v[(std::size_t(y) * W + x) * C + c] = p[(c * H + y) * W + x];
    return v;
}

// Runs the OpenCV network and the NHWC reference on the same input and
// returns the largest difference relative to the outputs' magnitude.
double en_buyuk_fark(const tflite::Model& model, cv::dnn::Net& ag,
                     const std::vector<float>& girdi) {
    const auto& gs = model.tensorler[model.girdiler[0]].sekil;
    const int H = gs[1], W = gs[2], C = gs[3];
    const int boyut[4] = {1, C, H, W};
    cv::Mat blob(4, boyut, CV_32F);
    // The reverse of nhwc_sirasi: the interleaved input is spread into one plane per channel, the
    // order OpenCV expects.
    for (int c = 0; c < C; ++c)
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                blob.ptr<float>()[(c * H + y) * W + x] = girdi[(std::size_t(y) * W + x) * C + c];
    ag.setInput(blob);
    std::vector<cv::String> adlar;
    // Names are collected in the order of model.ciktilar, so ciktilar[i] below belongs to the same
    // tensor as the reference result it is compared with.
    for (int c : model.ciktilar) adlar.push_back(model.tensorler[c].ad);
    std::vector<cv::Mat> ciktilar;
    ag.forward(ciktilar, adlar);

    const auto referans = deneme::nhwc_calistir(model, girdi);
    double fark = 0.0;
    for (std::size_t i = 0; i < model.ciktilar.size(); ++i) {
        const auto& r = referans.at(model.ciktilar[i]);
        const auto a = nhwc_sirasi(ciktilar[i]);
        EXPECT_EQ(a.size(), r.size()) << adlar[i];
        // Infinity fails the caller's limit check, and returning here keeps the loop below from
        // reading past the shorter array.
        if (a.size() != r.size()) return INFINITY;
        // Starting at 1 makes the comparison absolute for small outputs and relative for large
        // ones. With a largest output of 50, a difference of 0.0002 counts as 0.000004.
        double olcek = 1.0;
        for (float v : r) olcek = std::max(olcek, double(std::abs(v)));
        for (std::size_t j = 0; j < r.size(); ++j)
            fark = std::max(fark, std::abs(double(a[j]) - r[j]) / olcek);
    }
    return fark;
}

TEST(YarimDuyarlik, KodlarVeAltNormaller) {
    // The rows sit on the format's boundaries: 0x0001 and 0x03FF are the smallest and largest
    // subnormals, 0x0400 the smallest normal number and 0x7BFF the largest finite one. 0x3555 is
    // (1 + 341 / 1024) / 4.
    const std::pair<std::uint16_t, float> satirlar[] = {
        {0x3C00, 1.0f},
        {0xC000, -2.0f},
        {0x0001, std::ldexp(1.0f, -24)},
        {0x03FF, 6.09755516e-5f},
        {0x0400, std::ldexp(1.0f, -14)},
        {0x7BFF, 65504.0f},
        {0x7C00, INFINITY},
        {0x3555, 0.333251953f},
    };
    for (const auto& [kod, deger] : satirlar) EXPECT_EQ(tflite::yarim_duyarlik(kod), deger) << kod;
    EXPECT_EQ(tflite::yarim_duyarlik(0x8000), 0.0f);
    // Negative zero compares equal to zero, so the line above cannot see a lost sign bit.
    EXPECT_TRUE(std::signbit(tflite::yarim_duyarlik(0x8000)));
    EXPECT_TRUE(std::isnan(tflite::yarim_duyarlik(0x7E00)));

    // Every finite code, against OpenCV's own conversion.
    for (std::uint32_t kod = 0; kod < 0x10000; ++kod) {
        // An exponent of all ones means infinity or NaN, and NaN is not equal even to itself.
        // Leaving out these 2048 codes keeps 63488 to compare.
        if ((kod & 0x7C00) == 0x7C00) continue;
        const float beklenen = float(cv::float16_t::fromBits(std::uint16_t(kod)));
        ASSERT_EQ(tflite::yarim_duyarlik(std::uint16_t(kod)), beklenen) << kod;
    }
}

// No single field is enough: the row 3, 0 needs the old one and the row 127, 150 the new one.
TEST(IslemKodu, IkiAlandanBuyukOlani) {
    const std::tuple<int, int, int> satirlar[] = {
        {3, 0, 3},        // only the old byte written (the detector's table)
        {54, 54, 54},     // both written (the landmark model's table)
        {0, 0, 0},        // ADD with both fields left out
        {127, 150, 150},  // codes above 126 live only in the newer field
    };
    for (const auto& [eski, yeni, beklenen] : satirlar)
        EXPECT_EQ(tflite::islem_kodu(eski, yeni), beklenen) << eski << "," << yeni;
}

TEST(PayHesapla, SameVeValid) {
    struct Satir {
        int girdi, cekirdek, adim;
        Dolgu dolgu;
        tflite::Pay beklenen;
    };
    // Expected values are output size, padding before and padding after. For 256, 3, 2 the total
    // is 127 * 2 + 3 - 256 = 1, and the odd pixel goes after. In the last row the window is larger
    // than the input, which has to give 0 outputs.
    const Satir satirlar[] = {
        {128, 5, 2, Dolgu::SAME, {64, 1, 2}},  // detector's first conv: odd pixel after
        {256, 3, 2, Dolgu::SAME, {128, 0, 1}},
        {64, 3, 2, Dolgu::SAME, {32, 0, 1}},
        {17, 3, 1, Dolgu::SAME, {17, 1, 1}},
        {32, 2, 2, Dolgu::SAME, {16, 0, 0}},
        {2, 2, 1, Dolgu::VALID, {1, 0, 0}},
        {5, 2, 2, Dolgu::VALID, {2, 0, 0}},  // rounds down, unlike OpenCV's default pooling
        {1, 2, 1, Dolgu::VALID, {0, 0, 0}},
    };
    for (const auto& s : satirlar)
        EXPECT_EQ(tflite::pay_hesapla(s.girdi, s.cekirdek, s.adim, 1, s.dolgu), s.beklenen)
            << s.girdi << " " << s.cekirdek << " " << s.adim;
    // A kernel of 3 with dilation 2 spans 5 pixels, so keeping 7 outputs takes 6 + 5 - 7 = 4
    // pixels of padding, 2 on each side.
    EXPECT_EQ(tflite::pay_hesapla(7, 3, 1, 2, Dolgu::SAME), (tflite::Pay{7, 2, 2}));
}

// ---- the network layout against the plain NHWC loops -----------------------

TEST(AgKur, KucukModellerNhwcHesabiylaAyni) {
    // Each row builds its model when called, so one that throws does so inside the loop, under its
    // own trace name.
    struct Ornek {
        const char* ad;
        std::function<tflite::Model()> kur;
    };
    const Ornek ornekler[] = {
        {"3x2 suzgec, adim 2x1, tek yanli SAME dolgusu",
         [] {
             // Height 8 with kernel 3 and stride 2 needs 3 * 2 + 3 - 8 = 1 row, and width 7 with
             // kernel 2 and stride 1 needs 1 column. Both go after the image, so padding placed on
             // the other side changes the result.
             Kurgu k;
             const int x = k.girdi({1, 8, 7, 3});
             return k.bitir({k.evrisim(x, {4, 3, 2, 3}, {1, 4, 7, 4}, 2, 1, Dolgu::SAME)});
         }},
        {"5x5 adim 2: yukarida 1 asagida 2, yanlarda 2 ve 2",
         [] {
             Kurgu k;
             const int x = k.girdi({1, 10, 9, 3});
             return k.bitir({k.evrisim(x, {5, 5, 5, 3}, {1, 5, 5, 5}, 2, 2, Dolgu::SAME)});
         }},
        {"2x2 adim 2 VALID, ardindan 2x2 VALID bas",
         [] {
             // Without padding the size goes from 6 to 3 with stride 2, then from 3 to 2 with
             // stride 1.
             Kurgu k;
             const int x = k.girdi({1, 6, 6, 4});
             const int a = k.evrisim(x, {8, 2, 2, 4}, {1, 3, 3, 8}, 2, 2, Dolgu::VALID);
             return k.bitir({k.evrisim(a, {5, 2, 2, 8}, {1, 2, 2, 5}, 1, 1, Dolgu::VALID)});
         }},
        {"derinlik 3x3 adim 2, carpan 2",
         [] {
             // Three input channels and six outputs: each channel feeds two filters, so the order
             // in which filters are regrouped for the network matters.
             Kurgu k;
             const int x = k.girdi({1, 8, 6, 3});
             return k.bitir({k.evrisim(x, {1, 3, 3, 6}, {1, 4, 3, 6}, 2, 2, Dolgu::SAME, true)});
         }},
        {"derinlik, PRELU, toplama, RELU, LOGISTIC",
         [] {
             Kurgu k;
             const int x = k.girdi({1, 5, 5, 4});
             const int d = k.evrisim(x, {1, 3, 3, 4}, {1, 5, 5, 4}, 1, 1, Dolgu::SAME, true);
             const int p = k.islem(IslemKodu::PRELU, {d, k.agirlik({1, 1, 4})}, {1, 5, 5, 4});
             const int t = k.islem(IslemKodu::ADD, {p, x}, {1, 5, 5, 4});
             const int r = k.islem(IslemKodu::RELU, {t}, {1, 5, 5, 4});
             // The PRELU result is both used by the addition and asked for as an output, so it has
             // to stay available under its own name.
             return k.bitir({k.islem(IslemKodu::LOGISTIC, {r}, {1, 5, 5, 4}), p});
         }},
        {"artik blok: havuzlama, kanal dolgusu, toplama; uzamsal dolgu",
         [] {
             Kurgu k;
             const int x = k.girdi({1, 8, 8, 3});
             const int h = k.havuz(x, 2, 2, Dolgu::SAME, {1, 4, 4, 3});
             // The last pair adds 2 zero channels after the existing 3, which brings the pooled
             // branch to the 5 channels of the convolved one before they are added.
             const int p = k.islem(IslemKodu::PAD, {h, k.tamsayi({4, 2}, {0, 0, 0, 0, 0, 0, 0, 2})},
                                   {1, 4, 4, 5});
             const int d = k.evrisim(x, {1, 3, 3, 3}, {1, 4, 4, 3}, 2, 2, Dolgu::SAME, true);
             const int e = k.evrisim(d, {5, 1, 1, 3}, {1, 4, 4, 5}, 1, 1, Dolgu::VALID);
             const int t = k.islem(IslemKodu::ADD, {e, p}, {1, 4, 4, 5});
             // One row above, two below and one column on the right turn 4x4 into 7x5. The uneven
             // amounts reveal swapped axes or swapped sides.
             const int u = k.islem(IslemKodu::PAD, {t, k.tamsayi({4, 2}, {0, 0, 1, 2, 0, 1, 0, 0})},
                                   {1, 7, 5, 5});
             // Pooling 7x5 without padding gives 3x2: the last row and the last column fill no
             // window and are dropped.
             const int v = k.havuz(u, 2, 2, Dolgu::VALID, {1, 3, 2, 5});
             return k.bitir({u, v});
         }},
        {"kanal dolgusu toplamanin ilk girdisi, baska isleme de gider, ciktidir; genis derinlik",
         [] {
             Kurgu k;
             const int x = k.girdi({1, 3, 20, 3});
             const int d = k.evrisim(x, {1, 3, 3, 3}, {1, 3, 20, 3}, 1, 1, Dolgu::SAME, true);
             // Padding behind the channels only, by n zeros.
             const auto kanal = [&](int n) { return k.tamsayi({4, 2}, {0, 0, 0, 0, 0, 0, 0, n}); };
             const int p = k.islem(IslemKodu::PAD, {d, kanal(3)}, {1, 3, 20, 6});
             const int e = k.evrisim(x, {6, 1, 1, 3}, {1, 3, 20, 6}, 1, 1, Dolgu::VALID);
             // The padded tensor p is the first operand here, feeds the RELU below and is also a
             // model output. A network that merely folded the padding into this addition would
             // have no p for the other two.
             const int t = k.islem(IslemKodu::ADD, {p, e}, {1, 3, 20, 6});
             const int r = k.islem(IslemKodu::RELU, {p}, {1, 3, 20, 6});
             const int q = k.islem(IslemKodu::PAD, {e, kanal(2)}, {1, 3, 20, 8});
             return k.bitir({t, r, p, q});
         }},
        {"bas ciktilari: yeniden sekil (secenekten ve girdiden), eksi eksenle birlestirme",
         [] {
             Kurgu k;
             const int x = k.girdi({1, 4, 4, 3});
             const int a = k.evrisim(x, {4, 1, 1, 3}, {1, 4, 4, 4}, 1, 1, Dolgu::SAME);
             Secenekler r;
             // The -1 is worked out from the element count: 4 * 4 * 4 = 64 values over 1 * 2 leave
             // 32. The second reshape takes its shape from an INT32 tensor instead and gets 24 / 2
             // = 12.
             r.yeni_sekil = std::vector<int>{1, -1, 2};
             const int ra = k.islem(IslemKodu::RESHAPE, {a}, {1, 32, 2}, r);
             const int h = k.havuz(x, 2, 2, Dolgu::SAME, {1, 2, 2, 3});
             const int b = k.evrisim(h, {6, 1, 1, 3}, {1, 2, 2, 6}, 1, 1, Dolgu::SAME);
             const int rb =
                 k.islem(IslemKodu::RESHAPE, {b, k.tamsayi({3}, {1, -1, 2})}, {1, 12, 2});
             Secenekler s;
             // On rank 3 outputs -2 means axis 1, where 32 and 12 add up to 44.
             s.eksen = -2;
             return k.bitir({k.islem(IslemKodu::CONCATENATION, {ra, rb}, {1, 44, 2}, s)});
         }},
        {"4 boyutlu birlestirme kanal ekseninde",
         [] {
             Kurgu k;
             const int x = k.girdi({1, 4, 3, 2});
             const int a = k.evrisim(x, {5, 1, 1, 2}, {1, 4, 3, 5}, 1, 1, Dolgu::VALID);
             Secenekler s;
             // The last axis in NHWC is the channel axis, which is axis 1 in the network's NCHW
             // blobs, so the axis number cannot be passed on unchanged.
             s.eksen = 3;
             return k.bitir({k.islem(IslemKodu::CONCATENATION, {x, a}, {1, 4, 3, 7}, s)});
         }},
    };
    for (const auto& o : ornekler) {
        SCOPED_TRACE(o.ad);
        const tflite::Model model = o.kur();
        cv::dnn::Net ag = tflite::ag_kur(model);
        const auto& gs = model.tensorler[model.girdiler[0]].sekil;
        // Inputs run from -1 to 1 so that RELU and PRELU meet both signs. The limit is relative to
        // the largest output, as computed by en_buyuk_fark.
        EXPECT_LT(en_buyuk_fark(model, ag, rastgele(eleman(gs), -1, 1, 3)), 1e-5);
    }
}

TEST(AgKur, DesteklenmeyenVeTutarsizModelleriReddeder) {
    struct Satir {
        const char* ad;
        std::function<tflite::Model()> kur;
        const char* mesaj;
    };
    // Builds a convolution whose shapes agree and then lets the row spoil one thing, so that the
    // expected message can be traced to that change. The change comes last, after the outputs are
    // set, so a row may also alter the output list.
    const auto tek_evrisim = [](auto degistir) {
        Kurgu k;
        const int x = k.girdi({1, 4, 4, 3});
        k.evrisim(x, {2, 1, 1, 3}, {1, 4, 4, 2}, 1, 1, Dolgu::VALID);
        k.m.ciktilar = {int(k.m.tensorler.size()) - 1};
        degistir(k);
        return k.m;
    };
    const Satir satirlar[] = {
        {"birlesik RELU",
         [&] {
             return tek_evrisim([](Kurgu& k) { k.m.islemler.back().secenek.etkinlestirme = 1; });
         },
         "birlesik etkinlestirme"},
        {"genisleme 2",
         [&] { return tek_evrisim([](Kurgu& k) { k.m.islemler.back().secenek.genisleme_h = 2; }); },
         "genisletilmis"},
        {"kayitli cikti sekli islemle tutmuyor",
         [&] { return tek_evrisim([](Kurgu& k) {
                   // The filter has 2 outputs, so the result is 4x4x2 and a recorded channel count
                   // of 3 contradicts it.
                   k.m.tensorler.back().sekil = {1, 4, 4, 3};
               }); },
         "cikti sekli"},
        {"suzgecin kanal sayisi girdiyle tutmuyor",
         [] {
             Kurgu k;
             const int x = k.girdi({1, 4, 4, 3});
             Secenekler s;
             s.dolgu = Dolgu::VALID;
             s.adim_h = s.adim_w = 1;
             return k.bitir({k.islem(IslemKodu::CONV_2D,
                                     {x, k.agirlik({2, 1, 1, 2}, false), k.agirlik({2}, false)},
                                     {1, 4, 4, 2}, s)});
         },
         "suzgec kanal sayisi"},
        {"sabit verisi seklinden kisa",
         [&] { return tek_evrisim([](Kurgu& k) { k.m.tensorler[1].veri.pop_back(); }); },
         "sabit verisinin boyu"},
        {"iki tensor ayni adda",
         [&] {
             return tek_evrisim([](Kurgu& k) { k.m.tensorler.back().ad = k.m.tensorler[0].ad; });
         },
         "benzersiz"},
        {"float16 ara tensor",
         [&] {
             return tek_evrisim([](Kurgu& k) { k.m.tensorler.back().tur = TensorTuru::FLOAT16; });
         },
         "float32 olmayan"},
        {"ciktisi olmayan model",
         [&] { return tek_evrisim([](Kurgu& k) { k.m.ciktilar.clear(); }); },
         "ciktisi olmayan model"},
        {"model ciktisi girdinin kendisi",
         [&] { return tek_evrisim([](Kurgu& k) { k.m.ciktilar = {0}; }); },
         "islem ciktisi olmayan"},
        {"dolgu isteyen havuzlama",
         [] {
             Kurgu k;
             const int x = k.girdi({1, 8, 8, 3});
             // Input 8 with kernel 3 and stride 2 needs one pixel of padding to give 4 outputs.
             // The 2x2 pools used elsewhere need none, which is why they are accepted with SAME.
             return k.bitir({k.havuz(x, 3, 2, Dolgu::SAME, {1, 4, 4, 3})});
         },
         "dolgulu havuzlama"},
        {"yayinimli toplama",
         [] {
             Kurgu k;
             const int x = k.girdi({1, 4, 4, 3});
             // Pooling down to 1x1 leaves one value per channel, which could be added to a 4x4
             // tensor only by repeating it.
             const int h = k.havuz(x, 4, 4, Dolgu::VALID, {1, 1, 1, 3});
             return k.bitir({k.islem(IslemKodu::ADD, {x, h}, {1, 4, 4, 3})});
         },
         "yayinimli"},
        {"sabit toplama girdisi",
         [] {
             Kurgu k;
             const int x = k.girdi({1, 2, 2, 3});
             // The operand is the output of a DEQUANTIZE, so it has to be recognised as constant
             // data even though an operator produces it.
             return k.bitir({k.islem(IslemKodu::ADD, {x, k.agirlik({1, 2, 2, 3})}, {1, 2, 2, 3})});
         },
         "sabit veri girdisi"},
        {"uretilmeden kullanilan tensor",
         [] {
             Kurgu k;
             const int x = k.girdi({1, 2, 2, 3});
             // This tensor is created now but written by an operator that comes after its reader,
             // so the operators are out of order while every index is valid.
             const int sonra = k.tensor({1, 2, 2, 3});
             const int r = k.islem(IslemKodu::RELU, {sonra}, {1, 2, 2, 3});
             k.m.islemler.push_back({IslemKodu::RELU, {x}, {sonra}, {}});
             return k.bitir({r});
         },
         "uretilmeden"},
        {"ayni tensoru iki islem uretiyor",
         [] {
             Kurgu k;
             const int x = k.girdi({1, 2, 2, 3});
             const int r = k.islem(IslemKodu::RELU, {x}, {1, 2, 2, 3});
             k.m.islemler.push_back({IslemKodu::RELU, {x}, {r}, {}});
             return k.bitir({r});
         },
         "iki kez"},
        {"4 boyutlu sonuc veren yeniden sekillendirme",
         [] {
             Kurgu k;
             const int x = k.girdi({1, 2, 2, 3});
             Secenekler s;
             // Both shapes hold 12 elements, so the count is not the problem. A rank 4 result
             // would need its values rearranged, because the network's blobs are NCHW and the
             // reshape is defined on NHWC order.
             s.yeni_sekil = std::vector<int>{1, 3, 2, 2};
             return k.bitir({k.islem(IslemKodu::RESHAPE, {x}, {1, 3, 2, 2}, s)});
         },
         "4 boyutlu"},
        {"kanal basina olmayan prelu egimi",
         [] {
             Kurgu k;
             const int x = k.girdi({1, 2, 2, 3});
             // One slope for three channels: the reference loop would repeat it, but the network
             // builder has to refuse it.
             return k.bitir({k.islem(IslemKodu::PRELU, {x, k.agirlik({1, 1, 1})}, {1, 2, 2, 3})});
         },
         "prelu"},
        {"iki girdili model",
         [] {
             Kurgu k;
             const int x = k.girdi({1, 2, 2, 3});
             const int y = k.girdi({1, 2, 2, 3});
             return k.bitir({k.islem(IslemKodu::ADD, {x, y}, {1, 2, 2, 3})});
         },
         "tek girdili"},
    };
    for (const auto& s : satirlar) {
        SCOPED_TRACE(s.ad);
        try {
            tflite::ag_kur(s.kur());
            ADD_FAILURE() << "reddedilmedi";
        } catch (const ModelHatasi& h) {
            // Looks for a fragment, so the rest of the wording may change. An exception of another
            // type is not caught and fails the test.
            EXPECT_NE(std::string(h.what()).find(s.mesaj), std::string::npos) << h.what();
        }
    }
}

// ---- the two real models ----------------------------------------------------

std::map<IslemKodu, int> islem_sayilari(const tflite::Model& m) {
    std::map<IslemKodu, int> n;
    for (const auto& i : m.islemler) ++n[i.kod];
    return n;
}

// "op padding stride kernel" for every convolution and pooling, with counts.
std::map<std::string, int> cesitler(const tflite::Model& m) {
    std::map<std::string, int> n;
    for (const auto& i : m.islemler) {
        std::string ad;
        int kh = i.secenek.suzgec_h, kw = i.secenek.suzgec_w;
        if (i.kod == IslemKodu::CONV_2D) ad = "conv";
        if (i.kod == IslemKodu::DEPTHWISE_CONV_2D) ad = "dw";
        if (i.kod == IslemKodu::MAX_POOL_2D) ad = "pool";
        if (ad.empty()) continue;
        if (ad != "pool") {
            // Filter height and width are at positions 1 and 2 for both kinds of convolution.
            // Pooling has no filter tensor and takes them from its options.
            kh = m.tensorler[i.girdiler[1]].sekil[1];
            kw = m.tensorler[i.girdiler[1]].sekil[2];
        }
        ad += i.secenek.dolgu == Dolgu::SAME ? " SAME " : " VALID ";
        ad += std::to_string(i.secenek.adim_h) + "x" + std::to_string(i.secenek.adim_w) + " " +
              std::to_string(kh) + "x" + std::to_string(kw);
        // The mark changes the key, so an operator with a fused activation or a dilation makes the
        // exact comparison of the maps fail.
        if (i.secenek.etkinlestirme || i.secenek.genisleme_h != 1 || i.secenek.genisleme_w != 1)
            ad += " !";
        ++n[ad];
    }
    return n;
}

std::vector<std::pair<std::string, std::vector<int>>> adlar_sekiller(const tflite::Model& m,
                                                                     const std::vector<int>& t) {
    std::vector<std::pair<std::string, std::vector<int>>> v;
    for (int i : t) v.emplace_back(m.tensorler[i].ad, m.tensorler[i].sekil);
    return v;
}

using AdSekil = std::vector<std::pair<std::string, std::vector<int>>>;

TEST(GercekModeller, CozulenIcerikDokumIleAyni) {
    MODELLER_GEREKIR();
    {
        const auto m = tflite::coz(bayt_oku(BULUCU_DOSYASI));
        EXPECT_EQ(m.tensorler.size(), 250u);
        EXPECT_EQ(adlar_sekiller(m, m.girdiler), (AdSekil{{"input", {1, 128, 128, 3}}}));
        EXPECT_EQ(adlar_sekiller(m, m.ciktilar),
                  (AdSekil{{"regressors", {1, 896, 16}}, {"classificators", {1, 896, 1}}}));
        // The counts here and in the table of kinds below have to agree: 1 + 16 + 4 convolutions
        // make 21, 13 + 3 depthwise ones make 16.
        EXPECT_EQ(islem_sayilari(m), (std::map<IslemKodu, int>{{IslemKodu::DEQUANTIZE, 74},
                                                               {IslemKodu::CONV_2D, 21},
                                                               {IslemKodu::RELU, 17},
                                                               {IslemKodu::DEPTHWISE_CONV_2D, 16},
                                                               {IslemKodu::ADD, 16},
                                                               {IslemKodu::PAD, 11},
                                                               {IslemKodu::RESHAPE, 4},
                                                               {IslemKodu::MAX_POOL_2D, 3},
                                                               {IslemKodu::CONCATENATION, 2}}));
        // Padding, activation and dilation are never written: all defaults.
        EXPECT_EQ(cesitler(m), (std::map<std::string, int>{{"conv SAME 2x2 5x5", 1},
                                                           {"conv VALID 1x1 1x1", 16},
                                                           {"conv SAME 1x1 1x1", 4},
                                                           {"dw SAME 1x1 3x3", 13},
                                                           {"dw SAME 2x2 3x3", 3},
                                                           {"pool SAME 2x2 2x2", 3}}));
        int tip_f16 = 0;
        // Each comparison adds 0 or 1. The total equals the number of DEQUANTIZE operators counted
        // above.
        for (const auto& t : m.tensorler) tip_f16 += t.tur == TensorTuru::FLOAT16 && t.sabit();
        EXPECT_EQ(tip_f16, 74);
        for (const auto& i : m.islemler) {
            if (i.kod == IslemKodu::RESHAPE) {
                EXPECT_TRUE(i.secenek.yeni_sekil.has_value());
            }
        }
    }
    {
        const auto m = tflite::coz(bayt_oku(NOKTA_DOSYASI));
        EXPECT_EQ(m.tensorler.size(), 727u);
        EXPECT_EQ(adlar_sekiller(m, m.girdiler), (AdSekil{{"input_12", {1, 256, 256, 3}}}));
        EXPECT_EQ(adlar_sekiller(m, m.ciktilar), (AdSekil{{"Identity", {1, 1, 1, 1434}},
                                                          {"Identity_1", {1, 1, 1, 1}},
                                                          {"Identity_2", {1, 1}}}));
        EXPECT_EQ(islem_sayilari(m), (std::map<IslemKodu, int>{{IslemKodu::DEQUANTIZE, 251},
                                                               {IslemKodu::CONV_2D, 72},
                                                               {IslemKodu::PRELU, 69},
                                                               {IslemKodu::DEPTHWISE_CONV_2D, 34},
                                                               {IslemKodu::ADD, 34},
                                                               {IslemKodu::MAX_POOL_2D, 6},
                                                               {IslemKodu::PAD, 3},
                                                               {IslemKodu::LOGISTIC, 1},
                                                               {IslemKodu::RESHAPE, 1}}));
        EXPECT_EQ(cesitler(m), (std::map<std::string, int>{{"conv SAME 2x2 3x3", 1},
                                                           {"conv VALID 1x1 1x1", 62},
                                                           {"conv VALID 2x2 2x2", 6},
                                                           {"conv VALID 1x1 2x2", 3},
                                                           {"dw SAME 1x1 3x3", 34},
                                                           {"pool VALID 2x2 2x2", 6}}));
    }
}

TEST(GercekModeller, AgNhwcHesabiylaAyni) {
    MODELLER_GEREKIR();
    // Each model is paired with the range its random input values are drawn from.
    const std::tuple<fs::path, float, float> modeller[] = {
        {BULUCU_DOSYASI, -1.0f, 1.0f},
        {NOKTA_DOSYASI, 0.0f, 1.0f},
    };
    for (const auto& [yol, alt, ust] : modeller) {
        SCOPED_TRACE(yol.filename().string());
        const auto model = tflite::coz(bayt_oku(yol));
        cv::dnn::Net ag = tflite::ag_kur(model);
        const std::size_t n = eleman(model.tensorler[model.girdiler[0]].sekil);
        for (unsigned tohum : {1u, 2u})
            EXPECT_LT(en_buyuk_fark(model, ag, rastgele(n, alt, ust, tohum)), 1e-5);
    }
}

// Where field `slot` of the table at `tablo` is stored, read here without the
// reader so that a test can damage one field of a real file.
std::size_t alan_konumu(const std::vector<std::uint8_t>& b, std::size_t tablo, int slot) {
    const auto u32 = [&](std::size_t k) {
        std::uint32_t v;
        std::memcpy(&v, b.data() + k, 4);
        return v;
    };
    // A table starts with a signed distance that is subtracted to reach its vtable. The vtable
    // opens with two 16-bit sizes, so the entry of slot n lies at 4 + 2 * n.
    const std::size_t vtablo = tablo - std::int32_t(u32(tablo));
    std::uint16_t uzaklik;
    std::memcpy(&uzaklik, b.data() + vtablo + 4 + 2 * slot, 2);
    // An entry of 0 means that the field is absent, and this would then return the start of the
    // table. Callers therefore have to ask for fields that are present.
    return tablo + uzaklik;
}
// Offsets to tables and vectors are unsigned and count forward from the place where they are
// stored.
std::size_t hedef(const std::vector<std::uint8_t>& b, std::size_t k) {
    std::uint32_t v;
    std::memcpy(&v, b.data() + k, 4);
    return k + v;
}

// Decodes and builds, so an error from either stage is reported. An empty result means that the
// model was accepted.
std::string hata_mesaji(const std::vector<std::uint8_t>& bayt) {
    try {
        tflite::ag_kur(tflite::coz(bayt));
        return "";
    } catch (const ModelHatasi& h) {
        return h.what();
    }
}

TEST(GercekModeller, BozukDosyalarTemizceReddedilir) {
    MODELLER_GEREKIR();
    const auto asil = bayt_oku(BULUCU_DOSYASI);
    EXPECT_EQ(hata_mesaji({}), "TFLite modeli degil");
    auto kimlik = asil;
    // Bytes 4 to 7 hold the file identifier TFL3, and this turns it into TFL2.
    kimlik[7] = '2';
    EXPECT_EQ(hata_mesaji(kimlik), "TFLite modeli degil");

    // The first operator code (CONV_2D, used by 21 operators) becomes 99.
    auto kod = asil;
    const std::size_t model = hedef(kod, 0);
    // Byte 0 leads to the root table, whose slot 1 points at the operator codes. The vector opens
    // with a 4-byte length, so the offset of its first entry lies 4 bytes further on.
    const std::size_t kodlar = hedef(kod, alan_konumu(kod, model, 1));
    const std::size_t ilk = hedef(kod, kodlar + 4);
    // Overwrites the one-byte old code. The larger of the two code fields counts, so 99 wins over
    // a smaller value in the newer one.
    kod[alan_konumu(kod, ilk, 0)] = 99;
    EXPECT_EQ(hata_mesaji(kod), "model desteklenmiyor: islem 99");

    // Cut anywhere inside the FlatBuffer (not only in the trailing bytes it
    // never points at).
    for (const auto& yol : {BULUCU_DOSYASI, NOKTA_DOSYASI}) {
        const auto tam = bayt_oku(yol);
        for (std::size_t uzunluk :
             {std::size_t(3), std::size_t(8), std::size_t(100), tam.size() / 3, tam.size() / 2,
              tam.size() - 40000, tam.size() - 23}) {
            // The lengths run from 3 bytes, too short even for the root offset, through 8, just
            // the header, to cuts near the end of the file.
            const std::vector<std::uint8_t> kesik(tam.begin(), tam.begin() + uzunluk);
            EXPECT_NE(hata_mesaji(kesik), "") << yol.filename() << " " << uzunluk;
        }
    }
}

// Single bit flips anywhere, most of them among the tables at the file's
// end: every copy is refused with ModelHatasi or gives a network that runs.
TEST(GercekModeller, BitCevrilmisKopyalarCokmez) {
    MODELLER_GEREKIR();
    // Number of damaged copies tried for each file.
    const std::pair<fs::path, int> modeller[] = {{BULUCU_DOSYASI, 300}, {NOKTA_DOSYASI, 60}};
    std::mt19937 rng(11);
    for (const auto& [yol, sayi] : modeller) {
        const auto asil = bayt_oku(yol);
        int reddedilen = 0;
        for (int i = 0; i < sayi; ++i) {
            auto kopya = asil;
            // One copy in four is hit anywhere in the file and the others in its last twelfth.
            // Flips spread evenly would mostly land outside the tables.
            const std::size_t bas = i % 4 == 0 ? 0 : asil.size() - asil.size() / 12;
            const std::size_t konum =
                std::uniform_int_distribution<std::size_t>(bas, asil.size() - 1)(rng);
            // The exclusive or with a single set bit changes exactly one bit of the chosen byte.
            kopya[konum] ^= std::uint8_t(1u << (rng() % 8));
            try {
                const auto model = tflite::coz(kopya);
                cv::dnn::Net ag = tflite::ag_kur(model);
                const auto& gs = model.tensorler[model.girdiler[0]].sekil;
                // The input size is read from the decoded model because the flipped bit may have
                // changed it. The shape is reordered from NHWC to NCHW.
                const int boyut[4] = {1, gs[3], gs[1], gs[2]};
                ag.setInput(cv::Mat(4, boyut, CV_32F, cv::Scalar(0.5)));
                std::vector<cv::String> adlar;
                for (int c : model.ciktilar) adlar.push_back(model.tensorler[c].ad);
                std::vector<cv::Mat> ciktilar;
                ag.forward(ciktilar, adlar);
                EXPECT_EQ(ciktilar.size(), adlar.size());
            } catch (const ModelHatasi&) {
                ++reddedilen;
            }
        }
        // Without a single refusal the flips would have missed whatever the reader checks, and the
        // test would prove little.
        EXPECT_GT(reddedilen, 0) << yol.filename();
    }
}

// ---- tables that share what they point at ------------------------------------

// A FlatBuffer written front to back, each table right after its vtable.
class Yazici {
public:
    std::vector<std::uint8_t> b;

    std::size_t yer() const { return b.size(); }
    void u16(std::uint16_t v) { b.insert(b.end(), {std::uint8_t(v), std::uint8_t(v >> 8)}); }
    void u32(std::uint32_t v) {
        u16(std::uint16_t(v));
        u16(std::uint16_t(v >> 16));
    }
    // Points the offset stored at `konum` at `hedef`.
    void bagla(std::size_t konum, std::size_t hedef) {
        // The distance is unsigned and relative to the offset's own position, so the target has to
        // lie after it. Callers write 0 first and patch it once the target's place is known.
        const auto v = std::uint32_t(hedef - konum);
        std::memcpy(b.data() + konum, &v, 4);
    }
    struct Tablo {
        std::size_t yer;                   // where the table starts
        std::vector<std::size_t> alanlar;  // where each field's four bytes lie
    };
    // Four-byte fields by slot, with their values.
    Tablo tablo(const std::vector<std::pair<int, std::uint32_t>>& alanlar) {
        int slot_sayisi = 0;
        for (const auto& [slot, _] : alanlar) slot_sayisi = std::max(slot_sayisi, slot + 1);
        // Slots that are not named keep 0, which marks the field as absent.
        std::vector<std::uint16_t> konumlar(slot_sayisi, 0);
        // The first four bytes of a table hold the distance to its vtable, so fields start at 4.
        // Slots 0, 2 and 4 give the entries 4, 0, 8, 0, 12, a vtable of 14 bytes and a table of
        // 16.
        for (std::size_t i = 0; i < alanlar.size(); ++i)
            konumlar[alanlar[i].first] = std::uint16_t(4 + 4 * i);
        const std::size_t vtablo = yer();
        u16(std::uint16_t(4 + 2 * slot_sayisi));
        u16(std::uint16_t(4 + 4 * alanlar.size()));
        for (std::uint16_t k : konumlar) u16(k);
        // Keeps the table on a 4-byte boundary. The vtable consists of 16-bit values, so from an
        // aligned start it can be off by 2 bytes at most.
        if (yer() % 4 != 0) u16(0);
        Tablo t{yer(), {}};
        // Stored as a positive distance because readers subtract it. It includes the filler: 16
        // for a 14-byte vtable.
        u32(std::uint32_t(t.yer - vtablo));
        for (const auto& [_, deger] : alanlar) {
            t.alanlar.push_back(yer());
            u32(deger);
        }
        return t;
    }
    void metin(const std::string& s) {
        u32(std::uint32_t(s.size()));
        b.insert(b.end(), s.begin(), s.end());
        // At least one zero is written, the terminator, and more follow up to the next multiple of
        // 4. The name t0 takes 4 + 2 + 2 = 8 bytes.
        do b.push_back(0);
        while (yer() % 4 != 0);
    }
};

// A model whose `sayi` tensors all name one constant buffer of 256 KB: through
// one shared tensor table, or through tables of their own with their own
// names. A few hundred kilobytes or a few megabytes of file.
std::vector<std::uint8_t> paylasilan_tampon(int sayi, bool ayri_tablolar) {
    Yazici y;
    // Room for the root offset, filled in once the model table's position is known. The identifier
    // has to follow at byte 4.
    y.u32(0);
    y.b.insert(y.b.end(), {'T', 'F', 'L', '3'});
    const auto model = y.tablo({{0, 3}, {2, 0}, {4, 0}});  // version, subgraphs, buffers
    y.bagla(0, model.yer);

    y.bagla(model.alanlar[1], y.yer());
    y.u32(1);
    const std::size_t alt_cizge = y.yer();
    y.u32(0);
    const auto alt = y.tablo({{0, 0}});  // tensors
    y.bagla(alt_cizge, alt.yer);
    y.bagla(alt.alanlar[0], y.yer());
    y.u32(std::uint32_t(sayi));
    const std::size_t tensorler = y.yer();
    // Reserves one offset per tensor. They are patched in the loop below, as the tables they point
    // at do not exist yet.
    for (int i = 0; i < sayi; ++i) y.u32(0);

    // Offsets point forward only: the one shape comes after all tables.
    std::vector<std::size_t> sekil_alanlari;
    std::optional<std::size_t> ortak;
    for (int i = 0; i < sayi; ++i) {
        // The first pass has no table yet and writes one. After that a shared table is reused,
        // while separate tables are written for each tensor with a name of their own.
        if (!ortak || ayri_tablolar) {
            const auto t = y.tablo({{0, 0}, {2, 1}, {3, 0}});  // shape, buffer 1, name
            sekil_alanlari.push_back(t.alanlar[0]);
            y.bagla(t.alanlar[2], y.yer());
            y.metin("t" + std::to_string(i));
            ortak = t.yer;
        }
        y.bagla(tensorler + 4 * std::size_t(i), *ortak);
    }
    // All shape fields point at the same vector, which has one dimension of 65536.
    for (std::size_t alan : sekil_alanlari) y.bagla(alan, y.yer());
    y.u32(1);
    y.u32(65536);

    y.bagla(model.alanlar[2], y.yer());
    y.u32(2);
    const std::size_t tamponlar = y.yer();
    y.u32(0);
    y.u32(0);
    // Buffer 0 is left empty, as TFLite keeps it for tensors without data. The tensors above name
    // buffer 1.
    y.bagla(tamponlar, y.tablo({}).yer);
    const auto veri = y.tablo({{0, 0}});
    y.bagla(tamponlar + 4, veri.yer);
    y.bagla(veri.alanlar[0], y.yer());
    // 65536 values of 4 bytes are 262144 bytes. Copied for each of 100000 tensors, that would come
    // to about 26 GB.
    y.u32(4 * 65536);
    y.b.resize(y.yer() + 4 * 65536, 0);
    return y.b;
}

// Decoding and building copy what the tables point at. Tables that share one
// buffer must not make a small file cost gigabytes: such a model is refused
// with a model error, at once. Each row runs in a child process bounded to
// 1 GiB more than this one, where a reader that copied each time would run
// out of memory.
TEST(AgKur, PaylasilanVeriBellegiSismez) {
    struct Satir {
        const char* ad;
        std::function<void()> oku;
    };
    const auto dosyadan = [](std::vector<std::uint8_t> bayt) {
        // The bytes are moved into the closure, so the file is built in the parent and just
        // decoding and building run under the child's memory bound.
        return [bayt = std::move(bayt)] { tflite::ag_kur(tflite::coz(bayt)); };
    };
    const Satir satirlar[] = {
        {"100000 tensor tek tabloda", dosyadan(paylasilan_tampon(100000, false))},
        {"100000 ayri tensor tek tamponda", dosyadan(paylasilan_tampon(100000, true))},
        {"10000 DEQUANTIZE tek float16 sabitinden",
         [] {
             Kurgu k;
             const int x = k.girdi({1, 2, 2, 3});
             const int yarim = k.tensor({65536}, TensorTuru::FLOAT16);
             k.m.tensorler[yarim].veri.assign(2 * 65536, 0);
             // Each DEQUANTIZE would widen the same 128 KB to 256 KB, about 2.6 GB for all 10000.
             // None of the results reaches the model's output, which comes from the RELU alone.
             for (int i = 0; i < 10000; ++i) k.islem(IslemKodu::DEQUANTIZE, {yarim}, {65536});
             tflite::ag_kur(k.bitir({k.islem(IslemKodu::RELU, {x}, {1, 2, 2, 3})}));
         }},
    };
    for (const auto& s : satirlar) {
        // The child reports 0 for a ModelHatasi alone. Accepting the model gives 1, so finishing
        // within the memory bound is not enough to pass.
        const int kod = deneme::sinirli_cocukta([&] {
            try {
                s.oku();
            } catch (const ModelHatasi&) {
                return 0;
            }
            return 1;
        });
        EXPECT_EQ(kod, 0) << s.ad;
    }
}

TEST(TfliteOku, TamYoldanOkurDosyaYoksaDosyaHatasi) {
    // Stands before the skip because a missing file can be tested without the model folder.
    EXPECT_THROW(tflite::oku(fs::path(VESIKON_MODELLER) / "yok" / "yok.tflite"), DosyaBulunamadi);
    MODELLER_GEREKIR();
    cv::dnn::Net ag = tflite::oku(BULUCU_DOSYASI);
    // The network takes NCHW, so the 1x128x128x3 input of the file is given as 1x3x128x128.
    ag.setInput(cv::Mat(std::vector<int>{1, 3, 128, 128}, CV_32F, cv::Scalar(0)));
    std::vector<cv::Mat> c;
    ag.forward(c, std::vector<cv::String>{"regressors", "classificators"});
    ASSERT_EQ(c.size(), 2u);
    // The outputs are asked for by name, in this order, so c[0] holds 16 values and c[1] one value
    // for each of the 896 rows.
    EXPECT_EQ(c[0].total(), 896u * 16);
    EXPECT_EQ(c[1].total(), 896u);
}

}  // namespace
}  // namespace vesikon
