/*
 * Checks that work done on a photo survives in a queue and gives the same file later. durum_al
 * copies the state out of an Oturum, durum_uygula puts it on a fresh one, and hazirla takes a
 * KuyrukOgesi with or without such a state to the finished JPEG, its findings and an unconfirmed
 * flag. State tests use made-up sessions; the preparation tests need the detection model, and two
 * of them the sample photos too.
 */
#include "arayuz/kuyruk.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <opencv2/imgcodecs.hpp>

#include "arayuz/acma_isi.h"
#include "cekirdek/olculer.h"
#include "sistem/algilama.h"
#include "sistem/goruntu.h"
#include "sistem/jpeg.h"
#include "sistem/kesim.h"
#include "testler/arayuz/oturum_deneme.h"
#include "testler/ornekler.h"

namespace vesikon {
namespace {

namespace fs = std::filesystem;

using deneme::dik_yuz;
using deneme::sablon;

const fs::path ORNEKLER = VESIKON_ORNEKLER;

// GTEST_SKIP returns from the function it stands in, so this belongs directly in a test body,
// before the first use of the detector. The semicolon comes from the place of use.
#define MODELLER_GEREKIR()                       \
    if (!fs::is_regular_file(MODELLER / BULUCU)) \
    GTEST_SKIP() << "modeller yok: model gerektiren test atlandi"

// The size and face are handed in, so no photo has to exist. The face count follows the face: 1
// with it, 0 without.
Oturum yeni_oturum(bool yuz_var, const Olcu& olcu) {
    return Oturum("girdi.jpg", 1200, 1600, yuz_var ? std::optional(dik_yuz()) : std::nullopt,
                  yuz_var ? 1 : 0, olcu);
}

// Every field a kept state or the preparation may touch.
void ayni_oturum(const Oturum& a, const Oturum& b) {
    EXPECT_EQ(a.cizgi, b.cizgi);
    EXPECT_EQ(a.cizgi_elle, b.cizgi_elle);
    EXPECT_EQ(a.cizgi_onayli, b.cizgi_onayli);
    EXPECT_EQ(a.ayar, b.ayar);
    EXPECT_EQ(a.olcu, b.olcu);
    EXPECT_EQ(a.dpi, b.dpi);
}

YuzAlgilayici& algilayici() {
    // Built at the first call and then shared, so tests skipped before that call never construct
    // it.
    static YuzAlgilayici a;
    return a;
}

using deneme::gercek_sablon;

fs::path deneme_klasoru(const std::string& ad) { return deneme::bos_klasor("kuyruk_" + ad); }

TEST(KuyrukDurumu, AlinanDurumOturumdanGelirOturumDegismez) {
    Oturum o = yeni_oturum(true, sablon("tepe"));
    o.cizgi_kaydir(1.5);
    o.yakinlastir(1.1);
    o.dondur(-2.0);
    // A full copy taken before the call; comparing with it shows that reading the state changes
    // nothing.
    const Oturum once = o;
    const SaklananDurum d = durum_al(o);
    // Moving the line marks it both as set by hand and as confirmed, hence the two true values.
    // The template's head definition is kept too, because a later confirmation depends on it.
    EXPECT_EQ(d, (SaklananDurum{o.cizgi, true, true, o.ayar, "tepe"}));
    ayni_oturum(o, once);
    EXPECT_EQ(durum_al(yeni_oturum(true, sablon(std::nullopt, std::nullopt))).bas_tanimi,
              std::nullopt);
}

TEST(KuyrukDurumu, GeriKonanDurum) {
    // The corrections and the line are arbitrary values that differ from a fresh session's, so it
    // shows whether they came from the kept state.
    const Ayar ayar{0.5, -1.0, 1.2, 3.0};
    const Nokta elle_cizgi{600.0, 500.0};
    struct Satir {
        const char* ne;
        bool yuz_var;
        std::optional<std::string> sablon_tanimi;  // the template in force now
        SaklananDurum durum;
        bool cizgi_geri;  // the kept line replaces the suggestion
        bool onayli;
    };
    // Two rules are crossed here. The kept line returns only if it was moved by hand, even without
    // a face. The confirmation returns only if it was given, a face is present and the head
    // definition is the same: tepe kept under sac_bitimi_cene loses it, while two templates
    // without a definition count as equal.
    const Satir satirlar[] = {
        {"elle olmayan cizgi oneride kalir, onay gecer",
         true,
         "tepe",
         {elle_cizgi, false, true, ayar, "tepe"},
         false,
         true},
        {"elle cizgi geri gelir, baska bas tanimi onayi duser",
         true,
         "sac_bitimi_cene",
         {elle_cizgi, true, true, ayar, "tepe"},
         true,
         false},
        {"elle cizgi ayni tanimla onayli kalir",
         true,
         "tepe",
         {elle_cizgi, true, true, ayar, "tepe"},
         true,
         true},
        {"yuz yokken onay tasinmaz",
         false,
         "tepe",
         {elle_cizgi, true, true, ayar, "tepe"},
         true,
         false},
        {"iki tanimsiz sablon ayni sayilir",
         true,
         std::nullopt,
         {elle_cizgi, false, true, ayar, std::nullopt},
         false,
         true},
        {"onaysiz durum onaysiz kalir",
         true,
         "tepe",
         {elle_cizgi, true, false, ayar, "tepe"},
         true,
         false},
    };
    for (const auto& s : satirlar) {
        SCOPED_TRACE(s.ne);
        // A template without a head definition gets no head range either.
        const Olcu olcu = sablon(
            s.sablon_tanimi, s.sablon_tanimi ? std::optional(std::pair{32.0, 36.0}) : std::nullopt);
        const Oturum taze = yeni_oturum(s.yuz_var, olcu);
        Oturum o = taze;
        durum_uygula(o, s.durum);
        // The corrections come back whatever template they were made with.
        EXPECT_EQ(o.ayar, ayar);
        // A line not moved by hand is left at the fresh session's own suggestion.
        EXPECT_EQ(o.cizgi, s.cizgi_geri ? elle_cizgi : taze.cizgi);
        EXPECT_EQ(o.cizgi_elle, s.cizgi_geri);
        EXPECT_EQ(o.cizgi_onayli, s.onayli);
    }
}

TEST(KuyrukDurumu, DurumYokkenOturumDokunulmaz) {
    const Oturum taze = yeni_oturum(true, sablon("tepe"));
    Oturum o = taze;
    // A photo that was never opened has no kept state, and the session must stay exactly as
    // suggested.
    durum_uygula(o, std::nullopt);
    ayni_oturum(o, taze);
}

TEST(CiktiAdi, SonUzantiDuserEkGelir) {
    // Only the last extension goes: ali.veli.JPEG keeps ali.veli, and the dot in the folder b.c
    // plays no part. A leading dot starts a name and not an extension, so .gizli stays whole. The
    // result has no extension of its own.
    const std::pair<fs::path, const char*> satirlar[] = {
        {"/a/b/foto.jpg", "foto-vesikon-tr_biyometrik"},
        {"/a/b.c/ali.veli.JPEG", "ali.veli-vesikon-tr_biyometrik"},
        {"uzantisiz", "uzantisiz-vesikon-tr_biyometrik"},
        {"/a/.gizli", ".gizli-vesikon-tr_biyometrik"},
        {"/a/Çağrı Öz.png", "Çağrı Öz-vesikon-tr_biyometrik"},
    };
    for (const auto& [yol, beklenen] : satirlar)
        EXPECT_EQ(cikti_adi(yol, "tr_biyometrik"), beklenen) << yol;
}

// The work kept on a photo and prepared later gives, byte for byte, what the
// window saves from the open photo in that state, with the template and
// resolution of the batch switched on it as the user would.
TEST(Hazirla, SaklananIsTekKayitlaAyniBaytlar) {
    ORNEKLER_GEREKIR();
    MODELLER_GEREKIR();
    struct Satir {
        const char* ne;
        std::string toplu_sablon;
        int dpi;
        bool elle;                                 // the line was moved by hand and confirmed
        std::string duzenlenen = "tr_biyometrik";  // the template the photo was edited with
    };
    // The rows vary what may differ between editing and batch: the template, its head definition,
    // the resolution, and whether the line was moved or just confirmed. Where no editing template
    // is given, the photo was edited with tr_biyometrik.
    const Satir satirlar[] = {
        {"ayni sablon, elle cizgi", "tr_biyometrik", 300, true},
        {"ayni bas tanimi, 600 dpi", "schengen_vize_de", 600, true, "de_pasaport_kimlik"},
        {"baska bas tanimi: onay yeniden", "fr_pasaport_kimlik", 300, true},
        {"onerilen cizgi onaylanmis", "tr_biyometrik", 600, false},
        {"bas araligi olmayan sablon", "icao_genel", 300, true},
    };
    // The second photo is larger than the screen copy, so the background is
    // judged on a shrunk copy.
    for (const char* ad : {"obama.jpg", "biden.jpg"}) {
        const fs::path yol = ORNEKLER / ad;
        const cv::Mat bgr = oku(yol);
        const auto bulunan = algilayici().algila(bgr);
        ASSERT_TRUE(bulunan);
        for (const auto& s : satirlar) {
            SCOPED_TRACE(std::string(s.ne) + ", " + ad);
            Oturum o(yol, bgr.cols, bgr.rows, yuz_noktalari(bulunan), bulunan->yuz_sayisi,
                     gercek_sablon(s.duzenlenen));
            // Both branches leave the line confirmed, but only the first marks it as moved by
            // hand; in the second, the preparation has to arrive at the same suggestion itself.
            if (s.elle)
                o.cizgi_kaydir(1.0);
            else
                o.cizgi_onayla();
            o.yakinlastir(1.05);
            o.dondur(1.5);
            o.kaydir(0.5, -0.5);
            // The state is taken before the batch's template is chosen below, as the queue would
            // hold it; taken later, it would already contain the switch.
            const KuyrukOgesi oge{yol, durum_al(o)};

            // The open photo with the batch's template and resolution chosen.
            const Olcu& olcu = gercek_sablon(s.toplu_sablon);
            o.sablon_sec(olcu);
            o.dpi = s.dpi;
            const Kirpma cerceve = o.cerceve();
            // The background is measured on the reduced copy with its scale, while the frame is in
            // pixels of the full photo. Measuring the full photo could give another value and so
            // other findings.
            const KucukKopya kucuk = kucult(bgr, EKRAN_KOPYASI);
            const double fon = fon_sapmasi(denetim_onizlemesi(kucuk.goruntu, kucuk.olcek, cerceve));

            const Hazir h = hazirla(oge, olcu, s.dpi, algilayici());
            EXPECT_EQ(h.yol, yol);
            EXPECT_TRUE(h.sorun.empty());
            // Compared as a plain condition, so that a failure does not print the whole files.
            EXPECT_TRUE(h.jpeg == jpg_kodla(fotograf(bgr, cerceve, s.dpi), s.dpi));
            EXPECT_EQ(h.bulgular, o.bulgular(fon));
            // Confirmation matters only where the template has a head range; icao_genel has none,
            // so its photos are not flagged.
            EXPECT_EQ(h.onaysiz, olcu.bas_mm && !o.cizgi_onayli);
            // The resolution travels in the JFIF header: units, then x and y.
            ASSERT_GT(h.jpeg.size(), 18u);
            EXPECT_EQ(h.jpeg[13], 1);
            // The density is stored high byte first: 600 is the bytes 2 and 88, and 2 * 256 + 88 =
            // 600. The casts keep bytes above 127 from turning negative. The 1 checked before it
            // means dots per inch.
            EXPECT_EQ((uint8_t(h.jpeg[14]) << 8) | uint8_t(h.jpeg[15]), s.dpi);
        }
    }
}

TEST(Hazirla, HicAcilmamisFotografOnerilenCizgiyle) {
    ORNEKLER_GEREKIR();
    MODELLER_GEREKIR();
    // Without a kept state the suggested line is used, which nobody has confirmed: flagged under a
    // template with a head range, not under one without.
    const KuyrukOgesi oge{ORNEKLER / "obama.jpg"};
    const Hazir bas_aralikli = hazirla(oge, gercek_sablon("tr_biyometrik"), 300, algilayici());
    EXPECT_TRUE(bas_aralikli.onaysiz);
    EXPECT_FALSE(bas_aralikli.jpeg.empty());
    EXPECT_FALSE(hazirla(oge, gercek_sablon("icao_genel"), 300, algilayici()).onaysiz);
}

TEST(Hazirla, YuzsuzFotograftaOnayTasinmaz) {
    MODELLER_GEREKIR();
    const fs::path yol = deneme_klasoru("yuzsuz") / "duz.png";
    // One flat colour leaves nothing for the detector to find.
    cv::imwrite(yol.string(), cv::Mat(900, 700, CV_8UC3, cv::Scalar(200, 210, 220)));
    const Olcu& olcu = gercek_sablon("tr_biyometrik");
    // The kept state comes from a session that had a face and a confirmed line, unlike the photo
    // it is paired with.
    Oturum kaynak = yeni_oturum(true, olcu);
    kaynak.cizgi_onayla();
    const Hazir h = hazirla({yol, durum_al(kaynak)}, olcu, 300, algilayici());
    EXPECT_FALSE(h.onaysiz);
    EXPECT_FALSE(h.jpeg.empty());
    ASSERT_FALSE(h.bulgular.empty());
    // The missing face does not stop the preparation: the JPEG is still made, and the first
    // finding carries the warning.
    EXPECT_EQ(h.bulgular[0].anahtar, "denetim.yuz.bulunamadi");
    EXPECT_EQ(h.bulgular[0].durum, UYARI);
}

TEST(Hazirla, OkunamayanDosyaGoruntuHatasiVerir) {
    MODELLER_GEREKIR();
    const fs::path k = deneme_klasoru("okunamayan");
    std::ofstream(k / "bozuk.jpg", std::ios::binary) << "bir fotograf degil";
    // Only bozuk.jpg is on disk. foto.heic does not exist either, yet its code is heic and not
    // okunamadi, so the extension is judged before the file is opened.
    const std::pair<fs::path, const char*> satirlar[] = {
        {k / "yok.jpg", "okunamadi"},
        {k / "bozuk.jpg", "bozuk"},
        {k / "foto.heic", "heic"},
    };
    for (const auto& [yol, kod] : satirlar) {
        try {
            hazirla({yol}, sablon("tepe"), 300, algilayici());
            // Reached only when nothing was thrown; without it a silent success would pass. An
            // exception of another type is not caught and fails the test too.
            ADD_FAILURE() << "no error for " << kod;
        } catch (const GoruntuHatasi& h) {
            EXPECT_EQ(h.kod(), kod);
        }
    }
}

}  // namespace
}  // namespace vesikon
