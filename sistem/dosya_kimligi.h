// What makes two paths one file, worked out once per path: the queue keeps it
// for every photo, and comparing two of them is ayni_dosya.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace vesikon {

// Device and inode when the file can be looked at (so links and other
// spellings of a path are seen through), else the absolute, normalised path
// as written.
struct DosyaKimligi {
    bool var = false;  // device and inode hold, yol is empty
    std::uint64_t aygit = 0;
    std::uint64_t dugum = 0;
    std::filesystem::path::string_type yol;

    bool operator==(const DosyaKimligi&) const = default;
};

// One stat() of the path; never fails.
DosyaKimligi dosya_kimligi(const std::filesystem::path& yol);
// The identity of what a stat() or fstat() looked at.
DosyaKimligi dosya_kimligi(const struct stat& bilgi);

// The path made absolute against the working folder with "." and ".."
// resolved as text; the path itself, normalised, when there is no working
// folder to be had.
std::filesystem::path mutlak_yol(const std::filesystem::path& yol);

struct DosyaKimligiOzeti {
    std::size_t operator()(const DosyaKimligi& k) const noexcept;
};

}  // namespace vesikon
