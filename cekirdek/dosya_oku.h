// Reading an input file whole: photos, models, icons, help pages and the
// JSON data files all come in through here, so they all refuse the same
// things.
#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>

namespace vesikon {

// The whole file as bytes, no more than its size. DosyaBulunamadi when it
// does not exist, DosyaHatasi when it cannot be read or is not a regular file
// (a folder, a named pipe, a device such as /dev/zero), which is refused
// without waiting. DosyaCokBuyuk, before anything is read, when the file is
// larger than `en_cok_bayt`.
std::string dosya_oku(const std::filesystem::path& yol,
                      std::uint64_t en_cok_bayt = std::numeric_limits<std::uint64_t>::max());

// Makes reads and writes on `fd`, opened with O_NONBLOCK so that nothing at
// its name could hold the open, wait again as a regular file's do. False,
// with errno set, when the flags cannot be changed.
bool beklemeli_yap(int fd);

// What an open `fd` holds from where it stands to its end, but never more
// than `en_cok_bayt`, in as many reads as that takes: a read may give less
// than it was asked long before the end (a file of /proc or /sys comes a page
// per read, a pipe as it is written). nullopt when a read fails.
std::optional<std::string> sonuna_kadar_oku(
    int fd, std::uint64_t en_cok_bayt = std::numeric_limits<std::uint64_t>::max());

}  // namespace vesikon
