// Photo files into upright pixels, and the one error kind for everything that
// can go wrong with an image file. Nothing here keeps or reports a path: an
// error carries only its code, which the windows turn into text through the
// key "goruntu.hata." + code.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <opencv2/core.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "cekirdek/hatalar.h"

class QString;

namespace vesikon {

// Codes: heic, bicim, okunamadi, bos, kesik, bozuk (reading); uzanti,
// ozgun_dosya, kodlanamadi, yazilamadi, uzanti_pdf (writing).
class GoruntuHatasi : public Hata {
public:
    explicit GoruntuHatasi(const std::string& kod,
                           std::source_location yer = std::source_location::current())
        : Hata(kod, yer), _kod(kod) {}
    std::string_view tur_adi() const noexcept override { return "GoruntuHatasi"; }
    const std::string& kod() const noexcept { return _kod; }

private:
    std::string _kod;
};

// A whole photo that the memory this process can still take would not hold
// beside its working copies. The machine's fault, not the file's: no code of
// its own, so the workers report it as "beklenmeyen".
VESIKON_HATA_TURU(BellekYetmiyor, Hata);

// The extensions that can be opened, lower case, in the order of the filters.
inline constexpr std::array<std::string_view, 3> OKUNAN_UZANTILAR = {".jpg", ".jpeg", ".png"};
// Longest side of the on-screen working copy.
inline constexpr int EKRAN_KOPYASI = 1600;

// The final component's text from its last dot, lower-cased; empty when that
// dot is the component's first or last character or there is none.
std::string dosya_uzantisi(const std::filesystem::path& yol);

// Reads a JPEG or PNG file into an upright 8-bit BGR image (EXIF orientation
// applied, alpha dropped, grey expanded, deep samples reduced). The format is
// taken from the bytes, not the name. GoruntuHatasi heic, bicim, okunamadi,
// bos, kesik or bozuk; bozuk also, before a pixel is made, for a header
// without a size the decoder would take as it is, an image beyond the
// decoder's limits or larger than its file can code, or a JPEG of more than
// EN_COK_TARAMA scans. BellekYetmiyor, logged with the bytes needed and
// available, before a pixel is made, for a file or image that the memory
// this process can still take would not hold beside its working copies.
cv::Mat oku(const std::filesystem::path& yol);

// Turns off what OpenCV prints on the console for a damaged file: its log,
// whose level also decides whether it shows libtiff's warnings, and the
// lines its decoder writes straight to std::cerr. The program says what it
// found in its own log, and writes its own console lines through stdio,
// never std::cerr. (libpng and libjpeg in OpenCV's readers still print
// through stdio, which OpenCV gives no way to redirect.) Called at start,
// before any thread.
void kutuphaneleri_sustur();

// The working copy and the factor that takes photo points into it.
struct KucukKopya {
    cv::Mat goruntu;
    double olcek = 1.0;
};

// Shrinks so the longer side is at most `en_uzun`. An image small enough is
// returned itself, shared, with the factor 1.0.
KucukKopya kucult(const cv::Mat& bgr, int en_uzun);

namespace goruntu_ic {
// The path as Qt's file classes take it.
QString qt_yolu(const std::filesystem::path& yol);
// What oku does with the file's bytes once read, on a machine that can still
// give `bellek_bayti`: GoruntuHatasi bos, kesik or bozuk, the last also, before
// a pixel is made, for an image its file cannot hold; BellekYetmiyor for one
// the machine cannot take.
cv::Mat baytlari_coz(std::string_view veri, std::uint64_t bellek_bayti);
// OpenCV's limits on the images it decodes: a side, and the pixels of one.
inline constexpr std::uint64_t EN_COK_KENAR = std::uint64_t{1} << 20;
inline constexpr std::uint64_t EN_COK_PIKSEL = std::uint64_t{1} << 30;
// What a photo file's header says, read without decoding it.
struct Baslik {
    std::uint64_t genislik = 0;
    std::uint64_t yukseklik = 0;
    // What the decoder holds beside the pixels, such as the coefficients of
    // a JPEG that comes in several scans or the buffers of one TIFF tile.
    std::uint64_t cozucu_bayti = 0;
    // The fewest bytes a whole file with this header has: its image's data
    // at the most its coding can pack into a byte. 0 where the coding sets
    // no such bound.
    std::uint64_t en_az_bayt = 0;
};
// A Huffman-coded JPEG spends at least one bit on every 8x8 block of every
// component, so its file holds at most 512 pixels per byte; no real photo
// comes near that with arithmetic coding either.
inline constexpr std::uint64_t JPEG_BAYT_BASINA_PIKSEL = 512;
// Every scan of a JPEG walks all blocks of its components, even a scan
// without data, so a small file of many scans decodes for minutes. Real
// progressive photos have about ten; libjpeg-turbo's own guard stops at 500.
inline constexpr std::size_t EN_COK_TARAMA = 500;
// The header of the formats oku decodes; nothing when it holds no size.
std::optional<Baslik> baslik_oku(std::string_view veri);
// Whether the size is within EN_COK_KENAR and EN_COK_PIKSEL.
bool cozucu_sinirinda(const Baslik& b);
// The most memory that opening such an image, finding its face and saving
// its frame take at once, for an image within the decoder's limits.
std::uint64_t gereken_bellek(const Baslik& b, std::uint64_t dosya_bayti);
// What walking a JPEG's segments by their lengths finds: whether its own
// data reaches its end-of-image marker, and how many scans come before it.
// An embedded thumbnail's markers do not count, and bytes appended after the
// image (a phone's motion video, maker data) are ignored.
struct JpegYapisi {
    bool tam = false;
    std::size_t tarama = 0;
};
JpegYapisi jpeg_yapisi(std::string_view veri);
// 16 and 32-bit numbers in either byte order.
unsigned oku16(const std::uint8_t* p, bool kucuk_uclu);
std::uint32_t oku32(const std::uint8_t* p, bool kucuk_uclu);
// Where the first entry of `etiket` in the first IFD of a TIFF structure (a
// TIFF file, or a JPEG's Exif data) begins, and the structure's byte order;
// nothing when the structure or the entry is not there.
struct TiffGirisi {
    std::size_t yer = 0;
    bool kucuk_uclu = false;
};
std::optional<TiffGirisi> tiff_girisi(const std::uint8_t* tiff, std::size_t n, unsigned etiket);
// Decodes a grey or colour JPEG into upright BGR pixels exactly as OpenCV
// would; false, with nothing kept, for anything it leaves to OpenCV.
bool jpeg_dogrudan_coz(const std::uint8_t* veri, std::size_t boy, cv::Mat& sonuc);
// cv::resize with INTER_AREA, the same pixels, quicker for 8-bit BGR shrunk
// by a factor that is not a whole number.
void alan_kucult(const cv::Mat& kaynak, cv::Mat& hedef, cv::Size boyut);
// The longest side cv::warpAffine takes.
inline constexpr int EGME_SINIRI = 32766;
// cv::warpAffine with INTER_LINEAR and the border `kenar` (black for
// BORDER_CONSTANT), also for an image wider or taller than EGME_SINIRI: such
// an image is first cut to the part the output reads, and that part shrunk
// when it is still too large. An image within the limit is warped as it is.
cv::Mat afin_donustur(const cv::Mat& kaynak, const cv::Mat& donusum, cv::Size boyut, int kenar);
}  // namespace goruntu_ic

}  // namespace vesikon
