// Single-colour icons: an SVG of the theme's icon folder (Fluent UI System
// Icons, 20-pixel drawings) painted in the text colour in force. Made anew on
// every call, so a caller makes its icons again on tema_degisti_sinyali().
#pragma once

#include <QIcon>
#include <QString>
#include <filesystem>

namespace vesikon::orlavik_tema {

// The icon folder arayuz/orlavik_tema/simgeler beside the program, absolute
// with links resolved, fixed on first use.
const std::filesystem::path& simgeler_klasoru();

// The file name of the icon `ad`: "ic_fluent_<ad>_20_<regular|filled>.svg".
QString simge_dosya_adi(const QString& ad, bool dolu = false);

// The icon simge_dosya_adi(ad, dolu) as a boyut x boyut
// pixmap on a transparent background, its "#212121" shapes in the metin
// colour. Never an empty icon: DosyaBulunamadi when the file is missing (the
// message lists the icons present), GecersizDeger when the file is not
// UTF-8, lacks "#212121" or is not an SVG that Qt can draw, or when boyut is
// not positive; DosyaHatasi when it cannot be read.
QIcon simge(const QString& ad, int boyut = 20, bool dolu = false);

namespace ic {
// simge over another folder.
QIcon simge(const std::filesystem::path& klasor, const QString& ad, int boyut, bool dolu);
}  // namespace ic

}  // namespace vesikon::orlavik_tema
