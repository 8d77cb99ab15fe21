// The three self-test steps. They frame, draw and encode with the same
// functions as the program's own save and sheet flows, and write nothing but
// "tek.jpg" and "sayfa.jpg", each only as a regular file of the folder.
#include <fnmatch.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QLibraryInfo>
#include <QStyleFactory>
#include <algorithm>
#include <cstdio>
#include <opencv2/core.hpp>

#include "arayuz/denetim_paneli.h"
#include "arayuz/orlavik_tema/simge.h"
#include "arayuz/orlavik_tema/stil.h"
#include "arayuz/oturum.h"
#include "arayuz/yardim.h"
#include "cekirdek/birim.h"
#include "cekirdek/dosya_oku.h"
#include "cekirdek/kok.h"
#include "cekirdek/olculer.h"
#include "cekirdek/sayfa.h"
#include "kabuk/ceviri.h"
#include "sistem/algilama.h"
#include "sistem/bellek.h"
#include "sistem/goruntu.h"
#include "sistem/jpeg.h"
#include "sistem/kesim.h"
#include "sistem/sayfa_ciz.h"
#include "uygulama/oz_denetim.h"

namespace vesikon::oz_denetim {

namespace {

using std::filesystem::path;

path yerel_yol(const QString& yol) { return path(QFile::encodeName(yol).toStdString()); }

Json boyut_json(const cv::Mat& m) { return Json::array({m.cols, m.rows}); }

// The console is where whoever ran the self-test looks; the step's error
// says only its kind.
std::string geri_oku(const path& cikti, const YazilanDosya& yazilan) {
    try {
        return yazilani_oku(cikti, yazilan);
    } catch (const DosyaHatasi& hata) {
        std::fprintf(stderr, "oz denetim: %s geri okunmadi: %s\n", cikti.filename().c_str(),
                     hata.what());
        throw;
    }
}

cv::Mat coz(const std::string& jpeg) {
    return goruntu_ic::baytlari_coz(jpeg, kullanilabilir_bellek());
}

bool stil_var() {
    return QStyleFactory::keys().contains(orlavik_tema::secilecek_stil(), Qt::CaseInsensitive);
}

}  // namespace

namespace ic {

std::vector<path> eklenti_klasorleri() {
    std::vector<path> klasorler{yerel_yol(QLibraryInfo::path(QLibraryInfo::PluginsPath))};
    for (const QString& yol : QCoreApplication::libraryPaths()) klasorler.push_back(yerel_yol(yol));
    klasorler.push_back(ceviri::qt_paket_klasoru() / "qt-plugins");
    return klasorler;
}

bool eslesen_var(const std::vector<path>& klasorler, std::string_view alt, std::string_view desen) {
    const std::string kalip(desen);
    for (const auto& klasor : klasorler) {
        std::error_code hata;
        // A folder that is not there, or cannot be listed, only contributes nothing.
        std::filesystem::directory_iterator i(klasor / alt, hata);
        for (; !hata && i != std::filesystem::directory_iterator(); i.increment(hata))
            if (fnmatch(kalip.c_str(), i->path().filename().c_str(), 0) == 0) return true;
    }
    return false;
}

std::optional<std::pair<int, int>> jfif_dpi(std::string_view jpeg) {
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(jpeg[i]); };
    if (jpeg.size() < 18 || jpeg.substr(6, 5) != std::string_view("JFIF\0", 5) || b(13) != 1)
        return std::nullopt;
    return std::pair{b(14) << 8 | b(15), b(16) << 8 | b(17)};
}

std::string sha256(std::string_view veri) {
    return QCryptographicHash::hash(
               QByteArrayView(veri.data(), static_cast<qsizetype>(veri.size())),
               QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

}  // namespace ic

bool _paket(Json& s) {
    const path kok = paket_koku();
    std::vector<std::string> eksik;

    std::vector<std::string> dosyalar{"diller/tr.json", "diller/en.json", std::string(DOSYA),
                                      "arayuz/simge.svg"};
    for (const char* dil : {"tr", "en"})
        for (const auto konu : KONULAR)
            dosyalar.push_back("yardim/" + std::string(dil) + "/" + std::string(konu) + ".md");
    for (const auto& dosya : dosyalar)
        if (!std::filesystem::is_regular_file(kok / dosya)) eksik.push_back(dosya);

    const std::string simgeler = "arayuz/orlavik_tema/simgeler";
    if (!ic::eslesen_var({kok / simgeler}, "", "*.svg")) {
        eksik.push_back(simgeler);
    } else {
        // Some SVG is not enough: the checklist stops building its rows at
        // the first icon it cannot find.
        for (const QString& ad : denetim_simgeleri()) {
            const std::string dosya =
                simgeler + "/" + orlavik_tema::simge_dosya_adi(ad).toStdString();
            if (!std::filesystem::is_regular_file(kok / dosya)) eksik.push_back(dosya);
        }
    }

    for (const auto& [ad, ozet] : MODEL_OZETLERI) {
        const path dosya = MODELLER / ad;
        // An unreadable model file is the step's error, not a missing item.
        if (!std::filesystem::is_regular_file(dosya) || ic::sha256(dosya_oku(dosya)) != ozet)
            eksik.push_back("model:" + ad);
    }

    if (eksik.empty()) s["olcu_sayisi"] = yukle().size();

    const auto eklentiler = ic::eklenti_klasorleri();
    for (const auto& tur : EKLENTI_TURLERI) {
        const bool var =
            tur.desen.empty() ? stil_var() : ic::eslesen_var(eklentiler, tur.klasor, tur.desen);
        if (!var) eksik.push_back("qt:" + std::string(tur.tur));
    }

    const auto ceviriler = ceviri::qt_ceviri_klasorleri();
    if (std::none_of(ceviriler.begin(), ceviriler.end(), [](const path& klasor) {
            return std::filesystem::is_regular_file(klasor / "qtbase_tr.qm");
        }))
        eksik.push_back("qt:qtbase_tr.qm");

    s["paket_eksik"] = eksik;
    return eksik.empty();
}

bool _model(Json& s, const path& klasor, YuzAlgilayici& algilayici) {
    const cv::Mat gri(480, 360, CV_8UC3, cv::Scalar::all(128));
    const bool bos_yuz = algilayici.algila(gri).has_value();
    s["bos_goruntude_yuz"] = bos_yuz;

    const path yuz_dosyasi = klasor / "yuz.jpg";
    if (!std::filesystem::is_regular_file(yuz_dosyasi)) return !bos_yuz;
    const auto yuz = algilayici.algila(oku(yuz_dosyasi));
    const int yuz_sayisi = yuz ? yuz->yuz_sayisi : 0;
    s["yuz_sayisi"] = yuz_sayisi;
    return !bos_yuz && yuz_sayisi == 1;
}

bool _ucretsiz(Json& s, const path& klasor) {
    return ic::ucretsiz(s, klasor, [] {});
}

bool ic::ucretsiz(Json& s, const path& klasor, const std::function<void()>& yazildiktan_sonra) {
    const auto olculer = yukle();
    const auto olcu = std::find_if(olculer.begin(), olculer.end(),
                                   [](const Olcu& o) { return o.kod == DENEME_OLCUSU; });
    if (olcu == olculer.end()) throw EksikOge("icao_genel olcusu yok");

    const cv::Mat resim(1600, 1200, CV_8UC3, cv::Scalar::all(200));
    const Oturum oturum(klasor / "girdi.jpg", resim.cols, resim.rows, std::nullopt, 0, *olcu);

    // Encoded as every save does; written only as regular files of the
    // folder, never through a link someone put at an output's name.
    const cv::Mat foto = fotograf(resim, oturum.cerceve(), DENEME_DPI);
    const YazilanDosya tek_dosyasi =
        duzenli_dosyaya_yaz(jpg_kodla(foto, DENEME_DPI), klasor / "tek.jpg");
    const Sayfa sayfa = yerlesim(olcu->genislik_mm, olcu->yukseklik_mm);
    const YazilanDosya sayfa_dosyasi = duzenli_dosyaya_yaz(
        jpg_kodla(sayfa_ciz(foto, sayfa, DENEME_DPI), DENEME_DPI), klasor / "sayfa.jpg");
    yazildiktan_sonra();

    // Read back only as the files written, in case a name was changed
    // meanwhile (a link to a huge file, another photo): those are not read.
    const std::string tek_baytlari = geri_oku(klasor / "tek.jpg", tek_dosyasi);
    const auto dpi = ic::jfif_dpi(tek_baytlari);
    const cv::Mat tek = coz(tek_baytlari);
    const cv::Mat sayfa_resmi = coz(geri_oku(klasor / "sayfa.jpg", sayfa_dosyasi));
    s["tek"] = boyut_json(tek);
    s["sayfa"] = boyut_json(sayfa_resmi);
    s["dpi"] = dpi ? Json::array({dpi->first, dpi->second}) : Json(nullptr);

    const auto px = [](double mm) { return mm_px(mm, DENEME_DPI); };
    return tek.cols == px(olcu->genislik_mm) && tek.rows == px(olcu->yukseklik_mm) &&
           dpi == std::pair{DENEME_DPI, DENEME_DPI} && sayfa_resmi.cols == px(sayfa.genislik_mm) &&
           sayfa_resmi.rows == px(sayfa.yukseklik_mm) && !oturum.bulgular(0.0).empty();
}

}  // namespace vesikon::oz_denetim
