// Shared pieces of the session, opener, canvas and checklist tests: small
// templates and faces, the interface language, and the log's lines.
#pragma once

#include <unistd.h>

#include <QLocale>
#include <QString>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cekirdek/kirpma.h"
#include "cekirdek/kok.h"
#include "cekirdek/olculer.h"
#include "kabuk/ceviri.h"
#include "kabuk/gunluk.h"
#include "kabuk/yollar.h"

namespace vesikon::deneme {

// A document template of 35 x 45 mm; no head range when bas_mm is none.
inline Olcu sablon(std::optional<std::string> bas_tanimi,
                   std::optional<std::pair<double, double>> bas_mm = std::pair{32.0, 36.0},
                   std::string kod = "deneme") {
    Olcu o;
    o.kod = std::move(kod);
    o.tur = "belge";
    o.genislik_mm = 35.0;
    o.yukseklik_mm = 45.0;
    o.bas_mm = bas_mm;
    if (bas_mm) o.bas_hukum = "kural";
    o.bas_tanimi = std::move(bas_tanimi);
    return o;
}

// An upright face in the middle of a 1200 x 1600 portrait.
inline YuzNoktalari dik_yuz() {
    return {{540.0, 700.0}, {660.0, 700.0}, {600.0, 900.0}, {600.0, 560.0}};
}

// Texts and numbers in the given interface language.
inline void dil_kur(const char* kod) {
    ceviri::yukle(kod);
    QLocale::setDefault(QLocale(QString::fromLatin1(kod)));
}

// Sets the log up once, in this test process's data folder inside the build
// folder (the window tests' environment points LOCALAPPDATA there; without
// it the same folder is chosen here), and makes sure its folder exists,
// since other tests may remove it.
inline void gunluk_hazirla() {
    static const bool kuruldu = [] {
        const char* yerel = std::getenv("LOCALAPPDATA");
        if (!yerel || !*yerel) {
            const auto klasor =
                paket_koku() / "arayuz_test_verisi" / ("surec_" + std::to_string(getpid()));
            std::filesystem::create_directories(klasor);
            setenv("LOCALAPPDATA", klasor.c_str(), 1);
        }
        gunluk::kur();
        return true;
    }();
    (void)kuruldu;
    std::filesystem::create_directories(yollar::gunluk_dizini());
}

// The log's lines so far.
inline std::vector<std::string> gunluk_satirlari() {
    std::ifstream akis(yollar::gunluk_dizini() / "vesikon.log");
    std::vector<std::string> satirlar;
    for (std::string satir; std::getline(akis, satir);) {
        if (!satir.empty() && satir.back() == '\r') satir.pop_back();
        satirlar.push_back(satir);
    }
    return satirlar;
}

}  // namespace vesikon::deneme
