/*
 * Checks the findings denetle gives for a face, a guide line and a frame: their keys, states,
 * fields and order. The face and the line are shared, while the frame comes from yerlestir or is
 * written by hand so that a limit falls on a known number. Helpers turn a list into short text to
 * compare its order, or pick one finding by its code. Out of range leads, then come warnings, then
 * information and a head in range, then what is fine.
 */
#include "cekirdek/denetim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace vesikon {
namespace {

const YuzNoktalari YUZ{{450, 400}, {550, 400}, {500, 600}, {500, 300}};
const Nokta CIZGI{500, 193.5};  // the crown suggestion, 406.5 px above the chin
const std::pair<int, int> FOTO{1000, 1000};

// Passing std::nullopt leaves bas_hukum and bas_tanimi unset as well: the comma expression puts
// both assignments under the one if.
Olcu sablon(std::optional<std::pair<double, double>> bas = std::pair{32.0, 36.0}) {
    Olcu o{.kod = "x", .tur = "belge", .genislik_mm = 35, .yukseklik_mm = 45, .bas_mm = bas};
    if (bas) o.bas_hukum = "kural", o.bas_tanimi = "tepe";
    return o;
}

// Each finding as "key/state", in list order.
std::vector<std::string> ozet(const std::vector<Bulgu>& bulgular) {
    std::vector<std::string> s;
    for (const Bulgu& b : bulgular) s.push_back(b.anahtar + "/" + b.durum);
    return s;
}

// Returns a reference into the given list, so a finding from a temporary list must be used in the
// same expression or copied. A missing code throws, which EsiklerDahil uses to prove that a
// finding is absent.
const Bulgu& bul(const std::vector<Bulgu>& bulgular, std::string_view kod) {
    for (const Bulgu& b : bulgular)
        if (b.kod == kod) return b;
    throw std::runtime_error("no finding " + std::string(kod));
}

std::vector<std::string> anahtarlar(const Json& alanlar) {
    std::vector<std::string> s;
    for (const auto& [k, _] : alanlar.items()) s.push_back(k);
    return s;
}

// A placed 35 x 45 mm frame: 418.46 px wide, enough for 300 dpi (413 px) but
// not for 600 dpi (827 px).
TEST(Denetle, YerlesmisCerceveIkiCozunurlukteYuzluVeYuzsuz) {
    const Olcu o = sablon();
    // The range 32 to 36 mm aims at 34 mm, so the scale is 406.5 px / 34 mm = 11.956 px per mm,
    // and 35 mm of width makes 418.46 px.
    const Kirpma cerceve = yerlestir(YUZ, o, CIZGI);
    struct Satir {
        const char* ne;
        bool yuz;
        int dpi;
        int yuz_sayisi;
        bool onayli;
        std::vector<std::string> beklenen;
    };
    const Satir satirlar[] = {
        {"face, 300 dpi",
         true,
         300,
         1,
         true,
         {"denetim.bas.aralikta/aralikta", "denetim.ortalama.uygun/uygun",
          "denetim.egim.uygun/uygun", "denetim.cozunurluk.uygun/uygun",
          "denetim.kadraj.uygun/uygun", "denetim.fon.uygun/uygun"}},
        {"face, 600 dpi",
         true,
         600,
         1,
         true,
         {"denetim.cozunurluk.uyari/uyari", "denetim.bas.aralikta/aralikta",
          "denetim.ortalama.uygun/uygun", "denetim.egim.uygun/uygun", "denetim.kadraj.uygun/uygun",
          "denetim.fon.uygun/uygun"}},
        {"no face, 300 dpi",
         false,
         300,
         1,
         true,
         {"denetim.yuz.bulunamadi/uyari", "denetim.cozunurluk.uygun/uygun",
          "denetim.kadraj.uygun/uygun", "denetim.fon.uygun/uygun"}},
        {"no face, 600 dpi",
         false,
         600,
         0,
         false,
         {"denetim.yuz.bulunamadi/uyari", "denetim.cozunurluk.uyari/uyari",
          "denetim.kadraj.uygun/uygun", "denetim.fon.uygun/uygun"}},
        {"two faces, line not confirmed",
         true,
         300,
         2,
         false,
         {"denetim.yuz.birden_cok/uyari", "denetim.bas.onay_bekliyor/bilgi",
          "denetim.ortalama.uygun/uygun", "denetim.egim.uygun/uygun",
          "denetim.cozunurluk.uygun/uygun", "denetim.kadraj.uygun/uygun",
          "denetim.fon.uygun/uygun"}},
    };
    for (const Satir& s : satirlar) {
        // Without a face the head, centring and tilt findings drop out. The "not found" warning
        // comes with a yuz_sayisi of 1 as well as 0, so the missing points decide, not the count.
        const auto yuz = s.yuz ? std::optional(YUZ) : std::nullopt;
        const auto bulgular =
            denetle(o, yuz, CIZGI, s.onayli, cerceve, FOTO, s.dpi, 5.0, s.yuz_sayisi);
        EXPECT_EQ(ozet(bulgular), s.beklenen) << s.ne;

        const Json& c = bul(bulgular, "cozunurluk").alanlar;
        EXPECT_EQ(anahtarlar(c), (std::vector<std::string>{"gereken", "mevcut", "dpi"}));
        EXPECT_TRUE(c["gereken"].is_number_integer() && c["mevcut"].is_number_integer() &&
                    c["dpi"].is_number_integer());
        EXPECT_EQ(c["gereken"], s.dpi == 300 ? 413 : 827);
        EXPECT_EQ(c["mevcut"], 418);
        EXPECT_EQ(c["dpi"], s.dpi);
        // A JSON null would also count as empty, so the type is checked too: a finding without
        // values still carries an object.
        EXPECT_TRUE(bul(bulgular, "kadraj").alanlar.is_object());
        EXPECT_TRUE(bul(bulgular, "kadraj").alanlar.empty());
        if (!s.yuz) continue;

        const Json& b = bul(bulgular, "bas").alanlar;
        EXPECT_EQ(anahtarlar(b), (std::vector<std::string>{"olculen", "alt", "ust"}));
        EXPECT_TRUE(b["olculen"].is_number_float() && b["alt"].is_number_float());
        EXPECT_NEAR(b["olculen"].get<double>(), 34.0, 1e-9);
        EXPECT_EQ(b["ust"].get<double>(), 36.0);
        EXPECT_TRUE(bul(bulgular, "ortalama").alanlar["sapma"].is_number_float());
        EXPECT_TRUE(bul(bulgular, "egim").alanlar["egim"].is_number_float());
        if (s.yuz_sayisi == 2) {
            const Json& y = bul(bulgular, "yuz").alanlar;
            EXPECT_TRUE(y["sayi"].is_number_integer());
            EXPECT_EQ(y["sayi"], 2);
        }
    }
}

TEST(Denetle, KullanimNotuSondaEgimBasta) {
    Olcu o = sablon();
    o.kullanim_notu = {"Beyaz fon.", "Son altı ay."};
    o.kullanim_durumu = "uyari";
    const Kirpma cerceve = yerlestir(YUZ, o, CIZGI, Ayar{.donme_derece = 3});
    const auto bulgular = denetle(o, YUZ, CIZGI, true, cerceve, FOTO, 300, 15.0);
    // The usage finding stays last although its state is a warning, so its place does not follow
    // from its state.
    EXPECT_EQ(ozet(bulgular),
              (std::vector<std::string>{"denetim.egim.uyari/uyari", "denetim.bas.aralikta/aralikta",
                                        "denetim.fon.bilgi/bilgi", "denetim.ortalama.uygun/uygun",
                                        "denetim.cozunurluk.uygun/uygun",
                                        "denetim.kadraj.uygun/uygun", "denetim.kullanim/uyari"}));
    EXPECT_NEAR(bul(bulgular, "egim").alanlar["egim"].get<double>(), 3.0, 1e-9);
    EXPECT_EQ(bul(bulgular, "kullanim").alanlar,
              (Json{{"alinti", "Beyaz fon. | Son altı ay."}, {"olcu", "x"}}));
}

TEST(Denetle, BasBulgusu) {
    // olcek 1: the head height is the guide line's 406.5 px.
    const Kirpma cerceve{{500, 400}, 1.0, {0, -1}, 35, 45};
    struct Satir {
        const char* ne;
        const char* tur;
        std::optional<std::pair<double, double>> bas;
        const char* hukum;
        bool onayli;
        const char* beklenen;
    };
    // At 1 px per mm the head measures 406.5 mm. A range ending exactly there still contains it,
    // while an upper end of 406.4 does not.
    const Satir satirlar[] = {
        {"user size without range", "ozel", std::nullopt, "", true, "denetim.bas.aralik_yok/bilgi"},
        {"general size", "genel", std::nullopt, "", true, "denetim.bas.kural_yok/bilgi"},
        {"document without range", "belge", std::nullopt, "", true, "denetim.bas.kural_yok/bilgi"},
        {"out of range, not confirmed", "belge", std::pair{10.0, 20.0}, "kural", false,
         "denetim.bas.onay_bekliyor/bilgi"},
        {"range given as information", "belge", std::pair{10.0, 20.0}, "bilgi", true,
         "denetim.bas.bilgi/bilgi"},
        {"equal to the lower end", "ozel", std::pair{406.5, 500.0}, "kural", true,
         "denetim.bas.aralikta/aralikta"},
        {"equal to the upper end", "belge", std::pair{300.0, 406.5}, "kural", true,
         "denetim.bas.aralikta/aralikta"},
        {"just above", "belge", std::pair{300.0, 406.4}, "kural", true,
         "denetim.bas.aralik_disi/aralik_disi"},
    };
    for (const Satir& s : satirlar) {
        Olcu o = sablon(s.bas);
        o.tur = s.tur;
        // Replaces the "kural" that sablon sets along with a range, so that the same 10 to 20 mm
        // can be tried as a rule and as information.
        o.bas_hukum = s.hukum;
        const auto bulgular = denetle(o, YUZ, CIZGI, s.onayli, cerceve, FOTO, 300);
        const Bulgu& b = bul(bulgular, "bas");
        EXPECT_EQ(b.anahtar + "/" + b.durum, s.beklenen) << s.ne;
        // The three fields depend on having a range, not on the verdict: an unconfirmed line still
        // reports them.
        EXPECT_EQ(b.alanlar.size(), s.bas ? 3u : 0u) << s.ne;
        EXPECT_TRUE(b.alanlar.is_object()) << s.ne;
        if (s.bas) {
            EXPECT_EQ(b.alanlar["olculen"].get<double>(), 406.5) << s.ne;
        }
        // Out of range comes first, every other head finding among the information.
        const bool disi = b.durum == ARALIK_DISI;
        // Comparing addresses works because bul returns a reference into bulgular. The frame is
        // just 35 px wide and also brings a resolution warning, so out of range must stand before
        // that warning and other head findings behind it.
        EXPECT_EQ(&bulgular.front() == &b, disi) << s.ne;
    }
}

TEST(Denetle, EsiklerDahil) {
    // At 10 px per mm the guide line stands 40.65 mm above the chin.
    const Olcu o = sablon(std::pair{40.0, 41.0});
    const auto ile = [&](const Kirpma& c, const YuzNoktalari& y = YUZ,
                         std::optional<double> fon = std::nullopt,
                         std::pair<int, int> foto = FOTO) {
        return denetle(o, y, CIZGI, true, c, foto, 300, fon);
    };
    const auto dik = [](double merkez_x, double olcek = 10, double genislik_mm = 35) {
        return Kirpma{{merkez_x, 400}, olcek, {0, -1}, genislik_mm, 45};
    };

    // Centring: 3 % of a 50 mm wide frame is 1.5 mm, exact in binary.
    auto b = bul(ile(dik(515, 10, 50)), "ortalama");
    EXPECT_EQ(b.durum, UYGUN);
    EXPECT_EQ(b.alanlar["sapma"].get<double>(), 1.5);
    // The centre is tried on both sides of the face: 515 is 15 px or 1.5 mm off and passes, 484.9
    // is 15.1 px or 1.51 mm off and warns.
    EXPECT_EQ(bul(ile(dik(484.9, 10, 50)), "ortalama").durum, UYARI);

    // Tilt of the eye line, read without its sign.
    const auto egik = [](double derece) {
        YuzNoktalari y = YUZ;
        // The eyes are 100 px apart, so moving one by 100 * tan(derece) tilts their line by
        // exactly that angle. A negative angle raises sol_goz, as y grows downwards.
        y.sol_goz.y = 400 + 100 * std::tan(derece * std::numbers::pi / 180);
        return y;
    };
    EXPECT_EQ(bul(ile(dik(500), egik(-1.999)), "egim").durum, UYGUN);
    b = bul(ile(dik(500), egik(-2.5)), "egim");
    EXPECT_EQ(b.durum, UYARI);
    EXPECT_NEAR(b.alanlar["egim"].get<double>(), 2.5, 1e-9);

    // Resolution: the unrounded width against 413 px at 300 dpi.
    b = bul(ile(dik(500, 1, 412.9)), "cozunurluk");
    // At olcek 1 the width in mm is also the width in px. Rounded to 413, 412.9 would pass; it
    // warns, and the reported mevcut is cut down to 412.
    EXPECT_EQ(b.durum, UYARI);
    EXPECT_EQ(b.alanlar["mevcut"], 412);
    EXPECT_EQ(bul(ile(dik(500, 1, 413)), "cozunurluk").durum, UYGUN);

    // Background: only for a frame inside the photo, never a warning.
    EXPECT_EQ(bul(ile(dik(500), YUZ, 12.0), "fon").durum, UYGUN);
    // 12.5 is past the limit that 12.0 still meets. The resolution warning comes from the frame
    // itself: 35 mm at 10 px per mm is 350 px, under the 413 needed.
    EXPECT_EQ(
        ozet(ile(dik(500), YUZ, 12.5)),
        (std::vector<std::string>{"denetim.cozunurluk.uyari/uyari", "denetim.bas.aralikta/aralikta",
                                  "denetim.fon.bilgi/bilgi", "denetim.ortalama.uygun/uygun",
                                  "denetim.egim.uygun/uygun", "denetim.kadraj.uygun/uygun"}));
    EXPECT_THROW(bul(ile(dik(500)), "fon"), std::runtime_error);
    // The frame spans x 325 to 675 and y 175 to 625, beyond a 400 x 400 photo. The background
    // finding is then left out even though a value is given.
    const auto disarida = ile(dik(500), YUZ, 5.0, {400, 400});
    EXPECT_EQ(bul(disarida, "kadraj").durum, UYARI);
    EXPECT_THROW(bul(disarida, "fon"), std::runtime_error);
}

}  // namespace
}  // namespace vesikon
