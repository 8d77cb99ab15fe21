// A folder's POSIX access list, read from its attribute
// "system.posix_acl_access" as the kernel gives it: who besides the owner may
// write there. Where a folder has one, its mode's group bits are only the
// list's mask, so they cannot say who that is.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace vesikon::erisim_listesi {

// One entry: its kind (etiket), its rights and the user or group it names.
struct Girdi {
    std::uint16_t etiket;
    std::uint16_t izin;
    std::uint32_t kimlik;
    bool operator==(const Girdi&) const = default;
};

inline constexpr std::uint16_t SAHIP = 0x01;
inline constexpr std::uint16_t KULLANICI = 0x02;
inline constexpr std::uint16_t SAHIP_GRUBU = 0x04;
inline constexpr std::uint16_t GRUP = 0x08;
inline constexpr std::uint16_t MASKE = 0x10;
inline constexpr std::uint16_t DIGER = 0x20;
inline constexpr std::uint16_t YAZMA = 0x02;

// The entries of the attribute's bytes: a four-byte version 2, then eight
// bytes an entry (tag, rights, id; little-endian). Nothing when the bytes are
// not such a list.
std::optional<std::vector<Girdi>> coz(std::string_view ozellik);

// The access list of `yol` itself, a link not followed: no entries where it
// has none or its file system keeps none. Nothing, with errno set, when it
// cannot be read.
std::optional<std::vector<Girdi>> oku(const std::filesystem::path& yol);

// Someone an entry lets write: a named user, a named group, or the folder's
// own group.
struct Yazan {
    enum class Tur { kullanici, grup, sahip_grubu };
    Tur tur;
    std::uint32_t kimlik;
    bool operator==(const Yazan&) const = default;
};

// The first entry of `girdiler` that lets someone write, after the mask, for
// whom neither `guvenilir` (a user) nor `yalniz` (a group) vouches; the
// folder's own group is `sahip_grubu`. The owner's entry and the one for
// everyone else are the mode's owner and other bits, not asked here.
std::optional<Yazan> baska_yazan(const std::vector<Girdi>& girdiler, gid_t sahip_grubu,
                                 const std::function<bool(uid_t)>& guvenilir,
                                 const std::function<bool(gid_t)>& yalniz);

}  // namespace vesikon::erisim_listesi
