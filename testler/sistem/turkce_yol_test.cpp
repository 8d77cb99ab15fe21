// Paths with Turkish letters, as under a user folder named "Şükrü Çağ":
// photos are read, files written and models loaded from such folders.
#include <gtest/gtest.h>

#include "cekirdek/birim.h"
#include "cekirdek/sayfa.h"
#include "goruntu_deneme.h"
#include "sistem/algilama.h"
#include "sistem/goruntu.h"
#include "sistem/jpeg.h"
#include "sistem/kesim.h"
#include "sistem/sayfa_ciz.h"
#include "testler/ornekler.h"

namespace vesikon {
namespace {

namespace fs = std::filesystem;

// The char8_t view makes fs::path read the name as UTF-8; a plain char string would go through the
// platform's narrow encoding, which on Windows may not hold ğ or ş.
fs::path turkce(const fs::path& klasor, std::u8string_view ad) { return klasor / fs::path(ad); }

using deneme::hata_kodu;

TEST(TurkceYol, FotografOkunurCiktilarYazilirAcilanKorunur) {
    ORNEKLER_GEREKIR();
    const fs::path kok = turkce(deneme::klasor(), u8"Kullanıcılar/Şükrü Çağ");
    const fs::path fotolar = turkce(kok, u8"Fotoğraflarım");
    fs::create_directories(fotolar);
    const fs::path foto = turkce(fotolar, u8"Öğle çekimi.JPG");
    // Without copy options this throws if the target exists, so the folder must not already hold
    // the photo.
    fs::copy_file(deneme::ornek("obama.jpg"), foto);
    // Taken before any write, so the last check can compare the photo byte for byte.
    const std::string ozgun_bayt = deneme::oku(foto);

    const cv::Mat bgr = oku(foto);
    EXPECT_EQ(cv::norm(bgr, oku(deneme::ornek("obama.jpg")), cv::NORM_INF), 0.0);

    // The rectangle must lie inside the photo, or OpenCV throws; clone gives the crop its own
    // pixels.
    const cv::Mat kesit = bgr(cv::Rect(0, 0, mm_px(35, 300), mm_px(45, 300))).clone();
    const fs::path hedef = turkce(fotolar, u8"vesikon-ığüşöç.jpg");
    jpg_yaz(kesit, hedef, 300, foto);
    EXPECT_EQ(deneme::oku(hedef), jpg_kodla(kesit, 300));

    // The opened photo under another Turkish name (a hard link) is still it.
    const fs::path bag = turkce(fotolar, u8"bağ.jpeg");
    fs::create_hard_link(foto, bag);
    EXPECT_TRUE(ayni_dosya(bag, foto));
    // Both names lead to the same data, so writing to bag would overwrite foto; comparing path
    // text alone would miss that.
    EXPECT_EQ(hata_kodu([&] { jpg_yaz(kesit, bag, 300, foto); }), "ozgun_dosya");

    const std::string veri = jpg_kodla(kesit, 600);
    const fs::path taban(u8"Öğle çekimi-vesikon-tr_biyometrik");
    EXPECT_EQ(yeni_dosyaya_yaz(veri, fotolar, taban),
              turkce(fotolar, u8"Öğle çekimi-vesikon-tr_biyometrik.jpg"));
    // Same arguments as the call before, whose file now holds the plain name, so the number goes
    // in ahead of the extension. The order of the two calls matters.
    EXPECT_EQ(yeni_dosyaya_yaz(veri, fotolar, taban),
              turkce(fotolar, u8"Öğle çekimi-vesikon-tr_biyometrik (2).jpg"));

    const fs::path pdf = turkce(fotolar, u8"vesikon-sayfa ğ.pdf");
    pdf_yaz(kesit, yerlesim(35, 45), pdf, 300);
    EXPECT_EQ(deneme::oku(pdf).substr(0, 8), "%PDF-1.4");

    EXPECT_EQ(deneme::oku(foto), ozgun_bayt);
}

TEST(TurkceYol, ModellerTurkceKlasordenYuklenir) {
    ORNEKLER_GEREKIR();
    if (!fs::is_directory(VESIKON_MODELLER)) GTEST_SKIP() << "model klasoru yok";
    const fs::path klasor = turkce(deneme::klasor(), u8"Program Dosyaları/Ğ İş/modeller");
    fs::create_directories(klasor);
    for (const auto ad : {BULUCU, NOKTA})
        fs::copy_file(fs::path(VESIKON_MODELLER) / ad, klasor / ad);
    // The working directory is shared by the whole process; the final check catches a loader that
    // switches into the model folder and stays there.
    const fs::path once = fs::current_path();

    YuzAlgilayici algilayici(klasor);
    const auto yuz = algilayici.algila(oku(deneme::ornek("obama.jpg")));
    // ASSERT ends the test here on an empty result, before yuz is dereferenced.
    ASSERT_TRUE(yuz.has_value());
    EXPECT_EQ(yuz->yuz_sayisi, 1);
    EXPECT_EQ(fs::current_path(), once);
}

}  // namespace
}  // namespace vesikon
