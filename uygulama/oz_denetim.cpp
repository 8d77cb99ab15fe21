#include "uygulama/oz_denetim.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>

#include "kabuk/derleme.h"
#include "kabuk/gunluk.h"
#include "kabuk/surum.h"
#include "sistem/algilama.h"
#include "sistem/goruntu.h"
#include "sistem/jpeg.h"

namespace vesikon::oz_denetim {

namespace {

const gunluk::Kaydedici& log() {
    static const gunluk::Kaydedici k = gunluk::kaydedici("oz_denetim");
    return k;
}

void klasor_olustur(const std::filesystem::path& klasor) {
    std::error_code hata;
    std::filesystem::create_directories(klasor, hata);
    if (!hata && std::filesystem::is_directory(klasor)) return;
    // Whoever ran it reads the console; English, as no language is chosen.
    const std::string neden = hata ? hata.message() : "it is not a folder";
    std::fprintf(stderr, "%s self-test cannot run: the folder %s cannot be created: %s.\n",
                 std::string(AD).c_str(), klasor.c_str(), neden.c_str());
    throw DosyaHatasi("oz denetim klasoru olusturulamadi");
}

// The console is where whoever ran the self-test looks; the log never names
// a file.
void konsola(const std::string& satir) { std::fprintf(stderr, "oz denetim: %s\n", satir.c_str()); }

void duzenli_degil(const DuzenliDosyaDegil& hata) {
    konsola(std::string(hata.what()) +
            " duzenli bir dosya degil (bag, klasor ya da aygit); hicbir sey yazilmadi");
}

// A report that could not be written must not leave an earlier one saying
// more than this run found: it goes, or a link at its name, whose target
// stays as it is.
void onceki_raporu_kaldir(const std::filesystem::path& rapor) {
    const std::string ad(RAPOR);
    struct stat durum {};
    const bool kaldirildi = ::lstat(rapor.c_str(), &durum) == 0 &&
                            (S_ISREG(durum.st_mode) || S_ISLNK(durum.st_mode)) &&
                            ::unlink(rapor.c_str()) == 0;
    if (!kaldirildi)
        konsola("rapor yazilamadi");
    else if (S_ISLNK(durum.st_mode))
        konsola("rapor yazilamadi; " + ad + " bagi kaldirildi, hedefine dokunulmadi");
    else
        konsola("rapor yazilamadi; onceki " + ad + " silindi");
}

// Replaces the report only once the new one is complete on disk, and only
// as a regular file of the folder.
void raporu_yaz(const std::filesystem::path& klasor, const std::string& metin) {
    const std::filesystem::path rapor = klasor / RAPOR;
    try {
        duzenli_dosyaya_yaz(metin, rapor);
    } catch (const DuzenliDosyaDegil& hata) {
        duzenli_degil(hata);
        onceki_raporu_kaldir(rapor);
        throw;
    } catch (const GoruntuHatasi&) {
        onceki_raporu_kaldir(rapor);
        throw DosyaHatasi("oz denetim raporu yazilamadi");
    }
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
    } catch (const DuzenliDosyaDegil& hata) {
        tur = hata_tur_adi(hata);
        duzenli_degil(hata);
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

    raporu_yaz(klasor, rapor_metni(s));
    log().info("oz denetim tamam=%s", tamam ? "True" : "False");
    return tamam ? 0 : 1;
}

}  // namespace vesikon::oz_denetim
