// Where the program keeps the user's files: one data folder per user under the
// local application data area. Only paths are computed here; the code that
// first needs a folder creates it.
#pragma once

#include <filesystem>

namespace vesikon::yollar {

// LOCALAPPDATA/Vesikon when the variable is set (and not empty). Otherwise
// the folder Vesikon in the XDG data home, XDG_DATA_HOME when it is an
// absolute path or else ~/.local/share; but while that folder does not exist,
// a ~/AppData/Local/Vesikon that earlier versions made keeps being used.
// Computed once, on first use; a later change of the environment has no
// effect. Raises DosyaHatasi when neither the variables nor a home folder
// give a place.
const std::filesystem::path& veri_dizini();
// <data folder>/log, which holds vesikon.log and its rotated copies.
const std::filesystem::path& gunluk_dizini();
// <data folder>/cokme.log, the native crash reports.
const std::filesystem::path& cokme_dosyasi();
// <data folder>/ayarlar.json.
const std::filesystem::path& ayarlar_dosyasi();

namespace ic {
// The data folder for the given LOCALAPPDATA, XDG_DATA_HOME and home folder
// values (any may be null or empty); the cached paths above use the
// process's own.
std::filesystem::path veri_dizini_hesapla(const char* yerel, const char* xdg, const char* ev);
}  // namespace ic

}  // namespace vesikon::yollar
