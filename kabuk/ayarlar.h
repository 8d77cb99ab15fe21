// The user's settings: six keys kept in memory and stored in ayarlar.json in
// the data folder. Read and write problems are logged as warnings and never
// stop the program.
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "cekirdek/json_dosya.h"

namespace vesikon::ayarlar {

// The keys in file order: "dil", "tema", "sablon", "dpi", "pencere",
// "ozel_olculer". Their defaults are in ayarlar.cpp, beside the writer.
extern const std::array<std::string_view, 6> ANAHTARLAR;

// Added to the settings file's name for the unreadable file kept aside.
inline constexpr std::string_view BOZUK_EKI = ".bozuk";

// Resets every key to its default and takes the known keys from the file.
// No file: silently defaults. A broken file, or one of another user's:
// warning "ayarlar okunamadi: %s" with the error's kind, and defaults for
// all keys.
void yukle();

// Writes all settings, replacing the file only once the new one is complete
// on disk; through the user's own link the file it leads to is replaced
// that way and the link stays (veri_klasoru::dosya_yeri). A
// failed write, or a data folder that is not the user's alone, leaves the old
// file as it was and logs the warning "ayarlar yazilamadi: %s" with the
// error's kind. The caller is not told.
// After a broken file was read, the first write moves that file to
// "ayarlar.json.bozuk" (replacing an older one) and logs "okunamayan ayarlar
// dosyasi saklandi"; it writes nothing while that move fails.
void kaydet();

// The value in memory, else the key's default; null for a key that is not a
// setting. Values are as read from the file: check their type before use.
Json al(std::string_view anahtar);

// Stores the value in memory only; neither key nor value is checked.
void ata(std::string_view anahtar, Json deger);

}  // namespace vesikon::ayarlar
