// Parts of the self-test steps that a whole run of the program cannot reach:
// plug-ins in only one of Qt's folders, a face photo with two faces or none,
// a JPEG whose header gives no resolution in dots per inch, and an output
// changed between its writing and its reading back.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <opencv2/core.hpp>
#include <optional>

#include "sistem/algilama.h"
#include "sistem/jpeg.h"
#include "testler/ornekler.h"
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
    ORNEKLER_GEREKIR();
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

// Bytes this process has read so far, from anything.
std::uint64_t okunan_bayt() {
    std::ifstream io("/proc/self/io");
    std::string ad;
    std::uint64_t deger = 0;
    while (io >> ad >> deger)
        if (ad == "rchar:") return deger;
    ADD_FAILURE() << "no rchar in /proc/self/io";
    return 0;
}

// An output changed by someone else between its writing and its reading back
// is not read: no big read through a link or of a grown file, no sizes of a
// file the step did not write, and a file-system error (not a damaged photo)
// that the console explains.
TEST(OzDenetimAdimlari, YazildiktanSonraDegisenCiktiyiOkumaz) {
    constexpr std::uintmax_t BUYUK = std::uintmax_t{256} << 20;
    struct Satir {
        const char* ad;
        const char* cikti;
        std::function<void(const fs::path& cikti)> degistir;
    };
    const Satir satirlar[] = {
        {"bag_buyuk_dosyaya", "tek.jpg",
         [&](const fs::path& c) {
             const fs::path buyuk = c.parent_path() / "buyuk";
             std::ofstream{buyuk};
             fs::resize_file(buyuk, BUYUK);
             fs::remove(c);
             fs::create_symlink(buyuk, c);
         }},
        {"yerinde_buyudu", "tek.jpg", [&](const fs::path& c) { fs::resize_file(c, BUYUK); }},
        {"baska_fotograf", "sayfa.jpg",
         [&](const fs::path& c) {
             const fs::path baska = c.parent_path() / "baska.jpg";
             jpg_yaz(cv::Mat(20, 10, CV_8UC3, cv::Scalar::all(90)), baska, 300);
             fs::rename(baska, c);
         }},
    };
    for (const Satir& s : satirlar) {
        SCOPED_TRACE(s.ad);
        const fs::path klasor = deneme::calisma_klasoru(std::string("degisen_") + s.ad);
        Json rapor = Json::object();
        testing::internal::CaptureStderr();
        const std::uint64_t once = okunan_bayt();
        oz_denetim::_adim(rapor, "ucretsiz", [&] {
            return oz_denetim::ic::ucretsiz(rapor, klasor, [&] { s.degistir(klasor / s.cikti); });
        });
        const std::uint64_t okunan = okunan_bayt() - once;
        const std::string konsol = testing::internal::GetCapturedStderr();
        EXPECT_LT(okunan, BUYUK / 16);
        EXPECT_EQ(rapor, (Json{{"ucretsiz", {{"tamam", false}, {"hata", "DosyaHatasi"}}}}));
        EXPECT_NE(konsol.find(s.cikti), std::string::npos) << konsol;
    }
}

}  // namespace
}  // namespace vesikon
