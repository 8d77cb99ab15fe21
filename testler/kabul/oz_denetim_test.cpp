// The self-test as a user or an installer runs it, `vesikon --oz-denetim DIR`
// with a face photo there: what it reports is what its files hold.
#include <gtest/gtest.h>

#include <set>

#include "cekirdek/birim.h"
#include "cekirdek/json_dosya.h"
#include "cekirdek/olculer.h"
#include "cekirdek/sayfa.h"
#include "testler/arayuz/ana_pencere_duzeni.h"
#include "testler/ornekler.h"
#include "testler/uygulama/calistirma.h"

namespace vesikon {
namespace {

namespace fs = std::filesystem;

TEST(OzDenetimYolu, RaporDosyalarlaUyusur) {
    ORNEKLER_GEREKIR();
    if (!test::modeller_var()) GTEST_SKIP() << "modeller yok";
    // Skipped above without the sample photos or the models, since the run needs a face it can
    // find.
    const fs::path calisma = deneme::calisma_klasoru("oz_denetim");
    const fs::path klasor = calisma / "denetim";
    fs::create_directories(klasor);
    fs::copy_file(test::ORNEKLER / "biden.jpg", klasor / "yuz.jpg");
    // Taken before the run, so the comparison at the end shows whether the program touched its
    // input.
    const std::string yuz = test::dosya_baytlari(klasor / "yuz.jpg");

    // The program's data goes into a sibling of the checked folder, so nothing stored there can
    // turn up in the listing at the end.
    const auto bitis = deneme::calistir(calisma / "veri", {"--oz-denetim", deneme::q(klasor)});
    ASSERT_TRUE(bitis.bitti);
    EXPECT_EQ(bitis.kod, 0);
    const Json rapor = json_dosyasi_oku(klasor / "oz_denetim.json");
    EXPECT_EQ(rapor["tamam"], true) << rapor.dump(1);
    EXPECT_EQ(rapor["yuz_sayisi"], 1);

    // The single photo and the sheet at the general size, for print at 300 dpi.
    Olcu genel;
    for (const Olcu& o : yukle())
        if (o.kod == "icao_genel") genel = o;
    const Sayfa sayfa = yerlesim(genel.genislik_mm, genel.yukseklik_mm);
    // The expected pixel sizes are worked out here from millimetres, not taken from the report: 35
    // x 45 mm at 300 dpi gives about 413 x 531.
    const struct {
        const char* dosya;
        const char* alan;
        int genislik, yukseklik;
    } ciktilar[] = {
        {"tek.jpg", "tek", mm_px(genel.genislik_mm, 300), mm_px(genel.yukseklik_mm, 300)},
        {"sayfa.jpg", "sayfa", mm_px(sayfa.genislik_mm, 300), mm_px(sayfa.yukseklik_mm, 300)},
    };
    for (const auto& c : ciktilar) {
        SCOPED_TRACE(c.dosya);
        const auto b = test::jpeg_basligi(test::dosya_baytlari(klasor / c.dosya));
        // The file's header is held against the report and then against the computed size, so a
        // report and a file that share the same wrong size still fail.
        EXPECT_EQ(rapor[c.alan], Json::array({b.genislik, b.yukseklik}));
        EXPECT_EQ(b.genislik, c.genislik);
        EXPECT_EQ(b.yukseklik, c.yukseklik);
        // Unit 1 in a JFIF header means dots per inch; with another unit the 300 below would not
        // mean 300 dpi.
        EXPECT_EQ(b.birim, 1);
        // The report has one dpi pair for both outputs, so each file must carry that same pair.
        EXPECT_EQ(rapor["dpi"], Json::array({b.x_yogunluk, b.y_yogunluk}));
        EXPECT_EQ(b.x_yogunluk, 300);
        EXPECT_TRUE(b.ek_isaretler.empty());
    }
    EXPECT_EQ(test::dosya_baytlari(klasor / "yuz.jpg"), yuz);
    std::set<std::string> dosyalar;
    // Directory order is unspecified, hence a set. The exact match fails on a missing output as
    // well as on a leftover file.
    for (const auto& g : fs::directory_iterator(klasor)) dosyalar.insert(g.path().filename());
    EXPECT_EQ(dosyalar,
              (std::set<std::string>{"yuz.jpg", "oz_denetim.json", "tek.jpg", "sayfa.jpg"}));
}

}  // namespace
}  // namespace vesikon
