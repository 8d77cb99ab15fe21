/*
 * Builds keys that tell whether two paths name one file: stat() supplies device and inode, and
 * when it fails the normalised absolute path stands in. Since var is compared too, a key taken
 * before a file exists never equals one taken after.
 */
#include "sistem/dosya_kimligi.h"

#include <sys/stat.h>

#include <functional>
#include <system_error>

namespace vesikon {

DosyaKimligi dosya_kimligi(const std::filesystem::path& yol) {
    struct stat bilgi {};
    if (::stat(yol.c_str(), &bilgi) == 0) return dosya_kimligi(bilgi);
    return {false, 0, 0, mutlak_yol(yol).native()};
}

DosyaKimligi dosya_kimligi(const struct stat& bilgi) {
    return {true,
            static_cast<std::uint64_t>(bilgi.st_dev),
            static_cast<std::uint64_t>(bilgi.st_ino),
            {}};
}

std::filesystem::path mutlak_yol(const std::filesystem::path& yol) {
    std::error_code hata;
    const std::filesystem::path mutlak = std::filesystem::absolute(yol, hata);
    // Purely textual: /a/x/../b becomes /a/b even where x is a link elsewhere.
    return (hata ? yol : mutlak).lexically_normal();
}

std::size_t DosyaKimligiOzeti::operator()(const DosyaKimligi& k) const noexcept {
    // Equal keys share var, so they take the same branch and hash alike.
    if (!k.var) return std::hash<std::filesystem::path::string_type>{}(k.yol);
    const std::size_t a = std::hash<std::uint64_t>{}(k.aygit);
    const std::size_t d = std::hash<std::uint64_t>{}(k.dugum);
    return a ^ (d + 0x9e3779b97f4a7c15ULL + (a << 6) + (a >> 2));
}

}  // namespace vesikon
