// Every shipped template with a head range, placed automatically on the face
// points of the sample photos: the estimated head must sit inside the photo
// with room above and below, and inside its document's own refusal limits
// where those are known. A template whose head definition or range is wrong
// for its document shows up here as a head that overflows the photo.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "cekirdek/json_dosya.h"
#include "cekirdek/kirpma.h"
#include "cekirdek/olculer.h"
#include "testler/ornekler.h"

namespace vesikon {
namespace {

constexpr double KENAR_PAYI_MM = 2.0;
// Chin to crown as a share of the photo height: above this the head crowds
// the photo whatever its document says.
constexpr double EN_BUYUK_BAS_ORANI = 0.85;

// Chin to crown, in mm, outside which the document's authority refuses a photo.
const std::map<std::string, std::pair<double, double>> RET_SINIRLARI_MM = {
    {"de_pasaport_kimlik", {27.0, 40.0}},
};

struct OrnekYuz {
    std::string ne;  // photo and face number
    YuzNoktalari yuz;
};

std::vector<OrnekYuz> ornek_yuzler() {
    const Json referans =
        json_dosyasi_oku(std::filesystem::path(VESIKON_ORNEKLER) / "referans.json");
    const auto nokta = [](const Json& y, const char* k) {
        return Nokta{y.at(k).at(0).get<double>(), y.at(k).at(1).get<double>()};
    };
    std::vector<OrnekYuz> yuzler;
    for (const auto& [ad, foto] : referans.at("fotograflar").items()) {
        int sira = 0;
        for (const Json& y : foto.at("yuzler"))
            yuzler.push_back({ad + " #" + std::to_string(++sira),
                              {nokta(y, "468"), nokta(y, "473"), nokta(y, "152"), nokta(y, "10")}});
    }
    return yuzler;
}

// Where the automatic placement puts the chin and the estimated crown, in
// millimetres from the frame's top edge.
struct BasYeri {
    double tepe_mm;
    double cene_mm;
};

BasYeri bas_yeri(const Olcu& o, const YuzNoktalari& yuz) {
    const Nokta cizgi = baslangic_cizgisi(yuz, o.bas_tanimi);
    const Kirpma k = yerlestir(yuz, o, cizgi);
    double tepe = eksendeki_uzaklik(yuz, cizgi);
    // The line marks the hairline there; the crown is estimated above it.
    if (o.bas_tanimi == "sac_bitimi_cene") tepe *= TEPE_KATSAYISI / SAC_BITIMI_KATSAYISI;
    return {k.cerceveye(kirpma_ic::eksen_noktasi(yuz, tepe)).y,
            k.cerceveye(kirpma_ic::eksen_noktasi(yuz, 0.0)).y};
}

TEST(SablonGeometrisi, OtomatikYerlesimdeBasFotografaSigar) {
    ORNEKLER_GEREKIR();
    const std::vector<Olcu> olculer = yukle(std::filesystem::path(VESIKON_KAYNAK_KOKU) / DOSYA);
    const std::vector<OrnekYuz> yuzler = ornek_yuzler();
    ASSERT_FALSE(yuzler.empty());
    int aralikli = 0;
    for (const Olcu& o : olculer) {
        if (!o.bas_mm) continue;
        ++aralikli;
        for (const OrnekYuz& y : yuzler) {
            SCOPED_TRACE(o.kod + " " + y.ne);
            const BasYeri b = bas_yeri(o, y.yuz);
            const double bas_mm = b.cene_mm - b.tepe_mm;
            EXPECT_GE(b.tepe_mm, KENAR_PAYI_MM) << "crown too near the top edge";
            EXPECT_GE(o.yukseklik_mm - b.cene_mm, KENAR_PAYI_MM) << "chin too near the bottom";
            EXPECT_LE(bas_mm, EN_BUYUK_BAS_ORANI * o.yukseklik_mm) << "chin to crown";
            if (const auto sinir = RET_SINIRLARI_MM.find(o.kod); sinir != RET_SINIRLARI_MM.end()) {
                EXPECT_GE(bas_mm, sinir->second.first) << "chin to crown";
                EXPECT_LE(bas_mm, sinir->second.second) << "chin to crown";
            }
        }
    }
    EXPECT_GT(aralikli, 0);
    // A renamed template would silently lose its limits.
    for (const auto& [kod, sinir] : RET_SINIRLARI_MM)
        EXPECT_NE(std::ranges::find(olculer, kod, &Olcu::kod), olculer.end()) << kod;
}

}  // namespace
}  // namespace vesikon
