// The data folder on disk, private to its user: folders are made open to the
// user only, and nothing is used that another user could have placed or can
// change: a folder or link of another user, a folder others may write to, or
// one on the way to it that others could change. The user's own links are
// followed. Files in it are replaced whole, and the first instance tidies an
// existing folder at start.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cekirdek/hatalar.h"

namespace vesikon::veri_klasoru {

// Creates the folder with any missing parents, each made for the user only
// (0700); an existing folder is no error and keeps its permissions. True when
// the folder is there afterwards.
bool ozel_olustur(const std::filesystem::path& klasor);

// Why a folder or file must not hold the user's data.
enum class Sorun {
    olusturulamadi,
    ulasilamaz,      // the system's error `hata` when it is looked at
    ayirt_edilemez,  // the user shows as the overflow id: every owner looks alike
    bag,             // a link another user owns
    bag_sonu_yok,    // links that lead to links further than the system follows
    klasor_degil,
    dosya_degil,  // not a regular file
    baskasinin,
    baskalarina_acik,
};

// A refusal: the problem and where it lies, the checked path itself (links
// resolved) or a folder or link on the way to it.
struct Red {
    // For baskalarina_acik when not everyone may write: who else may.
    enum class Yazan { yok, grup, listedeki_kullanici, listedeki_grup };
    Sorun sorun;
    std::filesystem::path yer;
    Yazan yazan = Yazan::yok;
    // The group's or user's name, or its number when it has none.
    std::string ad = {};
    // ulasilamaz, and baskalarina_acik for an access list that cannot be
    // read: the system's error.
    int hata = 0;
    bool operator==(const Red&) const = default;
};

// How closed to others a folder must be. `yazilamaz`: nobody else may write
// in it (a group may when nobody else can be in it); `kapali`: nobody else
// may do anything.
enum class Erisim { yazilamaz, kapali };

// Only the user and root may own what leads to the user's files.
bool guvenilir_sahip(uid_t sahip);

// The id under which a user namespace shows every owner it does not map (the
// overflow id, "nobody"), when the namespace maps neither that id nor root
// (uid 0 inside): then an owner shown so is someone outside, root or any
// other user. Nothing in the first namespace, which maps every id; nothing
// where root inside is mapped (--map-root-user, a container's own root):
// there an owner shown so is not that root and counts as another user; and
// nothing when the files under `kok` (proc/self/uid_map,
// proc/sys/kernel/overflowuid) cannot tell.
std::optional<uid_t> disaridaki_sahip(const std::filesystem::path& kok = "/");

// What telling who may be in a group needs of an entry of the user database
// and of one of the group database.
struct Hesap {
    std::string ad;
    uid_t uid;
    gid_t grup;  // the primary group
};
struct GrupKaydi {
    std::string ad;
    gid_t gid;
    std::vector<std::string> uyeler;
};

// The groups a user other than `kullanici` and root may be in, from every
// entry of the two databases: another user's primary group, and a group that
// an entry lists another user in, or a name the user database does not know.
// Root counts as no other user: it may write anywhere.
std::set<gid_t> baskalarinin_gruplari(uid_t kullanici, const std::vector<Hesap>& hesaplar,
                                      const std::vector<GrupKaydi>& gruplar);

// True only on the databases' word that no user but this one and root can be
// in the group, whatever its name: the group has an entry and is none of
// baskalarinin_gruplari. The user and the group databases are each read whole
// once per run, when this is first asked. A user database whose entries do
// not hold the user's own account was not read (a file that cannot be opened
// reads as empty), and every group then counts as shared; so does a group
// with no entry, as all are where the group database cannot be read, and one
// the user namespace does not map (eslenmeyen_kimlik).
bool grup_yalniz_kullanicinin(gid_t grup);

// The overflow id under which a user namespace shows the user ("uid") or
// group ("gid") ids it does not map, when no id of that value is mapped;
// nothing where it is, as in the first namespace, which maps every id. Where
// the files under `kok` (proc/sys/kernel/overflow<tur>, proc/self/<tur>_map)
// cannot tell, the id counts as unmapped, 65534 unless the first says
// otherwise.
std::optional<std::uint32_t> eslenmeyen_kimlik(std::string_view tur,
                                               const std::filesystem::path& kok = "/");

// True when the user `kullanici` is the overflow id, in a user namespace that
// does not map every id (read from the files under `kok` as eslenmeyen_kimlik
// reads them): every owner the namespace does not map then shows as the user
// does, whether the namespace leaves the user's own id unmapped or maps
// another id to it.
bool tasma_kimligindesin(uid_t kullanici, const std::filesystem::path& kok = "/");

// Makes `klasor` as ozel_olustur does when it is missing, then tells why it
// must not be used, or nothing when it may. Links on the way, the folder's
// own included, are followed when the user or root owns them; every folder
// passed on the way must be the user's or root's and not open to others'
// writing, through its mode or an entry of its access list, unless its
// sticky bit keeps them from what is not theirs. In a user namespace a
// folder on the way that shows as disaridaki_sahip counts as root's, though
// it may be another user's, unless others may write to it; a link that shows
// so is never followed, as another user's. Where the user is the overflow id
// (tasma_kimligindesin), nothing is told apart and everything is refused. The
// folder itself must be the user's own and closed to others as `erisim`
// says; a `yazilamaz` folder that others may write to through its group or
// its access list is narrowed to the user alone. Otherwise another user
// could have put links in it, or could put them there later.
std::optional<Red> hazirla(const std::filesystem::path& klasor, Erisim erisim = Erisim::yazilamaz);

// Where the user's file `dosya` leads, through the user's own links: the
// path without links in `gercek`, and a refusal as hazirla's for what is on
// the way, or when the file there is not regular or is another user's. A
// missing file is no refusal.
std::optional<Red> dosya_yeri(const std::filesystem::path& dosya, std::filesystem::path& gercek);

// A folder or file the user's data would go in must not or cannot be used;
// nothing was written there. konsol() says what and why in English, with the
// paths: for the console, never for the log.
class Reddedildi : public DosyaHatasi {
public:
    Reddedildi(std::string konsol, std::source_location yer)
        : DosyaHatasi("reddedildi", yer), _konsol(std::move(konsol)) {}
    const std::string& konsol() const { return _konsol; }

private:
    std::string _konsol;
};

// The data folder or its log folder.
class KlasorReddedildi : public Reddedildi {
public:
    KlasorReddedildi(const std::filesystem::path& klasor, const Red& red,
                     std::source_location yer = std::source_location::current());
    std::string_view tur_adi() const noexcept override { return "KlasorReddedildi"; }
};

// A file in the data folder: refused as `red` says, or it could not be
// opened with the system's error `hata`.
class DosyaReddedildi : public Reddedildi {
public:
    DosyaReddedildi(const std::filesystem::path& dosya, const Red& red,
                    std::source_location yer = std::source_location::current());
    DosyaReddedildi(const std::filesystem::path& dosya, int hata,
                    std::source_location yer = std::source_location::current());
    std::string_view tur_adi() const noexcept override { return "DosyaReddedildi"; }
};

// Opens the user's file `dosya` with `bayraklar` (O_CREAT makes it for the
// user alone) where dosya_yeri says it leads, and gives the descriptor and
// that path. Raises DosyaReddedildi when it is refused, cannot be opened, or
// is not then a regular file of the user's or root's; a named pipe or a
// device there is refused without waiting for it.
int ac(const std::filesystem::path& dosya, int bayraklar, std::filesystem::path& gercek);

// Replaces `dosya` by a file holding `icerik`, open to the user only: the
// bytes go to a new file beside it (its name, a dot and six letters) and take
// the name only once they are all on disk, so a crash or a full disk midway
// leaves the old file whole. A link at the name is replaced itself, never
// what it points to. An existing file the user may not write is left alone.
// Raises DosyaHatasi; no temporary file stays behind.
void yerine_yaz(const std::filesystem::path& dosya, std::string_view icerik);

// For the data folder `veri` when it is this user's own (hazirla accepted
// it, a link to it included): takes
// group and other permissions away from it and from the entries the program
// keeps in it (settings and their kept copy, lock, crash file, the log folder
// and its files), and removes the temporary files a settings write left when
// it was cut off. Links, entries of other users and every other name stay as
// they are. Only the instance holding the lock may call it: another process's
// settings write may be in progress.
void toparla(const std::filesystem::path& veri);

}  // namespace vesikon::veri_klasoru
