// Parts of the self-test steps that a whole run of the program cannot reach:
// plug-ins in only one of Qt's folders, a face photo with two faces or none,
// and a JPEG whose header gives no resolution in dots per inch.
#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <optional>

#include "sistem/algilama.h"
#include "sistem/jpeg.h"
#include "testler/uygulama/calistirma.h"
#include "uygulama/oz_denetim.h"

namespace vesikon {
namespace {

namespace fs = std::filesystem;

TEST(OzDenetimAdimlari, BirAdayKlasordekiTekEslesmeYeter) {
    const fs::path kok = deneme::calisma_klasoru("eklentiler");
    for (const char* alt : {"bos/platforms", "kutuphane/platforms", "simgeler_png", "simgeler_svg"})
        fs::create_directories(kok / alt);
    deneme::yaz(kok / "kutuphane" / "platforms" / "libqxcb.so", "");
    deneme::yaz(kok / "simgeler_png" / "ok.png", "");
    deneme::yaz(kok / "simgeler_png" / "ok.svg.png", "");
    deneme::yaz(kok / "simgeler_svg" / "ok.svg", "");
    const std::vector<fs::path> adaylar{kok / "yok", kok / "bos", kok / "kutuphane"};
    struct Satir {
        const char* ne;
        std::vector<fs::path> klasorler;
        const char* alt;
        const char* desen;
        bool var;
    };
    const Satir satirlar[] = {
        {"only the last candidate holds it", adaylar, "platforms", "libqxcb*.so", true},
        {"missing and empty folders give nothing",
         {kok / "yok", kok / "bos"},
         "platforms",
         "libqxcb*.so",
         false},
        {"another kind's pattern", adaylar, "platforms", "libqwayland*.so", false},
        {"icon folder with PNG files only", {kok / "simgeler_png"}, "", "*.svg", false},
        {"icon folder with an SVG", {kok / "simgeler_svg"}, "", "*.svg", true},
    };
    for (const Satir& s : satirlar)
        EXPECT_EQ(oz_denetim::ic::eslesen_var(s.klasorler, s.alt, s.desen), s.var) << s.ne;
}

TEST(OzDenetimAdimlari, JfifYogunluguYalnizInctekiNoktaIcin) {
    const std::string jpeg = jpg_kodla(cv::Mat(20, 10, CV_8UC3, cv::Scalar::all(200)), 600);
    const auto degisik = [&](std::size_t yer, char bayt) {
        std::string d = jpeg;
        d[yer] = bayt;
        return d;
    };
    struct Satir {
        const char* ne;
        std::string veri;
        std::optional<std::pair<int, int>> dpi;
    };
    const Satir satirlar[] = {
        {"dots per inch", jpeg, std::pair{600, 600}},
        {"no unit", degisik(13, 0), std::nullopt},
        {"dots per centimetre", degisik(13, 2), std::nullopt},
        {"no JFIF header at the start", degisik(9, 'X'), std::nullopt},
        {"cut off inside the header", jpeg.substr(0, 17), std::nullopt},
    };
    for (const Satir& s : satirlar) EXPECT_EQ(oz_denetim::ic::jfif_dpi(s.veri), s.dpi) << s.ne;
}

// The model step with the real detector: the grey picture always finds no
// face; "yuz.jpg" passes only with exactly one face in it.
TEST(OzDenetimAdimlari, ModelAdimiYuzFotografinaGore) {
    YuzAlgilayici algilayici;
    const fs::path ornekler = VESIKON_ORNEKLER;
    const fs::path yuzsuz = deneme::calisma_klasoru("model") / "yuzsuz.jpg";
    jpg_yaz(cv::Mat(480, 360, CV_8UC3, cv::Scalar(90, 160, 210)), yuzsuz, 300);
    struct Satir {
        const char* ad;
        std::optional<fs::path> yuz_jpg;
        std::optional<int> yuz_sayisi;  // none: no member in the report
        bool tamam;
    };
    const Satir satirlar[] = {
        {"yuz_jpg_yok", std::nullopt, std::nullopt, true},
        {"tek_yuz", ornekler / "obama.jpg", 1, true},
        {"iki_yuz", ornekler / "two_people.jpg", 2, false},
        {"yuzsuz", yuzsuz, 0, false},
    };
    for (const Satir& s : satirlar) {
        SCOPED_TRACE(s.ad);
        const fs::path klasor = deneme::calisma_klasoru(std::string("model_") + s.ad);
        if (s.yuz_jpg) fs::copy_file(*s.yuz_jpg, klasor / "yuz.jpg");
        Json rapor = Json::object();
        EXPECT_EQ(oz_denetim::_model(rapor, klasor, algilayici), s.tamam);
        EXPECT_EQ(rapor["bos_goruntude_yuz"], false);
        if (s.yuz_sayisi) {
            EXPECT_EQ(rapor["yuz_sayisi"], *s.yuz_sayisi);
        } else {
            EXPECT_FALSE(rapor.contains("yuz_sayisi"));
        }
    }
}

}  // namespace
}  // namespace vesikon
