#include "sistem/jpeg.h"

#include <fcntl.h>
#include <jpeglib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QSaveFile>
#include <QString>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <limits>
#include <new>
#include <utility>

#include "cekirdek/dosya_oku.h"
#include "cekirdek/hatalar.h"
#include "kabuk/hepsini_yaz.h"
#include "sistem/dosya_kimligi.h"
#include "sistem/goruntu.h"

namespace vesikon {

namespace {

// libjpeg reports errors by calling back; the callback jumps back to the
// encoder's entry. Everything the jump crosses is libjpeg's C code, and the
// state lives here rather than in locals of the frame that set the jump.
struct Kodlayici {
    jpeg_compress_struct bilgi{};
    jpeg_error_mgr hata{};
    jpeg_destination_mgr hedef{};
    std::jmp_buf donus{};
    bool olusturuldu = false;
    std::string cikti;
    const cv::Mat* bgr = nullptr;
    int dpi = 0;
};

Kodlayici& kodlayici(j_common_ptr bilgi) { return *static_cast<Kodlayici*>(bilgi->client_data); }

[[noreturn]] void hata_cik(j_common_ptr bilgi) { std::longjmp(kodlayici(bilgi).donus, 1); }

void mesaj_yok(j_common_ptr) {}

void hedef_baslat(j_compress_ptr bilgi) {
    auto& k = kodlayici(reinterpret_cast<j_common_ptr>(bilgi));
    bilgi->dest->next_output_byte = reinterpret_cast<JOCTET*>(k.cikti.data());
    bilgi->dest->free_in_buffer = k.cikti.size();
}

// Called when the whole buffer is full: double it.
boolean hedef_bosalt(j_compress_ptr bilgi) {
    auto& k = kodlayici(reinterpret_cast<j_common_ptr>(bilgi));
    const std::size_t dolu = k.cikti.size();
    bool oldu = true;
    try {
        k.cikti.resize(dolu * 2);
    } catch (const std::bad_alloc&) {
        oldu = false;
    }
    if (!oldu) hata_cik(reinterpret_cast<j_common_ptr>(bilgi));
    bilgi->dest->next_output_byte = reinterpret_cast<JOCTET*>(k.cikti.data() + dolu);
    bilgi->dest->free_in_buffer = k.cikti.size() - dolu;
    return TRUE;
}

void hedef_bitir(j_compress_ptr bilgi) {
    auto& k = kodlayici(reinterpret_cast<j_common_ptr>(bilgi));
    k.cikti.resize(k.cikti.size() - bilgi->dest->free_in_buffer);
}

// No C++ object with a destructor lives in this frame: a libjpeg error jumps
// back into it.
bool kodla(Kodlayici* k) {
    jpeg_compress_struct* c = &k->bilgi;
    c->err = jpeg_std_error(&k->hata);
    k->hata.error_exit = hata_cik;
    k->hata.output_message = mesaj_yok;
    c->client_data = k;
    if (setjmp(k->donus)) {
        if (k->olusturuldu) jpeg_destroy_compress(c);
        return false;
    }
    jpeg_create_compress(c);
    k->olusturuldu = true;

    k->hedef.init_destination = hedef_baslat;
    k->hedef.empty_output_buffer = hedef_bosalt;
    k->hedef.term_destination = hedef_bitir;
    c->dest = &k->hedef;

    c->image_width = static_cast<JDIMENSION>(k->bgr->cols);
    c->image_height = static_cast<JDIMENSION>(k->bgr->rows);
    c->input_components = 3;
    c->in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(c);
    jpeg_set_quality(c, JPEG_KALITE, TRUE);
    // 4:4:4: a face's skin and lips lose no colour detail.
    for (int i = 0; i < c->num_components; ++i) {
        c->comp_info[i].h_samp_factor = 1;
        c->comp_info[i].v_samp_factor = 1;
    }
    c->write_JFIF_header = TRUE;
    c->density_unit = 1;  // dots per inch
    c->X_density = static_cast<UINT16>(k->dpi);
    c->Y_density = static_cast<UINT16>(k->dpi);

    jpeg_start_compress(c, TRUE);
    while (c->next_scanline < c->image_height) {
        JSAMPROW satir =
            const_cast<JSAMPROW>(k->bgr->ptr<JSAMPLE>(static_cast<int>(c->next_scanline)));
        jpeg_write_scanlines(c, &satir, 1);
    }
    jpeg_finish_compress(c);
    jpeg_destroy_compress(c);
    k->olusturuldu = false;
    return true;
}

bool jfif_basligi(const std::string& v) {
    return v.size() >= 18 && v.compare(0, 4, "\xFF\xD8\xFF\xE0") == 0 &&
           v.compare(6, 5, std::string_view("JFIF\0", 5)) == 0;
}

void uzanti_jpg_mi(const std::filesystem::path& hedef) {
    const std::string uzanti = dosya_uzantisi(hedef);
    if (uzanti != ".jpg" && uzanti != ".jpeg") throw GoruntuHatasi("uzanti");
}

// A file of its own in the target folder, under a name that no photo has,
// that takes a photo's name only once it is whole on disk; when it gets none
// it is removed. The name stays visible, so that one left by a killed
// program can be seen and deleted, and is not mistaken for a photo.
class GeciciDosya {
public:
    explicit GeciciDosya(const std::filesystem::path& klasor) {
        static std::atomic<unsigned long> sayac{0};
        for (;;) {
            _yol = klasor / ("vesikon-" + std::to_string(::getpid()) + "-" +
                             std::to_string(++sayac) + ".gecici");
            _fd = ::open(_yol.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (_fd >= 0) return;
            // Left by a writer of an earlier process of the same id: try the next.
            if (errno != EEXIST) throw YazilamadiHatasi(errno);
        }
    }
    GeciciDosya(const GeciciDosya&) = delete;
    GeciciDosya& operator=(const GeciciDosya&) = delete;
    ~GeciciDosya() {
        if (_fd >= 0) ::close(_fd);
        if (!_yol.empty()) ::unlink(_yol.c_str());
    }

    // All bytes, on disk before any name is given to them.
    YazilanDosya yaz(std::string_view veri) {
        struct stat durum {};
        const bool yazildi =
            hepsini_yaz(_fd, veri) && ::fsync(_fd) == 0 && ::fstat(_fd, &durum) == 0;
        int hata = yazildi ? 0 : errno;
        if (::close(_fd) != 0 && hata == 0) hata = errno;
        _fd = -1;
        if (hata != 0) throw YazilamadiHatasi(hata);
        return {dosya_kimligi(durum), veri.size()};
    }

    // Gives the file the name unless the name is taken: 0, or the errno
    // (EEXIST when taken). Never replaces a file.
    int ad_ver(const std::filesystem::path& ad, const goruntu_ic::AdCagrilari& cagrilar) {
        if (cagrilar.bos_ada_tasi(_yol.c_str(), ad.c_str()) == 0) {
            _yol.clear();
            return 0;
        }
        if (errno != EINVAL && errno != ENOSYS) return errno;
        // A file system without a no-replace rename: a hard link fails the
        // same way on a taken name.
        if (cagrilar.sert_bagla(_yol.c_str(), ad.c_str()) == 0) return 0;
        if (errno != EPERM && errno != ENOSYS && errno != EOPNOTSUPP) return errno;
        // Nor hard links (FAT through FUSE, phones, some network shares): an
        // empty file created under the name claims it as the link would, and
        // the complete file is renamed over that placeholder.
        const int yer = ::open(ad.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (yer < 0) return errno;
        ::close(yer);
        if (cagrilar.ustune_tasi(_yol.c_str(), ad.c_str()) == 0) {
            _yol.clear();
            return 0;
        }
        const int hata = errno;
        ::unlink(ad.c_str());
        return hata;
    }

    // Takes the name, replacing a regular file there. The rename replaces a
    // link itself and never follows it; the test is made last, so a link put
    // there since is replaced rather than written through.
    void duzenli_ada_ver(const std::filesystem::path& ad) {
        struct stat durum {};
        if (::lstat(ad.c_str(), &durum) == 0) {
            if (!S_ISREG(durum.st_mode)) throw DuzenliDosyaDegil(ad.filename().string());
        } else if (errno != ENOENT) {
            throw GoruntuHatasi("yazilamadi");
        }
        if (::rename(_yol.c_str(), ad.c_str()) != 0) throw GoruntuHatasi("yazilamadi");
        _yol.clear();
    }

private:
    std::filesystem::path _yol;
    int _fd = -1;
};

// A batch stem split where its name may be cut to fit: the photo's part,
// then "-vesikon-" and the template's key, which are kept whole.
struct Taban {
    std::string foto;
    std::string son;
};

Taban tabani_ayir(const std::string& taban) {
    const auto isaret = taban.rfind("-vesikon-");
    if (isaret == std::string::npos) return {taban, {}};
    return {taban.substr(0, isaret), taban.substr(isaret)};
}

// The name for the number, its photo part cut (never inside a UTF-8
// character) so that the whole name takes at most `sinir` bytes; none when it
// would not fit even without its photo part.
std::optional<std::string> aday_adi(const Taban& t, unsigned long sayi, std::size_t sinir) {
    const std::string ek = (sayi == 1 ? std::string() : " (" + std::to_string(sayi) + ")") + ".jpg";
    const std::size_t sabit = t.son.size() + ek.size();
    if (sabit > sinir) return std::nullopt;
    std::size_t boy = std::min(t.foto.size(), sinir - sabit);
    while (boy > 0 && boy < t.foto.size() &&
           (static_cast<unsigned char>(t.foto[boy]) & 0xC0) == 0x80)
        --boy;
    return t.foto.substr(0, boy) + t.son + ek;
}

// The longest name the folder's file system takes, in bytes.
std::size_t ad_siniri(const std::filesystem::path& klasor) {
    const long en_uzun = ::pathconf(klasor.c_str(), _PC_NAME_MAX);
    return en_uzun > 0 ? static_cast<std::size_t>(en_uzun) : NAME_MAX;
}

bool fat_disi(char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == '\x7F' ||
           std::string_view(":?*|<>\\\"").find(c) != std::string_view::npos;
}

bool ascii_disi(char c) { return static_cast<unsigned char>(c) >= 0x80; }

// Every letter beyond ASCII as its plain letter, its accents dropped (ş→s,
// İ→I, é→e), or "_" when it has none; bytes that are not UTF-8 become "_",
// and so does a character FAT refuses that a decomposition gives (≮ is < and
// a mark).
std::string ascii_yap(const std::string& s) {
    const QString ayrik = QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()))
                              .normalized(QString::NormalizationForm_D);
    std::string sonuc;
    for (const char32_t c : ayrik.toUcs4()) {
        if (c < 0x80)
            sonuc += fat_disi(static_cast<char>(c)) ? '_' : static_cast<char>(c);
        else if (c == U'\u0131')  // dotless ı, which no decomposition leads to i
            sonuc += 'i';
        else if (QChar::category(c) != QChar::Mark_NonSpacing)
            sonuc += '_';
    }
    return sonuc;
}

// Fits a stem that a folder refused for its characters one step further:
// first the characters FAT refuses become "_", then the letters beyond ASCII
// (ascii_yap). False when nothing is left to fit.
bool tabani_uydur(Taban& t) {
    const auto var = [&t](bool (*ne)(char)) {
        return std::any_of(t.foto.begin(), t.foto.end(), ne) ||
               std::any_of(t.son.begin(), t.son.end(), ne);
    };
    if (var(fat_disi)) {
        std::replace_if(t.foto.begin(), t.foto.end(), fat_disi, '_');
        std::replace_if(t.son.begin(), t.son.end(), fat_disi, '_');
        return true;
    }
    if (var(ascii_disi)) {
        t.foto = ascii_yap(t.foto);
        t.son = ascii_yap(t.son);
        return true;
    }
    return false;
}

// How file systems refuse a name for its characters, each driver with an
// errno of its own: EINVAL in the kernel's FAT, EPERM from fusefat, ENOENT or
// EILSEQ from exFAT through FUSE.
bool ad_reddi(int hata) {
    return hata == EINVAL || hata == EPERM || hata == ENOENT || hata == EILSEQ;
}

}  // namespace

std::string jpg_kodla(const cv::Mat& bgr, int dpi) {
    if (dpi < 0 || dpi > 65535) throw GecersizDeger("dpi 16 bite sigmiyor");
    if (bgr.empty() || bgr.type() != CV_8UC3) throw GoruntuHatasi("kodlanamadi");
    Kodlayici k;
    k.bgr = &bgr;
    k.dpi = dpi;
    // Quality 95 without subsampling stays well under 3 bytes a pixel; the
    // buffer doubles when a photo needs more.
    k.cikti.resize(static_cast<std::size_t>(bgr.total()) + 4096);
    if (!kodla(&k) || !jfif_basligi(k.cikti)) throw GoruntuHatasi("kodlanamadi");
    // A copy of the bytes alone: a batch keeps every photo's encoding, and the
    // working buffer is several times the JPEG.
    return std::string(k.cikti.data(), k.cikti.size());
}

bool ayni_dosya(const std::filesystem::path& a, const std::filesystem::path& b) {
    const DosyaKimligi ka = dosya_kimligi(a);
    const DosyaKimligi kb = dosya_kimligi(b);
    if (ka.var && kb.var) return ka == kb;
    return mutlak_yol(a) == mutlak_yol(b);
}

void jpg_yaz(const cv::Mat& bgr, const std::filesystem::path& hedef, int dpi,
             const std::optional<std::filesystem::path>& ozgun) {
    uzanti_jpg_mi(hedef);
    if (ozgun && ayni_dosya(hedef, *ozgun)) throw GoruntuHatasi("ozgun_dosya");
    goruntu_ic::dosyaya_yaz(jpg_kodla(bgr, dpi), hedef);
}

std::filesystem::path yeni_dosyaya_yaz(std::string_view veri, const std::filesystem::path& klasor,
                                       const std::filesystem::path& taban) {
    return goruntu_ic::yeni_dosyaya_yaz(veri, klasor, taban, goruntu_ic::sistem_cagrilari());
}

YazilanDosya duzenli_dosyaya_yaz(std::string_view veri, const std::filesystem::path& hedef) {
    GeciciDosya gecici(hedef.has_parent_path() ? hedef.parent_path() : ".");
    const YazilanDosya yazilan = gecici.yaz(veri);
    gecici.duzenli_ada_ver(hedef);
    return yazilan;
}

std::string yazilani_oku(const std::filesystem::path& hedef, const YazilanDosya& yazilan) {
    const std::string degisti = "yazildiktan sonra degisti (bag, baska dosya ya da baska boyut)";
    // Without waiting, should a named pipe have been put at the name.
    const int fd = ::open(hedef.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) throw DosyaBulunamadi("dosya yok");
        if (errno == ELOOP) throw DosyaHatasi(degisti);
        throw DosyaHatasi("dosya acilamadi");
    }
    const struct Kapat {
        int fd;
        ~Kapat() { ::close(fd); }
    } kapat{fd};
    struct stat durum {};
    if (::fstat(fd, &durum) != 0) throw DosyaHatasi("dosya okunamadi");
    if (!S_ISREG(durum.st_mode) || dosya_kimligi(durum) != yazilan.kimlik ||
        static_cast<std::uint64_t>(durum.st_size) != yazilan.bayt)
        throw DosyaHatasi(degisti);
    auto veri = sonuna_kadar_oku(fd, yazilan.bayt);
    if (!veri) throw DosyaHatasi("dosya okunamadi");
    // Cut meanwhile: not the file that was written either.
    if (veri->size() != yazilan.bayt) throw DosyaHatasi(degisti);
    return std::move(*veri);
}

namespace goruntu_ic {

AdCagrilari sistem_cagrilari() {
    return {[](const char* eski, const char* yeni) {
                return ::renameat2(AT_FDCWD, eski, AT_FDCWD, yeni, RENAME_NOREPLACE);
            },
            ::link, ::rename};
}

std::filesystem::path yeni_dosyaya_yaz(std::string_view veri, const std::filesystem::path& klasor,
                                       const std::filesystem::path& taban,
                                       const AdCagrilari& cagrilar) {
    GeciciDosya gecici(klasor);
    gecici.yaz(veri);
    Taban t = tabani_ayir(taban.native());
    std::size_t sinir = std::numeric_limits<std::size_t>::max();
    for (unsigned long sayi = 1;;) {
        const std::optional<std::string> ad = aday_adi(t, sayi, sinir);
        if (!ad) throw YazilamadiHatasi(ENAMETOOLONG, true);
        const std::filesystem::path aday = klasor / *ad;
        // Taking the name fails when it is taken, so testing the name and
        // taking it are one step: no other writer can slip in between.
        const int hata = gecici.ad_ver(aday, cagrilar);
        if (hata == 0) return aday;
        if (hata == EEXIST) {
            ++sayi;
            continue;
        }
        // Too long for the file system, by its own word or by the longest
        // name it gives (fusefat says only EPERM): the photo's part is cut.
        const std::size_t en_uzun = ad_siniri(klasor);
        if (hata == ENAMETOOLONG || ad->size() > en_uzun) {
            sinir = std::min(ad->size() - 1, en_uzun);
            continue;
        }
        // Refused for its characters: tried again fitted, the count from 1.
        // A plain name refused as well is not refused for its letters: the
        // folder refuses every name (append-only, or gone meanwhile).
        if (!ad_reddi(hata) || !tabani_uydur(t)) throw YazilamadiHatasi(hata);
        sayi = 1;
    }
}

void dosyaya_yaz(std::string_view veri, const std::filesystem::path& hedef) {
    QSaveFile dosya(qt_yolu(hedef));
    // Unbuffered: Qt 6.4's commit() does not notice a write that fails only
    // when its buffer is flushed, and would put a cut-off file in place.
    if (!dosya.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw GoruntuHatasi("yazilamadi");
    if (dosya.write(veri.data(), static_cast<qint64>(veri.size())) !=
        static_cast<qint64>(veri.size())) {
        dosya.cancelWriting();
        throw GoruntuHatasi("yazilamadi");
    }
    if (!dosya.commit()) throw GoruntuHatasi("yazilamadi");
}
}  // namespace goruntu_ic

}  // namespace vesikon
