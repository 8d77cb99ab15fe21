#include "arayuz/oturum.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "cekirdek/hatalar.h"
#include "testler/arayuz/oturum_deneme.h"

namespace vesikon {
namespace {

using deneme::dik_yuz;
using deneme::sablon;

// Compares each axis on its own with a 1e-9 pixel tolerance, since the expected points are
// products of decimal factors and need not match bit for bit.
void yakin(Nokta gercek, Nokta beklenen, const std::string& ne = "") {
    EXPECT_NEAR(gercek.x, beklenen.x, 1e-9) << ne;
    EXPECT_NEAR(gercek.y, beklenen.y, 1e-9) << ne;
}

// The cizgi argument counts only when elle is set; otherwise the session puts its own suggestion
// in its place. The number passed after the face follows yuz_var, so the two agree.
Oturum oturum(bool yuz_var, const Olcu& olcu = sablon("tepe"), bool elle = false,
              bool onayli = false, Nokta cizgi = {}) {
    return Oturum("girdi.jpg", 1200, 1600, yuz_var ? std::optional(dik_yuz()) : std::nullopt,
                  yuz_var ? 1 : 0, olcu, 300, cizgi, elle, onayli);
}

TEST(VekilYuz, FotografinBoyundanGelir) {
    struct Satir {
        int genislik, yukseklik;
        YuzNoktalari beklenen;
    };
    const Satir satirlar[] = {
        {4000, 3000, {{1760, 1350}, {2240, 1350}, {2000, 2040}, {2000, 990}}},
        {3000, 4000, {{1260, 1850}, {1740, 1850}, {1500, 2540}, {1500, 1490}}},
        {301, 201, {{134.42, 90.45}, {166.58, 90.45}, {150.5, 136.68}, {150.5, 66.33}}},
    };
    for (const auto& s : satirlar) {
        const auto y = _vekil_yuz(s.genislik, s.yukseklik);
        const std::string ne = std::to_string(s.genislik) + "x" + std::to_string(s.yukseklik);
        yakin(y.sag_goz, s.beklenen.sag_goz, ne);
        yakin(y.sol_goz, s.beklenen.sol_goz, ne);
        yakin(y.cene, s.beklenen.cene, ne);
        yakin(y.alin, s.beklenen.alin, ne);
    }
}

TEST(Oturum, YuzsuzIlkKilavuzNoktasiVeVarsayilanlar) {
    for (const auto& [tanim, beklenen] : {std::pair{"tepe", Nokta{2000, 617.25}},
                                          std::pair{"sac_bitimi_cene", Nokta{2000, 859.8}}}) {
        const Oturum o("girdi.jpg", 4000, 3000, std::nullopt, 0, sablon(tanim));
        yakin(o.cizgi, beklenen, tanim);
        EXPECT_FALSE(o.yuz_var());
        EXPECT_EQ(o.dpi, 300);
        EXPECT_FALSE(o.cizgi_elle);
        EXPECT_FALSE(o.cizgi_onayli);
        EXPECT_EQ(o.ayar, Ayar());
        EXPECT_EQ(o.yol, "girdi.jpg");
    }
}

// Every row of the guide line's table: what an event does to the line and
// its two flags, with and without a detected face.
TEST(Oturum, KilavuzCizgisiVeBayraklari) {
    // The upright face has its chin at y 900 and its forehead at 560, hence the 340. The
    // suggestions are y 439.3 for the crown and 517.84 for the hairline.
    const Nokta TEPE{600, 900 - 340 * 1.355};
    const Nokta SAC{600, 900 - 340 * 1.124};
    const Nokta ELLE{600, 450};
    struct Satir {
        const char* ad;
        bool yuz;
        bool elle;
        bool onayli;
        std::function<void(Oturum&)> islem;
        std::optional<Nokta> cizgi;  // none: where it started
        bool elle_sonra;
        bool onayli_sonra;
    };
    const Satir satirlar[] = {
        {"kurulus, oneri", true, false, true, [](Oturum&) {}, TEPE, false, true},
        {"kurulus, elle verilen", true, true, false, [](Oturum&) {}, ELLE, true, false},
        {"ayni tanim onayi korur", true, false, true,
         [](Oturum& o) {
             // Only the head range differs from the template in force; the definition of the head
             // height is the same, so the approved point still means the same thing.
             o.sablon_sec(sablon("tepe", std::pair{25.0, 35.0}));
         },
         TEPE, false, true},
        {"sac haric tepe: ayni nokta, onay duser", true, false, true,
         [](Oturum& o) { o.sablon_sec(sablon("tepe_sac_haric")); }, TEPE, false, false},
        {"sac bitimi: oneriye gider, onay duser", true, false, true,
         [](Oturum& o) { o.sablon_sec(sablon("sac_bitimi_cene")); }, SAC, false, false},
        {"tanimsiz sablon onayi dusurur", true, false, true,
         [](Oturum& o) { o.sablon_sec(sablon(std::nullopt, std::nullopt)); }, TEPE, false, false},
        {"elle cizgi sablonla kimildamaz", true, true, true,
         [](Oturum& o) { o.sablon_sec(sablon("sac_bitimi_cene")); }, ELLE, true, false},
        {"tasima eksene izdusurulur ve onaylanir", true, false, false,
         [](Oturum& o) {
             // The axis of this face is the vertical x = 600, so the 50 pixels sideways are
             // dropped and only the height is taken.
             o.cizgi_tasi({650, 500});
         },
         Nokta{600, 500}, true, true},
        {"yuzsuz tasima onaylanmaz", false, false, false,
         [](Oturum& o) {
             o.cizgi_tasi({650, 700});
         },
         Nokta{600, 700}, true, false},
        {"cene hizasinda tasima yok sayilir", true, false, false,
         [](Oturum& o) {
             // A line at the chin's own height would leave a head of zero height. The move is
             // dropped whole, so the flags stay as they were too.
             o.cizgi_tasi({700, 900});
         },
         std::nullopt, false, false},
        {"cene altinda tasima yok sayilir", true, true, false,
         [](Oturum& o) {
             o.cizgi_tasi({600, 950});
         },
         std::nullopt, true, false},
        {"cenenin bir piksel ustu kabul", true, false, false,
         [](Oturum& o) {
             o.cizgi_tasi({600, 899});
         },
         Nokta{600, 899}, true, true},
        {"ceneye varan adim yok sayilir", true, false, false,
         [](Oturum& o) { o.cizgi_kaydir(-1000); }, std::nullopt, false, false},
        {"yuzsuz adim yok", false, false, false, [](Oturum& o) { o.cizgi_kaydir(1); }, std::nullopt,
         false, false},
        {"onay yuzle", true, false, false, [](Oturum& o) { o.cizgi_onayla(); }, std::nullopt, false,
         true},
        {"yuzsuz onay dusurur", false, true, true, [](Oturum& o) { o.cizgi_onayla(); },
         std::nullopt, true, false},
        {"duzeltmeler cizgiye dokunmaz", true, true, true,
         [](Oturum& o) {
             // These four change the crop adjustments alone; the line and both flags must come
             // through untouched.
             o.kaydir(3, -2);
             o.yakinlastir(1.3);
             o.dondur(5);
             o.otomatige_don();
         },
         std::nullopt, true, true},
    };
    for (const auto& s : satirlar) {
        SCOPED_TRACE(s.ad);
        // ELLE is passed in every row, also where elle is false and the suggestion replaces it.
        // The starting point is therefore read back from the session instead of taken from the
        // table.
        Oturum o = oturum(s.yuz, sablon("tepe"), s.elle, s.onayli, ELLE);
        const Nokta once = o.cizgi;
        s.islem(o);
        yakin(o.cizgi, s.cizgi.value_or(once));
        EXPECT_EQ(o.cizgi_elle, s.elle_sonra);
        EXPECT_EQ(o.cizgi_onayli, s.onayli_sonra);
    }
}

TEST(Oturum, CizgiKaydirCerceveOlcegiyleEksenBoyunca) {
    // A tilted face: the step follows the face's own axis.
    const YuzNoktalari egik{{540, 710}, {660, 690}, {603.3, 900}, {596.7, 560}};
    Oturum o("girdi.jpg", 1200, 1600, egik, 1, sablon("tepe"));
    const Nokta once = o.cizgi;
    // Read before the step, because the crop is worked out from the line that the step is about to
    // move.
    const double olcek = o.cerceve().olcek;
    const Nokta u = yuz_ekseni(egik);
    o.cizgi_kaydir(0.5);
    yakin(o.cizgi, {once.x + 0.5 * olcek * u.x, once.y + 0.5 * olcek * u.y});
    // A step has the same effect on the flags as a drag: with a detected face it marks the line as
    // placed by hand and approves it.
    EXPECT_TRUE(o.cizgi_elle);
    EXPECT_TRUE(o.cizgi_onayli);
}

TEST(Oturum, YakinlikVeDonmeSinirlarindaKirpilir) {
    Oturum o = oturum(true);
    // 1.05 to the 19th power is about 2.53, so the bound is reached well within 40 steps. The
    // clamp stores the bound itself, which allows the exact comparison.
    for (int i = 0; i < 40; ++i) o.yakinlastir(1.05);
    EXPECT_EQ(o.ayar.yakinlik, 2.5);
    // One step back leaves the bound at once: the steps pressed beyond it are not remembered.
    o.yakinlastir(1 / 1.05);
    EXPECT_DOUBLE_EQ(o.ayar.yakinlik, 2.5 / 1.05);
    for (int i = 0; i < 60; ++i) o.yakinlastir(1 / 1.05);
    EXPECT_EQ(o.ayar.yakinlik, 0.4);

    o.ayar.donme_derece = 29.8;
    o.dondur(0.5);
    EXPECT_EQ(o.ayar.donme_derece, 30.0);
    o.ayar.donme_derece = -30.0;
    o.dondur(-0.5);
    EXPECT_EQ(o.ayar.donme_derece, -30.0);

    o.kaydir(1000, -1000);  // shifts have no bound
    o.kaydir(0.5, 0.25);
    EXPECT_EQ(o.ayar.kaydir_x_mm, 1000.5);
    EXPECT_EQ(o.ayar.kaydir_y_mm, -999.75);
}

TEST(Oturum, OtomatigeDonOtomatikCerceveyiGeriGetirir) {
    Oturum o = oturum(true);
    o.cizgi_tasi({600, 480});
    // Taken after the line is moved, because the automatic crop means default adjustments around
    // the present line, not around the first suggestion.
    const Kirpma otomatik = o.cerceve();
    o.kaydir(2, 3);
    o.yakinlastir(1.2);
    o.dondur(-4);
    EXPECT_NE(o.cerceve(), otomatik);
    o.otomatige_don();
    EXPECT_EQ(o.ayar, Ayar());
    EXPECT_EQ(o.cerceve(), otomatik);
    // Going back to automatic resets the adjustments only; a line placed by hand is kept.
    yakin(o.cizgi, {600, 480});
}

TEST(Oturum, BulgularYuzunVarliginaGore) {
    const Oturum yuzsuz = oturum(false);
    const auto b = yuzsuz.bulgular();
    ASSERT_FALSE(b.empty());
    EXPECT_EQ(b.front().anahtar, "denetim.yuz.bulunamadi");
    for (const auto& bulgu : b) EXPECT_NE(bulgu.kod, "bas");
    EXPECT_NO_THROW(yuzsuz.cerceve());

    Oturum o = oturum(true);
    // Gives the key of the first "bas" finding, or an empty string when there is none.
    auto bas = [](const std::vector<Bulgu>& bulgular) {
        for (const auto& b : bulgular)
            if (b.kod == "bas") return b.anahtar;
        return std::string();
    };
    EXPECT_EQ(bas(o.bulgular()), "denetim.bas.onay_bekliyor");
    o.cizgi_onayla();
    EXPECT_NE(bas(o.bulgular()), "denetim.bas.onay_bekliyor");

    // The background finding appears only with a measure; only the
    // resolution finding hangs on dpi.
    auto kodlar = [](const std::vector<Bulgu>& bulgular) {
        std::vector<std::string> k;
        for (const auto& b : bulgular) k.push_back(b.kod);
        return k;
    };
    const auto fonlu = kodlar(o.bulgular(3.0));
    EXPECT_NE(std::ranges::find(fonlu, "fon"), fonlu.end());
    Oturum kopya = o;
    kopya.dpi = 600;
    // Keyed by code so that one finding can be taken out and the rest compared as a whole; at()
    // throws if the resolution finding is absent.
    auto kodla = [](const std::vector<Bulgu>& bulgular) {
        std::map<std::string, Bulgu> m;
        for (const auto& b : bulgular) m.emplace(b.kod, b);
        return m;
    };
    auto a = kodla(o.bulgular()), c = kodla(kopya.bulgular());
    EXPECT_NE(a.at("cozunurluk"), c.at("cozunurluk"));
    a.erase("cozunurluk");
    c.erase("cozunurluk");
    EXPECT_EQ(a, c);
    EXPECT_EQ(o.cerceve(), kopya.cerceve());
}

TEST(Oturum, HatalarCagiranaGecerVeHicbirSeyDegismez) {
    const YuzNoktalari ayni{{600, 700}, {600, 700}, {600, 900}, {600, 560}};
    // Returns the text of a GecersizDeger, or "hata yok" when nothing is thrown. An exception of
    // another type passes through and fails the test.
    auto mesaj = [](auto&& islem) {
        try {
            islem();
        } catch (const GecersizDeger& h) {
            return std::string(h.what());
        }
        return std::string("hata yok");
    };
    // With both eyes at one point the face has no axis, and the constructor needs one to suggest a
    // line.
    EXPECT_EQ(mesaj([&] { Oturum("a.jpg", 1200, 1600, ayni, 1, sablon("tepe")); }),
              "gozler ayni noktada");

    // A line placed by the caller needs no suggestion, so it can be built.
    Oturum o("a.jpg", 1200, 1600, ayni, 1, sablon("tepe"), 300, {600, 500}, true, false);
    EXPECT_EQ(mesaj([&] { o.cizgi_tasi({600, 400}); }), "gozler ayni noktada");
    EXPECT_EQ(mesaj([&] { o.cizgi_kaydir(1); }), "gozler ayni noktada");
    // The failed calls must throw before they write: neither the point nor the approval has
    // changed.
    yakin(o.cizgi, {600, 500});
    EXPECT_FALSE(o.cizgi_onayli);

    Oturum r = oturum(true);
    r.cizgi = {600, 950};  // written by a caller below the chin
    EXPECT_EQ(mesaj([&] { r.cerceve(); }), "kilavuz cizgisi cenenin ustunde olmali");
    // A valid line is put back first, so that the next error can come only from the zoom. Zero is
    // written directly because yakinlastir stops at 0.4.
    r.cizgi = {600, 500};
    r.ayar.yakinlik = 0.0;
    EXPECT_EQ(mesaj([&] { r.bulgular(); }), "yakinlik pozitif olmali");
}

}  // namespace
}  // namespace vesikon
