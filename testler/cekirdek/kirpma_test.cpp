/*
 * Checks the geometry that turns four face points and a guide line into a crop frame. The face
 * axis comes first, and distances and projections are taken along it. From these yerlestir sets
 * the scale, centre and direction of a Kirpma, which maps between photo pixels and frame
 * millimetres. The placement tests read the frame back through that mapping, and bad input is
 * compared by its exact message.
 */
#include "cekirdek/kirpma.h"

#include <gtest/gtest.h>

#include <cmath>

#include "cekirdek/hatalar.h"

namespace vesikon {
namespace {

const YuzNoktalari YUZ{{450, 400}, {550, 400}, {500, 600}, {500, 300}};

void yakin(Nokta gercek, Nokta beklenen, double tolerans = 1e-3) {
    EXPECT_NEAR(gercek.x, beklenen.x, tolerans);
    EXPECT_NEAR(gercek.y, beklenen.y, tolerans);
}

Olcu olcu_35x45(std::optional<std::pair<double, double>> bas,
                std::optional<std::string> tanim = std::nullopt) {
    return Olcu{.kod = "x", .tur = "belge", .genislik_mm = 35, .yukseklik_mm = 45,
                .bas_mm = bas, .bas_tanimi = tanim};
}

TEST(YuzEkseni, DikYuzdeYukariBakar) {
    yakin(yuz_ekseni(YUZ), {0, -1}, 1e-12);
    EXPECT_DOUBLE_EQ(eksendeki_uzaklik(YUZ, YUZ.alin), 300);
    EXPECT_DOUBLE_EQ(eksendeki_uzaklik(YUZ, {500, 400}), 200);
    yakin(eksene_izdusur(YUZ, {530, 250}), {500, 250}, 1e-12);
    yakin(kirpma_ic::eksen_noktasi(YUZ, 406.5), {500, 193.5}, 1e-12);
}

TEST(YuzEkseni, GozlerinYeriEkseniDegistirmezEgimiDegistirir) {
    // Swapping the eyes reverses the eye line, but the axis is turned to point away from the chin
    // and stays the same. The tilt keeps the eye order and becomes 180 degrees, of either sign.
    const YuzNoktalari ters{YUZ.sol_goz, YUZ.sag_goz, YUZ.cene, YUZ.alin};
    yakin(yuz_ekseni(ters), {0, -1}, 1e-12);
    const Kirpma dik{{500, 400}, 10, {0, -1}, 35, 45};
    EXPECT_NEAR(std::abs(goz_egimi_derece(ters, dik)), 180, 1e-9);
    EXPECT_NEAR(goz_egimi_derece(YUZ, dik), 0, 1e-9);

    YuzNoktalari egik = YUZ;
    egik.sol_goz = {550, 420};
    // The eye line (100, 20) is 101.98 long; its perpendicular (20, -100) divided by that is the
    // axis. The tilt is atan(20 / 100).
    yakin(yuz_ekseni(egik), {0.196116, -0.980581}, 1e-6);
    EXPECT_NEAR(goz_egimi_derece(egik, dik), 11.31, 1e-2);
}

TEST(YuzEkseni, CeneGozHizasindaysaAdim3YonuKalir) {
    // The chin lies on the eye line and cannot choose a side, so the perpendicular is left
    // unflipped: (-100, 0) from sag_goz to sol_goz gives (0, 1), although the forehead is above.
    const YuzNoktalari yuz{{550, 400}, {450, 400}, {500, 400}, {500, 300}};
    yakin(yuz_ekseni(yuz), {0, 1}, 1e-12);
}

TEST(YuzEkseni, AyniNoktadakiGozlerReddedilir) {
    YuzNoktalari yuz = YUZ;
    yuz.sol_goz = yuz.sag_goz;
    const Kirpma k{{500, 400}, 10, {0, -1}, 35, 45};
    // The unary plus turns the lambdas into plain function pointers, because the braced list needs
    // one element type.
    for (auto islem : {+[](const YuzNoktalari& y, const Kirpma&) { yuz_ekseni(y); },
                       +[](const YuzNoktalari& y, const Kirpma&) { eksendeki_uzaklik(y, y.alin); },
                       +[](const YuzNoktalari& y, const Kirpma& k) {
                           bas_yuksekligi_mm(y, y.alin, k);
                       },
                       +[](const YuzNoktalari& y, const Kirpma&) {
                           yerlestir(y, Olcu{.kod = "a", .tur = "genel", .genislik_mm = 35,
                                             .yukseklik_mm = 45},
                                     y.alin);
                       }}) {
        try {
            islem(yuz, k);
            ADD_FAILURE() << "hata beklenirdi";
        } catch (const GecersizDeger& h) {
            EXPECT_STREQ(h.what(), "gozler ayni noktada");
        }
    }
}

TEST(Kirpma, DikCerceveninKoseleriVeEslemesi) {
    const Kirpma k{{100, 100}, 2, {0, -1}, 10, 20};
    // Corners run top left, top right, bottom right, bottom left as seen in the frame. 10 x 20 mm
    // at 2 px per mm reaches 10 px sideways and 20 px up and down from the centre.
    const auto kose = k.koseler();
    yakin(kose[0], {90, 80}, 1e-12);
    yakin(kose[1], {110, 80}, 1e-12);
    yakin(kose[2], {110, 120}, 1e-12);
    yakin(kose[3], {90, 120}, 1e-12);
    yakin(k.cerceveye({100, 100}), {5, 10}, 1e-12);
    EXPECT_DOUBLE_EQ(k.genislik_px(), 20);
    EXPECT_DOUBLE_EQ(k.yukseklik_px(), 40);

    const Kirpma yan{{100, 100}, 2, {1, 0}, 10, 20};
    yakin(yan.saga(), {0, 1}, 0);
    const auto y = yan.koseler();
    // The frame's up points to the photo's right, so its top left corner is 20 px right of the
    // centre and 10 px above it.
    yakin(y[0], {120, 90}, 1e-12);
    yakin(y[1], {120, 110}, 1e-12);
    yakin(y[2], {80, 110}, 1e-12);
    yakin(y[3], {80, 90}, 1e-12);

    for (Nokta p : {Nokta{0, 0}, Nokta{-3.5, 17.25}, Nokta{1234.5, -8}}) {
        const Nokta m = yan.cerceveye(p);
        yakin(yan.goruntuye(m.x, m.y), p, 1e-9);
    }
}

TEST(Kirpma, GoruntuIcindeYarimPikselPayTanir) {
    // The frame covers -0.5 to 19.5 by -0.5 to 39.5. A photo 19 wide is overrun by half a pixel on
    // either side, which is accepted; at 18 the right side is over by 1.5.
    const Kirpma k{{9.5, 19.5}, 1, {0, -1}, 20, 40};
    EXPECT_TRUE(k.goruntu_icinde(19, 39));
    EXPECT_FALSE(k.goruntu_icinde(18, 39));
    EXPECT_FALSE(k.goruntu_icinde(19, 38));
    EXPECT_NEAR(Kirpma({0, 0}, 11.81, {0, -1}, 35, 45).genislik_px(), 413.35, 1e-9);
}

TEST(Yerlestir, BaslangicCizgisiVeBasHedefi) {
    for (auto tanim : {std::optional<std::string>{"tepe"}, std::optional<std::string>{"tepe_sac_haric"},
                       std::optional<std::string>{}, std::optional<std::string>{""}})
        yakin(baslangic_cizgisi(YUZ, tanim), {500, 193.5}, 1e-9);
    yakin(baslangic_cizgisi(YUZ, "sac_bitimi_cene"), {500, 262.8}, 1e-9);

    struct Satir {
        double g, y;
        std::optional<std::pair<double, double>> bas;
        double hedef;
    };
    // A range gives its middle. Without one the target is three quarters of the height, but no
    // more than the width: 45 mm gives 33.75, while 60 mm would give 45 and is held at 20.
    const Satir satirlar[] = {{35, 45, std::pair{32.0, 36.0}, 34},
                              {35, 45, std::nullopt, 33.75},
                              {50, 50, std::nullopt, 37.5},
                              {20, 60, std::nullopt, 20}};
    for (const auto& s : satirlar)
        EXPECT_DOUBLE_EQ(bas_hedef_mm(Olcu{.kod = "a", .tur = "genel", .genislik_mm = s.g,
                                           .yukseklik_mm = s.y, .bas_mm = s.bas}),
                         s.hedef);
}

// Where the guide line and the chin land inside the frame, in frame mm.
struct Konum {
    double cizgi_y, cene_y, bas, sapma, egim;
};
Konum konum(const Olcu& olcu, Nokta cizgi, const Ayar& ayar) {
    const Kirpma k = yerlestir(YUZ, olcu, cizgi, ayar);
    return {k.cerceveye(cizgi).y, k.cerceveye(YUZ.cene).y, bas_yuksekligi_mm(YUZ, cizgi, k),
            yuz_sapmasi_mm(YUZ, k), goz_egimi_derece(YUZ, k)};
}

TEST(Yerlestir, OrnekCerceve) {
    const Olcu olcu = olcu_35x45(std::pair{32.0, 36.0}, "tepe");
    const Nokta cizgi{500, 193.5};
    const Kirpma k = yerlestir(YUZ, olcu, cizgi);
    // The scale is 406.5 px / 34 mm. Of the 45 - 34 = 11 mm left over, 40 % or 4.4 mm go above the
    // line, so the top edge is 52.606 px above 193.5, at 140.894.
    EXPECT_NEAR(k.olcek, 11.955882, 1e-6);
    EXPECT_NEAR(k.yukseklik_px(), 538.0147, 1e-4);
    yakin(k.merkez, {500, 409.9015}, 1e-4);
    yakin(k.yukari, {0, -1}, 1e-12);
    const auto kose = k.koseler();
    yakin(kose[0], {290.772, 140.894});
    yakin(kose[1], {709.228, 140.894});
    yakin(kose[2], {709.228, 678.909});
    yakin(kose[3], {290.772, 678.909});
}

TEST(Yerlestir, DuzeltmelerBasYuksekliginiDegistirmez) {
    const Olcu olcu = olcu_35x45(std::pair{32.0, 36.0}, "tepe");
    const Olcu sac = olcu_35x45(std::pair{27.0, 31.0}, "sac_bitimi_cene");
    const Olcu genel{.kod = "g", .tur = "genel", .genislik_mm = 35, .yukseklik_mm = 45};
    const Nokta tepe{500, 193.5};
    struct Satir {
        const char* ne;
        const Olcu& olcu;
        Nokta cizgi;
        Ayar ayar;
        Konum beklenen;
    };
    // At zoom 1.5 the head is 51 mm, taller than the frame; the gap above stops at 0 and the chin
    // falls outside. For "sac bitimi" the gap is taken above the crown: 406.5 px is 34.96 mm, 40 %
    // of the remaining 10.04 is 4.016, and the line follows 5.96 mm lower, at 9.976.
    const Satir satirlar[] = {
        {"duzeltmesiz", olcu, tepe, {}, {4.4, 38.4, 34, 0, 0}},
        {"kaydirma", olcu, tepe, {2, 3, 1, 0}, {1.4, 35.4, 34, -2, 0}},
        {"yakinlik 1.25", olcu, tepe, {0, 0, 1.25, 0}, {1.0, 43.5, 42.5, 0, 0}},
        {"bas cerceveden buyuk", olcu, tepe, {0, 0, 1.5, 0}, {0.0, 51, 51, 0, 0}},
        {"sac bitimi", sac, {500, 262.8}, {}, {9.976, 38.976, 29, 0, 0}},
        {"genel", genel, tepe, {}, {4.5, 38.25, 33.75, 0, 0}},
    };
    for (const auto& s : satirlar) {
        SCOPED_TRACE(s.ne);
        const Konum k = konum(s.olcu, s.cizgi, s.ayar);
        EXPECT_NEAR(k.cizgi_y, s.beklenen.cizgi_y, 1e-3);
        EXPECT_NEAR(k.cene_y, s.beklenen.cene_y, 1e-3);
        EXPECT_NEAR(k.bas, s.beklenen.bas, 1e-9);
        EXPECT_NEAR(k.sapma, s.beklenen.sapma, 1e-9);
        EXPECT_NEAR(k.egim, s.beklenen.egim, 1e-9);
    }
    const Kirpma donuk = yerlestir(YUZ, olcu, tepe, {0, 0, 1, 10});
    // The turn leaves the centre in place and makes up (sin 10, -cos 10). The head stays 34 mm
    // because it is measured along the face axis, not the frame's, and level eyes now read -10.
    yakin(donuk.merkez, {500, 409.9015}, 1e-4);
    yakin(donuk.yukari, {0.173648, -0.984808}, 1e-6);
    EXPECT_NEAR(bas_yuksekligi_mm(YUZ, tepe, donuk), 34, 1e-9);
    EXPECT_NEAR(goz_egimi_derece(YUZ, donuk), -10, 1e-9);
    EXPECT_NEAR(yerlestir(YUZ, sac, {500, 262.8}).olcek, 11.627586, 1e-6);
}

TEST(Yerlestir, HatalarSirasiyla) {
    const Olcu olcu = olcu_35x45(std::pair{32.0, 36.0}, "tepe");
    struct Satir {
        Nokta cizgi;
        double yakinlik;
        const char* mesaj;
    };
    // A line at the chin is refused too: its distance sets the scale, which would be 0. When line
    // and zoom are both wrong, the line's message comes first.
    const Satir satirlar[] = {
        {{500, 600}, 1, "kilavuz cizgisi cenenin ustunde olmali"},
        {{500, 700}, 1, "kilavuz cizgisi cenenin ustunde olmali"},
        {{500, 193.5}, 0, "yakinlik pozitif olmali"},
        {{500, 193.5}, -1, "yakinlik pozitif olmali"},
        {{500, 600}, 0, "kilavuz cizgisi cenenin ustunde olmali"},
    };
    for (const auto& s : satirlar) {
        try {
            yerlestir(YUZ, olcu, s.cizgi, Ayar{.yakinlik = s.yakinlik});
            ADD_FAILURE() << s.mesaj;
        } catch (const GecersizDeger& h) {
            EXPECT_STREQ(h.what(), s.mesaj);
        }
    }
}

TEST(Olcu, TuretilmisDegerlerVeEsitlik) {
    const Olcu a{.kod = "ozel_3", .tur = "ozel", .genislik_mm = 35, .yukseklik_mm = 45,
                 .bas_mm = std::pair{31.0, 36.0}};
    EXPECT_EQ(a.ad_anahtari(), "sablon.ozel_3.ad");
    EXPECT_DOUBLE_EQ(*a.bas_hedef_mm(), 33.5);
    Olcu b = a;
    EXPECT_EQ(a, b);
    b.ad = "Benim";
    EXPECT_NE(a, b);
    // Without a range this member gives no target, whereas the free bas_hedef_mm falls back to the
    // frame's size.
    b.bas_mm.reset();
    EXPECT_FALSE(b.bas_hedef_mm());
}

}  // namespace
}  // namespace vesikon
