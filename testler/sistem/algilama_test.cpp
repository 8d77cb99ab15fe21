/*
 * Checks a two-stage face detector from its arithmetic up to whole photos. The first tests feed
 * hand-made arrays through the stages in the order the detector uses them: anchors, letterbox,
 * decoding and merging of candidates, the turned square region cut around a face, and the way back
 * to photo pixels. Those need no model, so their expected numbers can be worked out by hand. The
 * later ones share one detector built on first use, and the tests that run it must pass the skip
 * checks first.
 */
#include "sistem/algilama.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <cmath>
#include <numbers>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "cekirdek/dosya_oku.h"
#include "cekirdek/json_dosya.h"
#include "goruntu_deneme.h"
#include "sistem/goruntu.h"
#include "testler/ornekler.h"

namespace vesikon {
namespace {

namespace fs = std::filesystem;
namespace ic = algilama_ic;
using std::numbers::pi;

// GTEST_SKIP returns from the function it stands in, so this belongs in the test's own body,
// before the first call of algilayici(), whose constructor throws where the folder is missing. The
// folder is looked for when the test runs.
#define MODELLER_GEREKIR()                   \
    if (!fs::is_directory(VESIKON_MODELLER)) \
    GTEST_SKIP() << "model klasoru yok (" VESIKON_MODELLER "): model gerektiren test atlandi"

// The tolerance holds for x and y apart, so a point may lie up to about 1.41 times `tolerans` away
// and still pass.
void yakin(Nokta gercek, Nokta beklenen, double tolerans, const std::string& ne = "") {
    EXPECT_NEAR(gercek.x, beklenen.x, tolerans) << ne;
    EXPECT_NEAR(gercek.y, beklenen.y, tolerans) << ne;
}

TEST(Capalar, SatirlarVeSira) {
    const Capalar c = _capalar();
    // 16 x 16 cells with two anchors each give 512, and 8 x 8 cells with six each give 384: 896
    // together.
    ASSERT_EQ(c.size(), 896u);
    // Rows run cell by cell, x first. Row 32 is the first cell of the second line (16 cells x 2),
    // 517 the sixth anchor of the first coarse cell and 518 the next cell. Centres are binary
    // fractions such as 0.5 / 16 = 0.03125, so they compare exactly even as floats.
    const std::pair<int, std::array<float, 2>> satirlar[] = {
        {0, {0.03125f, 0.03125f}},  {1, {0.03125f, 0.03125f}},   {2, {0.09375f, 0.03125f}},
        {32, {0.03125f, 0.09375f}}, {511, {0.96875f, 0.96875f}}, {512, {0.0625f, 0.0625f}},
        {517, {0.0625f, 0.0625f}},  {518, {0.1875f, 0.0625f}},   {895, {0.9375f, 0.9375f}},
    };
    for (const auto& [satir, deger] : satirlar) EXPECT_EQ(c[satir], deger) << satir;
}

TEST(Sigmoid, KirpilirVeTasmaz) {
    EXPECT_EQ(_sigmoid(0.0), 0.5);
    EXPECT_EQ(_sigmoid(1000.0), _sigmoid(100.0));
    // The low side is what shows the clipping: unclipped, exp(1000) overflows to infinity and the
    // result is 0, while exp(-100) is still a positive number. On the high side both values round
    // to 1.0 either way.
    EXPECT_EQ(_sigmoid(-1000.0), _sigmoid(-100.0));
    EXPECT_GT(_sigmoid(-1000.0), 0.0);
    EXPECT_DOUBLE_EQ(_sigmoid(2.0), 1.0 / (1.0 + std::exp(-2.0)));
    const float girdi[] = {0.0f, 1e30f, -1e30f};
    EXPECT_EQ(_sigmoid(girdi), (std::vector<double>{0.5, _sigmoid(100.0), _sigmoid(-100.0)}));
}

TEST(Kutulama, UzunKenarDoldururKisaKenarOrtalanir) {
    // The scale is 128 over the longer side, and the shorter side's leftover is halved. For 4000 x
    // 3000: 128 / 4000 = 0.032, 3000 * 0.032 = 96, (128 - 96) / 2 = 16.
    const std::tuple<int, int, ic::Kutulama> satirlar[] = {
        {100, 100, {1.28, 0, 0}},
        {256, 128, {0.5, 0, 32}},
        {128, 256, {0.5, 32, 0}},
        {4000, 3000, {0.032, 0, 16}},
    };
    for (const auto& [w, h, beklenen] : satirlar) {
        const auto k = ic::kutulama(w, h);
        EXPECT_DOUBLE_EQ(k.s, beklenen.s) << w << "x" << h;
        EXPECT_DOUBLE_EQ(k.dx, beklenen.dx) << w << "x" << h;
        EXPECT_DOUBLE_EQ(k.dy, beklenen.dy) << w << "x" << h;
    }
    // A wide white picture: black bars above and below.
    const cv::Mat beyaz(128, 256, CV_8UC3, cv::Scalar::all(255));
    // The picture shrinks to 128 x 64 and fills rows 32 to 95, so rows 20 and 100 are bars. Column
    // 2 of row 64 must be white, as there is no bar at the sides.
    const cv::Mat kutu = ic::kutula(beyaz, ic::kutulama(256, 128));
    ASSERT_EQ(kutu.size(), cv::Size(128, 128));
    EXPECT_EQ(kutu.at<cv::Vec3b>(20, 64), cv::Vec3b(0, 0, 0));
    EXPECT_EQ(kutu.at<cv::Vec3b>(64, 64), cv::Vec3b(255, 255, 255));
    EXPECT_EQ(kutu.at<cv::Vec3b>(64, 2), cv::Vec3b(255, 255, 255));
    EXPECT_EQ(kutu.at<cv::Vec3b>(100, 64), cv::Vec3b(0, 0, 0));
}

// ---- decoding and suppression on injected detector outputs ------------------

// The detector's two outputs with nothing found; adaylar are set in pixels
// of the 128 input.
struct BulucuCiktisi {
    Capalar capalar = _capalar();
    // Sixteen numbers an anchor: box centre, box size, then six points as x, y pairs.
    std::vector<float> regresyon = std::vector<float>(896 * 16, 0.0f);
    // A logit of -20 is a score of about 2e-9, far below the 0.5 needed, so an anchor left
    // untouched yields no face.
    std::vector<float> logitler = std::vector<float>(896, -20.0f);

    void aday(int capa, float logit, float x0, float y0, float x1, float y1,
              std::array<Nokta, 6> noktalar = {}) {
        // This undoes the decoding in advance: centre and points are stored as offsets from the
        // anchor, the size as it is. Anchor 0 lies at (4, 4), so the box 10,10 to 23,20 becomes
        // 12.5, 11, 13, 10. A second call for the same anchor replaces the first.
        const float ax = capalar[capa][0] * 128, ay = capalar[capa][1] * 128;
        float* r = &regresyon[16 * capa];
        r[0] = (x0 + x1) / 2 - ax;
        r[1] = (y0 + y1) / 2 - ay;
        r[2] = x1 - x0;
        r[3] = y1 - y0;
        for (int k = 0; k < 6; ++k) {
            r[4 + 2 * k] = float(noktalar[k].x) - ax;
            r[5 + 2 * k] = float(noktalar[k].y) - ay;
        }
        logitler[capa] = logit;
    }
    // The default letterbox changes nothing, so results come back in the same 128-pixel
    // coordinates that were given to aday().
    std::vector<Tespit> coz(ic::Kutulama k = {1, 0, 0}) const {
        return ic::yuzleri_coz(regresyon, logitler, capalar, k);
    }
};

TEST(YuzleriCoz, EsikVeBosSonuc) {
    BulucuCiktisi b;
    EXPECT_TRUE(b.coz().empty());
    b.aday(100, -1e-6f, 10, 10, 30, 30);
    EXPECT_TRUE(b.coz().empty());
    b.aday(100, 0.0f, 10, 10, 30, 30);  // exactly 0.5 is kept
    const auto t = b.coz();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].skor, 0.5);
    EXPECT_EQ(t[0].kutu, (std::array<double, 4>{10, 10, 30, 30}));

    // One logit short of 896: arrays that do not match are refused with an exception, not read as
    // far as they go.
    b.logitler.pop_back();
    EXPECT_THROW(b.coz(), GecersizDeger);
}

TEST(YuzleriCoz, OrtusmeSiniriVeAgirlikliBirlestirme) {
    // 13 x 10 boxes; overlapping 6 columns gives 60 / 200 = 0.3 exactly.
    BulucuCiktisi ayri;
    ayri.aday(0, 2.0f, 10, 10, 23, 20);
    ayri.aday(1, 1.0f, 17, 10, 30, 20);
    // The union is 130 + 130 - 60 = 200. An overlap of exactly 0.3 keeps both boxes; only more
    // than that merges them.
    ASSERT_EQ(ayri.coz().size(), 2u);

    // 7 columns: 70 / 190 > 0.3, merged with weights from the scores.
    BulucuCiktisi birlesik;
    const std::array<Nokta, 6> n0{{{12, 14}, {20, 14}}}, n1{{{18, 14}, {26, 16}}};
    birlesik.aday(0, 2.0f, 10, 10, 23, 20, n0);
    birlesik.aday(1, 1.0f, 16, 10, 29, 20, n1);
    birlesik.aday(2, -5.0f, 16, 10, 29, 20);  // below the threshold: takes no part
    const auto t = birlesik.coz();
    ASSERT_EQ(t.size(), 1u);
    const double p0 = _sigmoid(2.0), p1 = _sigmoid(1.0);
    // About 0.881 and 0.731 give weights of 0.546 and 0.454, so the left edge lands near 12.72.
    // The six points are averaged with the same weights as the box.
    const double w0 = p0 / (p0 + p1), w1 = p1 / (p0 + p1);
    EXPECT_EQ(t[0].skor, p0);  // the top score, not an average
    const std::array<double, 4> kutu{w0 * 10 + w1 * 16, 10, w0 * 23 + w1 * 29, 20};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(t[0].kutu[i], kutu[i], 1e-9) << i;
    yakin(t[0].noktalar[0], {w0 * 12 + w1 * 18, 14}, 1e-9);
    yakin(t[0].noktalar[1], {w0 * 20 + w1 * 26, w0 * 14 + w1 * 16}, 1e-9);
}

TEST(YuzleriCoz, SkorSirasiVeEsitlikteOnceGelenCapa) {
    BulucuCiktisi b;
    b.aday(700, 1.0f, 80, 80, 100, 100);
    b.aday(5, 1.0f, 40, 40, 60, 60);
    b.aday(3, 1.0f, 0, 0, 20, 20);
    b.aday(600, 3.0f, 100, 0, 120, 20);
    // The boxes do not touch, so nothing merges and only the order is tested: 600 leads by score,
    // then the equal ones follow by anchor index 3, 5, 700, whatever order they were added in.
    const auto t = b.coz();
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0].kutu[0], 100);
    EXPECT_EQ(t[1].kutu[0], 0);
    EXPECT_EQ(t[2].kutu[0], 40);
    EXPECT_EQ(t[3].kutu[0], 80);

    // Equal scores in one group: equal weights.
    BulucuCiktisi grup;
    grup.aday(9, 1.0f, 10, 10, 30, 30);
    grup.aday(4, 1.0f, 11, 10, 31, 30);
    grup.aday(50, 0.5f, 60, 60, 80, 80);
    ASSERT_EQ(grup.coz().size(), 2u);
    // The first two boxes overlap by 380 / 420 and merge to (10 + 11) / 2. The third stays apart
    // and scores lower, so the merged one is at index 0.
    EXPECT_DOUBLE_EQ(grup.coz()[0].kutu[0], 10.5);
}

TEST(YuzleriCoz, KutulamadanFotografPikseline) {
    BulucuCiktisi b;
    b.aday(200, 3.0f, 10, 40, 30, 60,
           {{{12, 44}, {28, 44}, {20, 50}, {20, 55}, {10, 45}, {30, 45}}});
    // Going back subtracts the bar and divides by the scale: x 10 / 0.5 = 20, y (40 - 32) / 0.5 =
    // 16. Points take the same way.
    const auto t = b.coz(ic::kutulama(256, 128));  // s = 0.5, dy = 32
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].kutu, (std::array<double, 4>{20, 16, 60, 56}));
    yakin(t[0].noktalar[0], {24, 24}, 1e-9);
    yakin(t[0].noktalar[1], {56, 24}, 1e-9);
    yakin(t[0].noktalar[5], {60, 26}, 1e-9);
}

// ---- the landmark region and the way back ------------------------------------

Tespit tespit(std::array<double, 4> kutu, Nokta k0, Nokta k1, double skor = 0.9) {
    Tespit t;
    // Only the first two points are set, since the line from k0 to k1 gives the region its angle.
    t.kutu = kutu;
    t.noktalar[0] = k0;
    t.noktalar[1] = k1;
    t.skor = skor;
    return t;
}

TEST(Bolge, AciMerkezVeKenar) {
    const std::pair<Nokta, double> satirlar[] = {
        {{10, 0}, 0.0},       // level, k1 to the right
        {{-10, 0}, -pi},      // level, k1 to the left: wraps to -pi
        {{0, 10}, pi / 2},    // k1 straight below
        {{0, -10}, -pi / 2},  // k1 straight above
        {{10, 10}, pi / 4},
    };
    for (const auto& [k1, aci] : satirlar) {
        const auto b =
            ic::bolge_hesapla(tespit({0, 0, 100, 120}, {50, 50}, {50 + k1.x, 50 + k1.y}));
        // The range is half open: atan2 gives +pi for a line pointing left, which must come out as
        // -pi, so that one direction has one value.
        EXPECT_DOUBLE_EQ(b.aci, aci) << k1.x << "," << k1.y;
        EXPECT_GE(b.aci, -pi);
        EXPECT_LT(b.aci, pi);
        // The side is 1.5 times the longer box side, 1.5 * 120, and the centre is that of the box,
        // whatever the angle.
        EXPECT_EQ(b.kenar, 180.0);
        EXPECT_EQ(b.merkez, (Nokta{50, 60}));
    }
}

TEST(Bolge, KoselerVeTamTersDonusum) {
    for (const double aci : {0.0, 0.3, -pi, pi / 2, -2.0}) {
        SCOPED_TRACE(aci);
        const ic::Bolge b{{400, 300}, 180, aci};
        const double h = 90, c = std::cos(aci), s = std::sin(aci);
        // The expected corner, worked out apart from the tested code: an offset from the centre,
        // turned by the angle, in photo pixels.
        const auto kose = [&](double u, double v) {
            return Nokta{400 + u * c - v * s, 300 + u * s + v * c};
        };
        const cv::Mat m = ic::bolge_donusumu(b);
        const auto ileri = [&](Nokta p) {
            return Nokta{m.at<double>(0, 0) * p.x + m.at<double>(0, 1) * p.y + m.at<double>(0, 2),
                         m.at<double>(1, 0) * p.x + m.at<double>(1, 1) * p.y + m.at<double>(1, 2)};
        };
        // The matrix takes photo pixels to the 256-pixel crop and is allowed 1e-3, as its corners
        // pass through float. geri_cevir goes the other way and is held to 1e-9.
        yakin(ileri(kose(-h, -h)), {0, 0}, 1e-3);
        yakin(ileri(kose(h, -h)), {256, 0}, 1e-3);
        yakin(ileri(kose(-h, h)), {0, 256}, 1e-3);
        // Ties the helper itself to plain numbers: 400 - 90 and 300 - 90.
        if (aci == 0.0) yakin(kose(-h, -h), {310, 210}, 1e-12);

        yakin(ic::geri_cevir(0, 0, b), kose(-h, -h), 1e-9);
        yakin(ic::geri_cevir(256, 0, b), kose(h, -h), 1e-9);
        yakin(ic::geri_cevir(128, 128, b), {400, 300}, 1e-9);
        // The last point lies outside the crop: landmarks may fall there and must be carried back
        // without being clamped.
        for (const Nokta p : {Nokta{17, 203}, Nokta{250, 3}, Nokta{-20, 300}})
            yakin(ileri(ic::geri_cevir(p.x, p.y, b)), p, 1e-3);
    }
}

TEST(Bolge, FotografDisiKenarTekrariylaDolar) {
    cv::Mat foto(100, 100, CV_8UC3, cv::Scalar(255, 0, 0));
    foto.colRange(0, 50).setTo(cv::Scalar(0, 0, 255));
    // The region spans -20 to 40 both ways, so crop column 5 is near x = -18.8. Red there means
    // the edge pixel was repeated; black would mean an empty border, blue one that wraps round.
    const cv::Mat kesit = ic::bolge_kes(foto, {{10, 10}, 60, 0.0});
    ASSERT_EQ(kesit.size(), cv::Size(256, 256));
    EXPECT_EQ(kesit.at<cv::Vec3b>(128, 5), cv::Vec3b(0, 0, 255));  // left of x = 0
    EXPECT_EQ(kesit.at<cv::Vec3b>(2, 128), cv::Vec3b(0, 0, 255));
}

TEST(YuzKur, VarlikEsigiNoktalarVeYuzSayisi) {
    std::vector<float> ham(3 * 478);
    for (int i = 0; i < 478; ++i) {
        // Points differ from one another, so a wrong index or stride shows up: point 300 is (44,
        // 150).
        ham[3 * i] = float(i % 256);
        ham[3 * i + 1] = float(i / 2);
        ham[3 * i + 2] = 1000;  // depth: not used
    }
    const std::vector<Tespit> uc{tespit({}, {}, {}, 0.9), tespit({}, {}, {}, 0.8),
                                 tespit({}, {}, {}, 0.7)};
    const ic::Bolge b{{400, 300}, 180, pi / 2};
    const float sifir[] = {0.0f}, eksi[] = {-1e-4f};

    const auto yuz = ic::yuz_kur(uc, b, ham, sifir);  // presence exactly 0.5 passes
    ASSERT_TRUE(yuz.has_value());
    EXPECT_EQ(yuz->yuz_sayisi, 3);
    EXPECT_EQ(yuz->skor, 0.9);
    ASSERT_EQ(yuz->noktalar.size(), 478u);
    for (int i : {0, 10, 152, 300, 477})
        EXPECT_EQ(yuz->noktalar[i], ic::geri_cevir(ham[3 * i], ham[3 * i + 1], b)) << i;
    EXPECT_EQ(yuz->gozler(), (std::array<Nokta, 2>{yuz->noktalar[468], yuz->noktalar[473]}));
    EXPECT_EQ(yuz->cene(), yuz->noktalar[152]);
    EXPECT_EQ(yuz->alin(), yuz->noktalar[10]);

    // Too low a presence is an ordinary "no face" and gives an empty result; an array of the wrong
    // length, below, is an error and throws.
    EXPECT_FALSE(ic::yuz_kur(uc, b, ham, eksi).has_value());
    ham.pop_back();
    EXPECT_THROW(ic::yuz_kur(uc, b, ham, sifir), GecersizDeger);
}

// ---- with the models ---------------------------------------------------------

YuzAlgilayici& algilayici() {
    // Built at the first call and kept for the tests that follow, so the models are loaded once.
    static YuzAlgilayici a(VESIKON_MODELLER);
    return a;
}

TEST(YuzAlgilayici, ModelOzetleriDosyalarlaAyni) {
    MODELLER_GEREKIR();
    // The count makes sure that no entry of the table escapes the comparison below. toHex gives
    // lower-case digits, so the table must hold them that way.
    ASSERT_EQ(MODEL_OZETLERI.size(), 2u);
    for (const auto& ad : {BULUCU, NOKTA}) {
        const std::string bayt = dosya_oku(fs::path(VESIKON_MODELLER) / ad);
        const QByteArray ozet =
            QCryptographicHash::hash(QByteArray::fromStdString(bayt), QCryptographicHash::Sha256);
        EXPECT_EQ(MODEL_OZETLERI.at(std::string(ad)), ozet.toHex().toStdString()) << ad;
    }
}

TEST(YuzAlgilayici, ModelKlasoruYoksaDosyaHatasiCalismaDiziniDegismez) {
    // Needs no models, so it does not skip. The working directory must be the same after the
    // constructor has thrown.
    const fs::path once = fs::current_path();
    EXPECT_THROW(YuzAlgilayici(fs::path(VESIKON_MODELLER) / "olmayan"), DosyaHatasi);
    EXPECT_EQ(fs::current_path(), once);
}

TEST(YuzAlgilayici, GriResimdeYuzYokYanlisBicimReddedilir) {
    MODELLER_GEREKIR();
    const cv::Mat gri(480, 640, CV_8UC3, cv::Scalar::all(128));
    EXPECT_TRUE(algilayici()._yuzler(gri).empty());
    EXPECT_FALSE(algilayici().algila(gri).has_value());
    // A single-channel or empty picture is the caller's mistake and throws, unlike the plain grey
    // one above, where finding nothing is a valid answer.
    EXPECT_THROW(algilayici().algila(cv::Mat(480, 640, CV_8UC1, cv::Scalar(128))), GecersizDeger);
    EXPECT_THROW(algilayici().algila(cv::Mat()), GecersizDeger);
}

// The best face against the points the model bundle's own runtime finds.
void referansla_karsilastir(const Yuz& yuz, const Json& beklenen, const std::string& ne) {
    const auto nokta = [&](const char* k) {
        return Nokta{beklenen[k][0].get<double>(), beklenen[k][1].get<double>()};
    };
    const Nokta sag = nokta("468"), sol = nokta("473");
    // Tolerances grow with the face: irises 100 pixels apart allow 6 for an iris and 10 for chin
    // and forehead. Below 25 and 20 pixels apart the fixed floors of 1.5 and 2 take over.
    const double iris_arasi = std::hypot(sol.x - sag.x, sol.y - sag.y);
    const double iris_payi = std::max(1.5, 0.06 * iris_arasi);
    const double diger_pay = std::max(2.0, 0.10 * iris_arasi);
    const auto uzaklik = [](Nokta a, Nokta b) { return std::hypot(a.x - b.x, a.y - b.y); };
    EXPECT_LE(uzaklik(yuz.gozler()[0], sag), iris_payi) << ne << " sag iris";
    EXPECT_LE(uzaklik(yuz.gozler()[1], sol), iris_payi) << ne << " sol iris";
    EXPECT_LE(uzaklik(yuz.cene(), nokta("152")), diger_pay) << ne << " cene";
    EXPECT_LE(uzaklik(yuz.alin(), nokta("10")), diger_pay) << ne << " alin";
    EXPECT_NEAR(yuz.skor, beklenen["skor"].get<double>(), 0.02) << ne;
}

TEST(YuzAlgilayici, GercekFotograflardaReferansNoktalari) {
    ORNEKLER_GEREKIR();
    MODELLER_GEREKIR();
    const Json referans = json_dosyasi_oku(deneme::ornek("referans.json"));
    // With an empty list the loop would check nothing and the test would pass.
    ASSERT_FALSE(referans["fotograflar"].empty());
    for (const auto& [ad, foto] : referans["fotograflar"].items()) {
        SCOPED_TRACE(ad);
        const cv::Mat bgr = oku(deneme::ornek(ad));
        // Reference points are in pixels, so they mean something only at the size they were taken
        // at. A failed ASSERT here ends the whole test, leaving later photos unchecked.
        ASSERT_EQ(bgr.cols, foto["genislik"].get<int>());
        ASSERT_EQ(bgr.rows, foto["yukseklik"].get<int>());
        const auto yuz = algilayici().algila(bgr);
        ASSERT_TRUE(yuz.has_value());
        EXPECT_EQ(yuz->yuz_sayisi, foto["yuz_sayisi"].get<int>());
        referansla_karsilastir(*yuz, foto["yuzler"][0], ad);
    }
}

// A panorama beyond warpAffine's limit of 32766 pixels a side opens like any
// photo. At this width a face is a few pixels of the detector's letterbox,
// too small to be found; the landmark region of a face is cut from it as
// from the photo itself.
TEST(YuzAlgilayici, SiniriAsanPanoramaHatasizIslenir) {
    ORNEKLER_GEREKIR();
    MODELLER_GEREKIR();
    const cv::Mat foto = oku(deneme::ornek("obama.jpg"));
    const cv::Point yer(20000, 30);
    cv::Mat genis(1200, 33000, CV_8UC3, cv::Scalar::all(128));
    foto.copyTo(genis(cv::Rect(yer, foto.size())));
    // Wide and tall, so that the limit is passed once in columns and once in rows.
    for (const cv::Mat& panorama : {genis, cv::Mat(genis.t())}) {
        std::optional<Yuz> yuz;
        EXPECT_NO_THROW(yuz = algilayici().algila(panorama)) << panorama.size();
        EXPECT_FALSE(yuz.has_value());
    }
    const auto tespitler = algilayici()._yuzler(foto);
    ASSERT_FALSE(tespitler.empty());
    const ic::Bolge b = ic::bolge_hesapla(tespitler.front());
    // The same region moved by the offset the photo was pasted at. The crops can agree only while
    // the region stays inside the photo: past its edge one has grey, the other repeated edge
    // pixels.
    const ic::Bolge kaymis{{b.merkez.x + yer.x, b.merkez.y + yer.y}, b.kenar, b.aci};
    // Corners in float put the far region a few thousandths of a pixel apart:
    // the same pixels, within rounding.
    const cv::Mat kesit = ic::bolge_kes(genis, kaymis);
    // The summed difference divided by the number of channel values: on average less than a tenth
    // of a grey level.
    EXPECT_LT(cv::norm(kesit, ic::bolge_kes(foto, b), cv::NORM_L1) / (3.0 * kesit.total()), 0.1);
}

// Big-endian bytes, high one first: 0x0112 becomes 01 12. Values must fit in 16 bits, since higher
// bits are dropped.
std::string be16(unsigned v) { return {char(v >> 8), char(v & 0xFF)}; }
std::string be32(unsigned v) { return be16(v >> 16) + be16(v & 0xFFFF); }

TEST(YuzAlgilayici, ExifIleDondurulmusKopyadaAyniNoktalar) {
    ORNEKLER_GEREKIR();
    MODELLER_GEREKIR();
    const cv::Mat dik = oku(deneme::ornek("obama.jpg"));
    const auto beklenen = algilayici().algila(dik);
    ASSERT_TRUE(beklenen.has_value());

    // Stored turned a quarter to the left, with orientation 6 (turn right to show).
    cv::Mat yatik;
    cv::rotate(dik, yatik, cv::ROTATE_90_COUNTERCLOCKWISE);
    std::vector<uchar> kod;
    ASSERT_TRUE(cv::imencode(".jpg", yatik, kod, {cv::IMWRITE_JPEG_QUALITY, 97}));
    const std::string jpeg(kod.begin(), kod.end());
    // A big-endian TIFF block with one entry: the directory starts at byte 8, tag 0x0112 is the
    // orientation, type 3 a 16-bit number, count 1, value 6 padded to four bytes, and no further
    // directory. The length 4 is given because the literal holds a zero byte.
    const std::string tiff = std::string("MM\0\x2A", 4) + be32(8) + be16(1) + be16(0x0112) +
                             be16(3) + be32(1) + be16(6) + be16(0) + be32(0);
    const std::string exif = std::string("Exif\0\0", 6) + tiff;
    // The segment goes right after the two-byte start marker. Its length field counts itself but
    // not the FF E1: 6 + 26 + 2 = 34.
    const std::string dosya =
        jpeg.substr(0, 2) + "\xFF\xE1" + be16(unsigned(exif.size() + 2)) + exif + jpeg.substr(2);
    const fs::path yol = deneme::klasor() / "yatik.jpg";
    deneme::yaz(yol, dosya);

    const cv::Mat okunan = oku(yol);
    // For a photo that is not square, equal sizes show that the orientation was applied on
    // reading.
    ASSERT_EQ(okunan.size(), dik.size());
    const auto yuz = algilayici().algila(okunan);
    ASSERT_TRUE(yuz.has_value());
    EXPECT_EQ(yuz->yuz_sayisi, beklenen->yuz_sayisi);
    // The picture went through JPEG once more, so the points may shift a little; the allowance is
    // the one used for irises against the reference.
    const double pay =
        std::max(1.5, 0.06 * std::hypot(beklenen->gozler()[1].x - beklenen->gozler()[0].x,
                                        beklenen->gozler()[1].y - beklenen->gozler()[0].y));
    for (int i : {SAG_IRIS, SOL_IRIS, CENE, ALIN})
        yakin(yuz->noktalar[i], beklenen->noktalar[i], pay, std::to_string(i));
}

}  // namespace
}  // namespace vesikon
