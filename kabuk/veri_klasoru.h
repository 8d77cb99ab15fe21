// The data folder on disk, private to its user: folders are made open to the
// user only, and the first instance tidies an existing folder at start.
#pragma once

#include <filesystem>

namespace vesikon::veri_klasoru {

// Creates the folder with any missing parents, each made for the user only
// (0700); an existing folder is no error and keeps its permissions. True when
// the folder is there afterwards.
bool ozel_olustur(const std::filesystem::path& klasor);

// For the data folder `veri` when it is this user's own and not a link: takes
// group and other permissions away from it and from the entries the program
// keeps in it (settings and their kept copy, lock, crash file, the log folder
// and its files), and removes the temporary files a settings write left when
// it was cut off ("ayarlar.json." and six letters). Links, entries of other
// users and every other name stay as they are. Only the instance holding the
// lock may call it: another process's settings write may be in progress.
void toparla(const std::filesystem::path& veri);

}  // namespace vesikon::veri_klasoru
