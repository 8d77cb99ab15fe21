#include "uygulama/oz_denetim.h"

#include <QByteArray>
#include <QSaveFile>
#include <chrono>
#include <cmath>

#include "kabuk/derleme.h"
#include "kabuk/gunluk.h"
#include "kabuk/surum.h"
#include "sistem/algilama.h"
#include "sistem/goruntu.h"

namespace vesikon::oz_denetim {

namespace {

const gunluk::Kaydedici& log() {
    static const gunluk::Kaydedici k = gunluk::kaydedici("oz_denetim");
    return k;
}

void klasor_olustur(const std::filesystem::path& klasor) {
    std::error_code hata;
    std::filesystem::create_directories(klasor, hata);
    if (hata || !std::filesystem::is_directory(klasor))
        throw DosyaHatasi("oz denetim klasoru olusturulamadi");
}

// Replaces the report only once the new one is complete on disk. Unbuffered,
// as a failed flush of a small write goes unnoticed by Qt 6.4's commit().
void yaz(const std::filesystem::path& hedef, const std::string& metin) {
    QSaveFile dosya(goruntu_ic::qt_yolu(hedef));
    if (!dosya.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
        dosya.write(metin.data(), static_cast<qint64>(metin.size())) !=
            static_cast<qint64>(metin.size()) ||
        !dosya.commit())
        throw DosyaHatasi("oz denetim raporu yazilamadi");
}

}  // namespace

void _adim(Json& sonuc, std::string_view ad, const std::function<bool()>& islev) {
    const std::string anahtar(ad);
    const auto bas = std::chrono::steady_clock::now();
    std::string tur;
    try {
        const bool tamam = islev();
        const std::chrono::duration<double> sure = std::chrono::steady_clock::now() - bas;
        sonuc[anahtar] = Json{{"tamam", tamam},
                              {"ms", static_cast<long long>(std::nearbyint(sure.count() * 1000))}};
        return;
    } catch (const std::exception& hata) {
        tur = hata_tur_adi(hata);
    } catch (...) {
        tur = "bilinmeyen";
    }
    sonuc[anahtar] = Json{{"tamam", false}, {"hata", tur}};
    log().error("oz denetim adim=%s tur=%s", anahtar, tur);
}

std::string rapor_metni(const Json& rapor) { return rapor.dump(1); }

int calistir(const std::filesystem::path& klasor) {
    klasor_olustur(klasor);

    Json s = Json::object();
    s["surum"] = std::string(SURUM);
    s["derlenmis"] = derlenmis();
    _adim(s, "paket", [&] { return _paket(s); });
    _adim(s, "model", [&] {
        // Loading the models is part of the step, and a model that does not
        // load is its error.
        YuzAlgilayici algilayici;
        return _model(s, klasor, algilayici);
    });
    _adim(s, "ucretsiz", [&] { return _ucretsiz(s, klasor); });

    bool tamam = true;
    for (const auto& [anahtar, deger] : s.items())
        if (deger.is_object() && deger.contains("tamam")) tamam = tamam && deger["tamam"] == true;
    s["tamam"] = tamam;

    yaz(klasor / RAPOR, rapor_metni(s));
    log().info("oz denetim tamam=%s", tamam ? "True" : "False");
    return tamam ? 0 : 1;
}

}  // namespace vesikon::oz_denetim
