/*
 * Reads a path's POSIX access list and looks in it for a writer the caller does not vouch for. oku
 * fetches the raw attribute and hands it to coz, which checks the bytes and turns them into
 * entries; baska_yazan then judges such entries through the caller's two predicates. No state is
 * kept between calls.
 */
#include "kabuk/erisim_listesi.h"

#include <sys/xattr.h>

#include <cerrno>
#include <string>

namespace vesikon::erisim_listesi {

namespace {

constexpr std::uint32_t SURUM = 2;
constexpr size_t BASLIK = 4;
constexpr size_t GIRDI = 8;

std::uint32_t sayi(std::string_view baytlar, size_t yer, size_t uzunluk) {
    std::uint32_t deger = 0;
    // Runs from the last byte down, so the first ends up lowest: 02 00 00 00 gives 2.
    for (size_t i = uzunluk; i-- > 0;)
        deger = deger << 8 | static_cast<unsigned char>(baytlar[yer + i]);
    return deger;
}

}  // namespace

std::optional<std::vector<Girdi>> coz(std::string_view ozellik) {
    // The size test comes first, so sayi never reads past the end. 28 bytes hold (28 - 4) / 8 = 3
    // entries; a bare header gives an empty list.
    if (ozellik.size() < BASLIK || (ozellik.size() - BASLIK) % GIRDI != 0 ||
        sayi(ozellik, 0, 4) != SURUM)
        return std::nullopt;
    std::vector<Girdi> girdiler;
    for (size_t yer = BASLIK; yer < ozellik.size(); yer += GIRDI)
        girdiler.push_back({static_cast<std::uint16_t>(sayi(ozellik, yer, 2)),
                            static_cast<std::uint16_t>(sayi(ozellik, yer + 2, 2)),
                            sayi(ozellik, yer + 4, 4)});
    return girdiler;
}

std::optional<std::vector<Girdi>> oku(const std::filesystem::path& yol) {
    static constexpr auto AD = "system.posix_acl_access";
    // The list may change between asking its size and reading it.
    for (int deneme = 0; deneme < 3; ++deneme) {
        const ssize_t boy = ::lgetxattr(yol.c_str(), AD, nullptr, 0);
        if (boy < 0 && (errno == ENODATA || errno == ENOTSUP)) return std::vector<Girdi>{};
        if (boy < 0) return std::nullopt;
        std::string baytlar(static_cast<size_t>(boy), '\0');
        const ssize_t okunan = ::lgetxattr(yol.c_str(), AD, baytlar.data(), baytlar.size());
        // The list outgrew the buffer since its size was asked; after the third try errno is still
        // ERANGE.
        if (okunan < 0 && errno == ERANGE) continue;
        if (okunan < 0 && (errno == ENODATA || errno == ENOTSUP)) return std::vector<Girdi>{};
        if (okunan < 0) return std::nullopt;
        // Had the list shrunk, the leftover zero bytes would be taken for entries.
        baytlar.resize(static_cast<size_t>(okunan));
        auto girdiler = coz(baytlar);
        if (!girdiler) errno = EBADMSG;
        return girdiler;
    }
    return std::nullopt;
}

std::optional<Yazan> baska_yazan(const std::vector<Girdi>& girdiler, gid_t sahip_grubu,
                                 const std::function<bool(uid_t)>& guvenilir,
                                 const std::function<bool(gid_t)>& yalniz) {
    // Without a mask nothing limits the named entries.
    std::uint16_t maske = 0xffff;
    // Found before any entry is judged, since the mask also limits entries that precede it.
    for (const auto& g : girdiler)
        if (g.etiket == MASKE) maske = g.izin;
    for (const auto& g : girdiler) {
        // Rights 6 under mask 4 leave 6 & 4 & 2 = 0, so that entry cannot write.
        if ((g.izin & maske & YAZMA) == 0) continue;
        if (g.etiket == KULLANICI && !guvenilir(g.kimlik))
            return Yazan{Yazan::Tur::kullanici, g.kimlik};
        if (g.etiket == GRUP && !yalniz(g.kimlik)) return Yazan{Yazan::Tur::grup, g.kimlik};
        if (g.etiket == SAHIP_GRUBU && !yalniz(sahip_grubu))
            return Yazan{Yazan::Tur::sahip_grubu, sahip_grubu};
    }
    return std::nullopt;
}

}  // namespace vesikon::erisim_listesi
