// The data folder on disk, private to its user: folders are made open to the
// user only, a folder that others own or may write to is never used, files in
// it are replaced whole and never written through a link, and the first
// instance tidies an existing folder at start.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>

#include "cekirdek/hatalar.h"

namespace vesikon::veri_klasoru {

// Creates the folder with any missing parents, each made for the user only
// (0700); an existing folder is no error and keeps its permissions. True when
// the folder is there afterwards.
bool ozel_olustur(const std::filesystem::path& klasor);

// Why a folder must not hold the user's files.
enum class Sorun { olusturulamadi, bag, klasor_degil, baskasinin, baskalarina_acik };

// How closed to others a folder must be. `yazilamaz`: nobody else may write
// in it (the user's own group may); `kapali`: nobody else may do anything.
enum class Erisim { yazilamaz, kapali };

// Makes `klasor` as ozel_olustur does when it is missing, then tells why it
// must not be used, or nothing when it may: it must be a real folder (not a
// link), this user's own and closed to others as `erisim` says. Otherwise
// another user could have put links in it, or could put them there later.
std::optional<Sorun> hazirla(const std::filesystem::path& klasor,
                             Erisim erisim = Erisim::yazilamaz);

// The log's set-up refuses the data folder or its log folder; nothing was
// written in it. The path is for the console, never for the log.
class KlasorReddedildi : public DosyaHatasi {
public:
    KlasorReddedildi(std::filesystem::path klasor, Sorun sorun,
                     std::source_location yer = std::source_location::current())
        : DosyaHatasi("klasor reddedildi", yer), _klasor(std::move(klasor)), _sorun(sorun) {}
    std::string_view tur_adi() const noexcept override { return "KlasorReddedildi"; }
    const std::filesystem::path& klasor() const { return _klasor; }
    Sorun sorun() const { return _sorun; }

private:
    std::filesystem::path _klasor;
    Sorun _sorun;
};

// Replaces `dosya` by a file holding `icerik`, open to the user only: the
// bytes go to a new file beside it (its name, a dot and six letters) and take
// the name only once they are all on disk, so a crash or a full disk midway
// leaves the old file whole. A link at the name is replaced itself, never
// what it points to. An existing file the user may not write is left alone.
// Raises DosyaHatasi; no temporary file stays behind.
void yerine_yaz(const std::filesystem::path& dosya, std::string_view icerik);

// For the data folder `veri` when it is this user's own and not a link: takes
// group and other permissions away from it and from the entries the program
// keeps in it (settings and their kept copy, lock, crash file, the log folder
// and its files), and removes the temporary files a settings write left when
// it was cut off. Links, entries of other users and every other name stay as
// they are. Only the instance holding the lock may call it: another process's
// settings write may be in progress.
void toparla(const std::filesystem::path& veri);

}  // namespace vesikon::veri_klasoru
