// Every JPEG the program makes, and the ways it writes files. The opened
// photo is never written: a chosen target that is the photo is refused, and
// batch output only ever creates new files. The self-test's files never go
// through a link.
#pragma once

#include <cstdint>
#include <filesystem>
#include <opencv2/core.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "cekirdek/hatalar.h"
#include "sistem/dosya_kimligi.h"
#include "sistem/goruntu.h"

namespace vesikon {

// A name that was to be written as a regular file is something else: a link,
// a folder, a device. Nothing was written through it.
VESIKON_HATA_TURU(DuzenliDosyaDegil, DosyaHatasi);

// GoruntuHatasi yazilamadi with the file system's reason, an errno, so that
// a batch can log why a file failed without naming it, and whether the
// folder took the bytes but refused every name they could take: then the
// name is at fault, not the folder's permissions or the disk's room.
class YazilamadiHatasi : public GoruntuHatasi {
public:
    explicit YazilamadiHatasi(int sistem_hatasi, bool ad_reddedildi = false,
                              std::source_location yer = std::source_location::current())
        : GoruntuHatasi("yazilamadi", yer),
          _sistem_hatasi(sistem_hatasi),
          _ad_reddedildi(ad_reddedildi) {}
    int sistem_hatasi() const noexcept { return _sistem_hatasi; }
    bool ad_reddedildi() const noexcept { return _ad_reddedildi; }

private:
    int _sistem_hatasi;
    bool _ad_reddedildi;
};

inline constexpr int JPEG_KALITE = 95;

// Baseline JFIF at quality 95 without chroma subsampling, the print
// resolution as its density in dots per inch, no other metadata. GecersizDeger
// when dpi does not fit 16 bits; GoruntuHatasi kodlanamadi when the encoder
// fails. The string holds no room beyond the bytes: a batch keeps many.
std::string jpg_kodla(const cv::Mat& bgr, int dpi);

// Whether the two paths name one file: their identities (dosya_kimligi) when
// both files are there, so links and other spellings of a path are seen
// through; else their absolute, normalised paths (mutlak_yol) as text, so a
// path through a folder that does not exist still names the opened photo.
// Never fails.
bool ayni_dosya(const std::filesystem::path& a, const std::filesystem::path& b);

// Writes the JPEG to a chosen target, replacing a file of that name through a
// complete new file renamed over it. GoruntuHatasi uzanti, ozgun_dosya (the
// target is the opened photo), kodlanamadi or yazilamadi.
void jpg_yaz(const cv::Mat& bgr, const std::filesystem::path& hedef, int dpi,
             const std::optional<std::filesystem::path>& ozgun = std::nullopt);

// Creates "<taban>.jpg" in the folder, or "<taban> (2).jpg", " (3)"... when
// taken, and returns its path. Never replaces a file. A name too long for the
// file system loses the end of its photo part (the stem before "-vesikon-").
// A name the folder refuses for its characters is fitted, a step at a time:
// first the characters FAT refuses (: ? * | < > \ " and control characters)
// become "_", then every letter beyond ASCII its plain letter (ş→s, İ→I, é→e)
// or "_" (FAT through FUSE takes no such letter, exFAT through FUSE no bytes
// that are not UTF-8); the free-name rule goes on with the fitted name.
// The bytes are written under a name of their own in the folder
// ("vesikon-<pid>-<n>.gecici") first and take the photo's name only once
// whole on disk, so a photo's name never shows part of a photo, even when the
// program is killed midway. Where the file system has neither a rename that
// keeps off a taken name nor hard links (FAT through FUSE), an empty file
// claims the name and the whole file is renamed over it: a kill between the
// two leaves that empty file under the photo's name, the whole photo beside
// it in its ".gecici". YazilamadiHatasi with the errno, leaving nothing
// behind; ad_reddedildi when no name short enough for the folder is left.
std::filesystem::path yeni_dosyaya_yaz(std::string_view veri, const std::filesystem::path& klasor,
                                       const std::filesystem::path& taban);

// Which file a writer left at a name, and how many bytes it holds.
struct YazilanDosya {
    DosyaKimligi kimlik;
    std::uint64_t bayt = 0;
};

// Writes the bytes as a regular file of the target's folder: a complete new
// file renamed over the name, so a regular file there is replaced, while a
// link there is never written through. DuzenliDosyaDegil when the name is a
// link or anything but a regular file; GoruntuHatasi yazilamadi when the file
// system refuses. Either way nothing is left beside the name.
YazilanDosya duzenli_dosyaya_yaz(std::string_view veri, const std::filesystem::path& hedef);

// The bytes of the file written, read back through its name only while the
// name still holds that very file at its size: never through a link, never
// more than was written. DosyaHatasi, before a byte is read, when the name
// now holds something else (a link, another file, a grown or cut file) or
// cannot be read; DosyaBulunamadi when it is gone.
std::string yazilani_oku(const std::filesystem::path& hedef, const YazilanDosya& yazilan);

namespace goruntu_ic {
// The calls that give a complete file its name, each returning 0 or -1 with
// errno as the system calls do. Tests stand in for them to play a file
// system that lacks some, as FAT through FUSE lacks the first two.
struct AdCagrilari {
    int (*bos_ada_tasi)(const char* eski, const char* yeni);  // rename that never replaces
    int (*sert_bagla)(const char* eski, const char* yeni);    // hard link
    int (*ustune_tasi)(const char* eski, const char* yeni);   // rename that replaces
};
AdCagrilari sistem_cagrilari();

// yeni_dosyaya_yaz through the given calls.
std::filesystem::path yeni_dosyaya_yaz(std::string_view veri, const std::filesystem::path& klasor,
                                       const std::filesystem::path& taban,
                                       const AdCagrilari& cagrilar);

// Writes the bytes to the target through a complete new file in the same
// folder renamed over it; a failure leaves what was there. GoruntuHatasi
// yazilamadi.
void dosyaya_yaz(std::string_view veri, const std::filesystem::path& hedef);
}  // namespace goruntu_ic

}  // namespace vesikon
