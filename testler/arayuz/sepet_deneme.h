// Tray entries for the sheet tests, made as the main window makes them: a
// sample photo framed on its reference face points and cut once at every
// offered resolution. Warnings and conditions are given by the test.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <filesystem>
#include <map>
#include <memory>
#include <opencv2/core.hpp>
#include <string>
#include <utility>

#include "arayuz/oturum.h"
#include "arayuz/sepet.h"
#include "cekirdek/birim.h"
#include "cekirdek/kok.h"
#include "sistem/goruntu.h"
#include "sistem/kesim.h"
#include "testler/arayuz/oturum_deneme.h"

namespace vesikon::deneme {

inline const std::filesystem::path OBAMA = std::filesystem::path(VESIKON_ORNEKLER) / "obama.jpg";

// The sample portrait, read once.
inline const cv::Mat& obama() {
    static const cv::Mat bgr = oku(OBAMA);
    return bgr;
}

// Its reference iris centres, chin and top of the forehead.
inline YuzNoktalari obama_yuzu() {
    return {{442.82, 214.04}, {549.22, 212.79}, {496.43, 423.08}, {494.94, 125.2}};
}

// A document template of the given key and size, without rules.
inline Olcu boyut(std::string kod, double genislik_mm, double yukseklik_mm) {
    Olcu o;
    o.kod = std::move(kod);
    o.tur = "belge";
    o.genislik_mm = genislik_mm;
    o.yukseklik_mm = yukseklik_mm;
    return o;
}

struct OgeTarifi {
    Olcu olcu = boyut("deneme", 35.0, 45.0);
    QString ad = QStringLiteral("Test 35 × 45 mm");
    std::filesystem::path kaynak = OBAMA;
    std::map<int, QStringList> uyarilar = {{300, {}}, {600, {}}};
    QStringList sart = {};
};

// The photo framed for the template and cut at 300 and 600 dpi.
inline std::shared_ptr<SepetOgesi> sepet_ogesi(OgeTarifi t = {}) {
    const cv::Mat& bgr = obama();
    const Oturum oturum(t.kaynak, bgr.cols, bgr.rows, obama_yuzu(), 1, t.olcu);
    const Kirpma cerceve = oturum.cerceve();
    auto oge = std::make_shared<SepetOgesi>();
    oge->ad = t.ad;
    oge->olcu = t.olcu.kod;
    oge->genislik_mm = t.olcu.genislik_mm;
    oge->yukseklik_mm = t.olcu.yukseklik_mm;
    for (const int dpi : COZUNURLUKLER) oge->fotolar[dpi] = fotograf(bgr, cerceve, dpi);
    oge->uyarilar = std::move(t.uyarilar);
    oge->sart = std::move(t.sart);
    oge->kaynak = t.kaynak;
    return oge;
}

// An entry of any size with plain grey photos: for sizes no real frame needs.
inline std::shared_ptr<SepetOgesi> duz_oge(double genislik_mm, double yukseklik_mm,
                                           QString ad = QStringLiteral("Plain")) {
    auto oge = std::make_shared<SepetOgesi>();
    oge->ad = std::move(ad);
    oge->olcu = "duz";
    oge->genislik_mm = genislik_mm;
    oge->yukseklik_mm = yukseklik_mm;
    for (const int dpi : COZUNURLUKLER) {
        oge->fotolar[dpi] = cv::Mat(mm_px(yukseklik_mm, dpi), mm_px(genislik_mm, dpi), CV_8UC3,
                                    cv::Scalar(128, 128, 128));
        oge->uyarilar[dpi] = {};
    }
    oge->kaynak = OBAMA;
    return oge;
}

// An empty folder of the running test's own inside the build folder.
inline std::filesystem::path test_klasoru() {
    const auto* bilgi = testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path yol = paket_koku() / "sayfa_test_verisi" /
                                      (std::string(bilgi->test_suite_name()) + "." + bilgi->name());
    std::filesystem::remove_all(yol);
    std::filesystem::create_directories(yol);
    return yol;
}

}  // namespace vesikon::deneme
