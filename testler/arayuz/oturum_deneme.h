// Shared pieces of the session, opener, canvas and checklist tests: small
// templates and faces, the interface language, the log's lines, the shipped
// templates and empty folders.
#pragma once

#include <unistd.h>

#include <QLocale>
#include <QString>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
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

// How many lines the log holds now.
inline std::size_t gunluk_satir_sayisi() {
    gunluk_hazirla();
    return gunluk_satirlari().size();
}

// The log's lines written since `once` lines were there.
inline std::vector<std::string> yeni_gunluk_satirlari(std::size_t once) {
    gunluk_hazirla();
    auto satirlar = gunluk_satirlari();
    satirlar.erase(satirlar.begin(),
                   satirlar.begin() + static_cast<std::ptrdiff_t>(std::min(once, satirlar.size())));
    return satirlar;
}

// How many of the lines end with `son`.
inline int biten_sayisi(const std::vector<std::string>& satirlar, const std::string& son) {
    int n = 0;
    for (const auto& s : satirlar) n += s.ends_with(son);
    return n;
}

// A template of the shipped templates file, read once.
inline const Olcu& gercek_sablon(const std::string& kod) {
    static const std::vector<Olcu> hepsi = yukle();
    for (const Olcu& o : hepsi)
        if (o.kod == kod) return o;
    throw std::runtime_error("sablon yok: " + kod);
}

// An empty folder inside this test process's data folder, which goes when
// the tests end.
inline std::filesystem::path bos_klasor(const std::string& ad) {
    gunluk_hazirla();
    const auto k = std::filesystem::path(std::getenv("LOCALAPPDATA")) / ad;
    std::filesystem::remove_all(k);
    std::filesystem::create_directories(k);
    return k;
}

}  // namespace vesikon::deneme
