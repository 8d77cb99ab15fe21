#include "sistem/goruntu.h"

#include <QFile>
#include <QString>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <opencv2/core/utils/logger.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <streambuf>

#include "cekirdek/dosya_oku.h"
#include "kabuk/gunluk.h"
#include "sistem/bellek.h"

namespace vesikon {

namespace {

const gunluk::Kaydedici& gunluk_() {
    static const gunluk::Kaydedici kaydedici = gunluk::kaydedici("sistem.goruntu");
    return kaydedici;
}

[[noreturn]] void bellek_yetmiyor(std::uint64_t gereken, std::uint64_t kullanilabilir) {
    gunluk_().warning("bellek yetmiyor: gerekli=%llu kullanilabilir=%llu",
                      static_cast<unsigned long long>(gereken),
                      static_cast<unsigned long long>(kullanilabilir));
    throw BellekYetmiyor("bellek yetmiyor");
}

// The whole file, as every data file is read: only a regular file, never
// more than its size, nor more than the machine can still give. The reason
// is dropped on purpose: a photo's error carries only its code.
std::string dosyayi_oku(const std::filesystem::path& yol, std::uint64_t bellek_bayti) {
    try {
        return dosya_oku(yol, bellek_bayti);
    } catch (const DosyaCokBuyuk&) {
        // The file is larger than what is there, by at least a byte.
        std::error_code hata;
        const auto boy = std::filesystem::file_size(yol, hata);
        bellek_yetmiyor(hata ? bellek_bayti + 1 : boy, bellek_bayti);
    } catch (const DosyaHatasi&) {
        throw GoruntuHatasi("okunamadi");
    }
}

// Formats the decoder reads straight from memory. For some others (Radiance,
// OpenEXR, Sun raster, PFM, DICOM, GDAL's) it first copies the bytes into a
// file in the system's temporary folder, which a photo must never reach. Data
// that only starts like ours (FF D8 without a marker after it, a WebP whose
// header its reader declines) is offered to every reader in turn, and the
// DICOM and GDAL readers claim it by "DICM" at byte 128 or "DTED" at 140.
bool bellekten_cozulur(std::string_view v) {
    const auto basi = [&](std::string_view imza) { return v.substr(0, imza.size()) == imza; };
    const auto konumda = [&](std::size_t k, std::string_view imza) {
        return v.size() >= k && v.substr(k, imza.size()) == imza;
    };
    if (konumda(128, "DICM") || konumda(140, "DTED")) return false;
    return basi("\xFF\xD8") || basi("\x89PNG\r\n\x1A\n") || basi("BM") ||
           basi(std::string_view("II*\0", 4)) || basi(std::string_view("MM\0*", 4)) ||
           (basi("RIFF") && v.size() >= 12 && v.substr(8, 4) == "WEBP");
}

// Takes every character and keeps none.
class Yutucu : public std::streambuf {
protected:
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

}  // namespace

void kutuphaneleri_sustur() {
    cv::utils::logging::setLogLevel(cv::utils::logging::LOG_LEVEL_SILENT);
    static Yutucu yutucu;
    std::cerr.rdbuf(&yutucu);
}

std::string dosya_uzantisi(const std::filesystem::path& yol) {
    const std::u8string ad = yol.filename().u8string();
    const auto nokta = ad.rfind(u8'.');
    if (nokta == std::u8string::npos || nokta == 0 || nokta + 1 == ad.size()) return {};
    std::string uzanti(ad.begin() + static_cast<std::ptrdiff_t>(nokta), ad.end());
    for (char& c : uzanti)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return uzanti;
}

cv::Mat oku(const std::filesystem::path& yol) {
    const std::string uzanti = dosya_uzantisi(yol);
    if (uzanti == ".heic" || uzanti == ".heif") throw GoruntuHatasi("heic");
    if (std::find(OKUNAN_UZANTILAR.begin(), OKUNAN_UZANTILAR.end(), uzanti) ==
        OKUNAN_UZANTILAR.end())
        throw GoruntuHatasi("bicim");
    const std::uint64_t bellek = kullanilabilir_bellek();
    return goruntu_ic::baytlari_coz(dosyayi_oku(yol, bellek), bellek);
}

namespace goruntu_ic {
cv::Mat baytlari_coz(std::string_view veri, std::uint64_t bellek_bayti) {
    if (veri.empty()) throw GoruntuHatasi("bos");
    const auto* p = reinterpret_cast<const std::uint8_t*>(veri.data());
    if (veri.size() >= 2 && p[0] == 0xFF && p[1] == 0xD8) {
        const JpegYapisi yapi = jpeg_yapisi(veri);
        if (!yapi.tam) throw GoruntuHatasi("kesik");
        if (yapi.tarama > EN_COK_TARAMA) throw GoruntuHatasi("bozuk");
    }
    if (!bellekten_cozulur(veri) || veri.size() > static_cast<std::size_t>(INT_MAX))
        throw GoruntuHatasi("bozuk");
    // Judged by the header before a pixel is made: a size the decoder would
    // refuse or more data than the file's bytes can code is damage; more
    // memory than the machine can give now is not.
    const auto baslik = baslik_oku(veri);
    if (!baslik || !cozucu_sinirinda(*baslik) || veri.size() < baslik->en_az_bayt)
        throw GoruntuHatasi("bozuk");
    if (const auto gereken = gereken_bellek(*baslik, veri.size()); gereken > bellek_bayti)
        bellek_yetmiyor(gereken, bellek_bayti);

    cv::Mat goruntu;
    if (p[0] == 0xFF && jpeg_dogrudan_coz(p, veri.size(), goruntu)) return goruntu;
    const cv::Mat bayt(1, static_cast<int>(veri.size()), CV_8U, const_cast<char*>(veri.data()));
    try {
        goruntu = cv::imdecode(bayt, cv::IMREAD_COLOR);
    } catch (const cv::Exception& h) {
        // OpenCV refuses a size beyond its limits with an assertion that
        // escapes its own error handling: no image, as for any damage. Running
        // out of memory is not the file's fault and goes on.
        if (h.code != cv::Error::StsAssert) throw;
    }
    if (goruntu.empty()) throw GoruntuHatasi("bozuk");
    return goruntu;
}
}  // namespace goruntu_ic

KucukKopya kucult(const cv::Mat& bgr, int en_uzun) {
    const int h = bgr.rows;
    const int w = bgr.cols;
    const double k = std::min(1.0, static_cast<double>(en_uzun) / std::max(h, w));
    if (k == 1.0) return {bgr, 1.0};
    // Halves go to the even neighbour here, unlike mm_px.
    const int yeni_w = std::max(1, static_cast<int>(std::nearbyint(w * k)));
    const int yeni_h = std::max(1, static_cast<int>(std::nearbyint(h * k)));
    cv::Mat kucuk;
    goruntu_ic::alan_kucult(bgr, kucuk, cv::Size(yeni_w, yeni_h));
    return {kucuk, k};
}

namespace goruntu_ic {
QString qt_yolu(const std::filesystem::path& yol) {
#ifdef _WIN32
    return QString::fromStdWString(yol.wstring());
#else
    return QFile::decodeName(QByteArray::fromStdString(yol.native()));
#endif
}
}  // namespace goruntu_ic

}  // namespace vesikon
