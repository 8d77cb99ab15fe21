// The windowless self-test: `vesikon --oz-denetim DIR` checks the installed
// package, the face models and the basic jobs, and writes "oz_denetim.json"
// with "tek.jpg" and "sayfa.jpg" into DIR. Runs before any Qt application
// object exists.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cekirdek/hatalar.h"
#include "cekirdek/json_dosya.h"

namespace vesikon {
class YuzAlgilayici;
}

namespace vesikon::oz_denetim {

// A required element that is not there (no template with a wanted key).
VESIKON_HATA_TURU(EksikOge, Hata);

// The report's name in the self-test folder.
inline constexpr std::string_view RAPOR = "oz_denetim.json";
// The template whose sizes the basic jobs check.
inline constexpr std::string_view DENEME_OLCUSU = "icao_genel";
inline constexpr int DENEME_DPI = 300;

// Qt plug-in kinds with a sub-folder and a file-name pattern of theirs. The
// style counts as present when the style the theme picks is available: Qt may
// carry it built in, with no plug-in file at all.
struct EklentiTuru {
    std::string_view tur;
    std::string_view klasor;
    std::string_view desen;  // empty: the theme's style is asked for instead
};
inline constexpr std::array<EklentiTuru, 4> EKLENTI_TURLERI{{
    {"platform", "platforms", "libqxcb*.so"},
    {"stil", "styles", ""},
    {"svg_simge", "iconengines", "libqsvgicon*.so"},
    {"svg", "imageformats", "libqsvg*.so"},
}};

// Creates the folder, runs the three steps in order, writes the report and
// logs "oz denetim tamam=%s". 0 when every step passed, else 1. An error
// while creating the folder or writing the report is not caught; a report
// that cannot be written takes the earlier one with it, and says so on the
// console. Every file is written only as a regular file of the folder: an
// output name that is a link or anything else fails its step (or the run,
// for the report) with DuzenliDosyaDegil and a line on the console.
int calistir(const std::filesystem::path& klasor);

// Runs one step and records {tamam, ms}, or {tamam: false, hata: kind} with
// the error line "oz denetim adim=%s tur=%s" when it raises.
void _adim(Json& sonuc, std::string_view ad, const std::function<bool()>& islev);

// The steps. Each writes its data members into the report and returns whether
// it passed; errors reach _adim.
bool _paket(Json& s);
bool _model(Json& s, const std::filesystem::path& klasor, YuzAlgilayici& algilayici);
bool _ucretsiz(Json& s, const std::filesystem::path& klasor);

// The report as written: one blank per level, no line end after the last brace.
std::string rapor_metni(const Json& rapor);

namespace ic {
// The folders searched for Qt's plug-ins, in order: Qt's plug-in path, the
// library paths, "qt-plugins" of the program's Qt package folder.
std::vector<std::filesystem::path> eklenti_klasorleri();
// Whether some folder holds an entry under `alt` whose name fits `desen`.
bool eslesen_var(const std::vector<std::filesystem::path>& klasorler, std::string_view alt,
                 std::string_view desen);
// The JFIF density of a JPEG in dots per inch, or none without one.
std::optional<std::pair<int, int>> jfif_dpi(std::string_view jpeg);
// Lower-case hexadecimal SHA-256 of the bytes.
std::string sha256(std::string_view veri);
// _ucretsiz, calling `yazildiktan_sonra` once both outputs are written and
// before either is read back: tests change the folder there, as another
// program could.
bool ucretsiz(Json& s, const std::filesystem::path& klasor,
              const std::function<void()>& yazildiktan_sonra);
}  // namespace ic

}  // namespace vesikon::oz_denetim
