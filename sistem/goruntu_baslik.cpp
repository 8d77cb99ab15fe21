// What a photo file says of itself before it is decoded: whether a JPEG's
// data is all there, how large its image is, and how much memory opening,
// detecting in and saving that image will take. A photo is weighed by these
// before a pixel of it is made.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "sistem/doymali.h"
#include "sistem/goruntu.h"

namespace vesikon::goruntu_ic {

namespace {

using u8 = std::uint8_t;

bool bagimsiz_isaret(u8 m) { return m == 0x01 || m == 0xD8 || (m >= 0xD0 && m <= 0xD7); }

std::uint32_t be16(const u8* p) { return oku16(p, false); }
std::uint32_t be32(const u8* p) { return oku32(p, false); }
std::uint32_t le16(const u8* p) { return oku16(p, true); }
std::uint32_t le32(const u8* p) { return oku32(p, true); }

// The next marker from `i` on, skipping stray bytes and fill bytes as the
// decoder does; `i` is left just past it. Nothing at the end of the data.
std::optional<u8> sonraki_isaret(const u8* p, std::size_t n, std::size_t& i) {
    while (i < n && p[i] != 0xFF) ++i;
    while (i < n && p[i] == 0xFF) ++i;
    if (i >= n) return std::nullopt;
    return p[i++];
}

std::uint64_t yukari_bol(std::uint64_t a, std::uint64_t b) { return a / b + (a % b != 0); }

// The bytes of `piksel` pixels of `ornek` samples of `bit` bits each, whole
// bytes only: no row's padding counts.
std::uint64_t veri_bayti(std::uint64_t piksel, std::uint64_t ornek, std::uint64_t bit) {
    return doymali_carp(doymali_carp(piksel, ornek), bit) / 8;
}

bool cerceve_isareti(u8 m) { return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC; }

// From the first frame header and the first scan header, as the decoder
// takes them. Its coefficients for the whole image are kept when the image
// comes in several scans: always when progressive, and when the first scan
// holds fewer components than the frame.
std::optional<Baslik> jpeg_basligi(const u8* p, std::size_t n) {
    struct Bilesen {
        std::uint32_t h, v;
    };
    std::vector<Bilesen> bilesenler;
    Baslik b;
    bool ilerlemeli = false;
    std::size_t i = 2;
    for (;;) {
        const auto isaret = sonraki_isaret(p, n, i);
        if (!isaret || *isaret == 0xD9) return std::nullopt;
        if (*isaret == 0x00 || bagimsiz_isaret(*isaret)) continue;
        if (n - i < 2) return std::nullopt;
        const std::size_t uzunluk = be16(p + i);
        if (uzunluk < 2 || n - i < uzunluk) return std::nullopt;
        const u8* v = p + i + 2;
        const std::size_t boy = uzunluk - 2;
        i += uzunluk;
        if (cerceve_isareti(*isaret)) {
            if (!bilesenler.empty() || boy < 6 || boy < 6 + 3 * std::size_t{v[5]} || v[5] == 0)
                return std::nullopt;
            b.yukseklik = be16(v + 1);
            b.genislik = be16(v + 3);
            for (std::size_t k = 0; k < v[5]; ++k) {
                const std::uint32_t ornekleme = v[7 + 3 * k];
                bilesenler.push_back({std::max(1u, ornekleme >> 4), std::max(1u, ornekleme & 15)});
            }
            ilerlemeli = *isaret == 0xC2 || *isaret == 0xC6 || *isaret == 0xCA || *isaret == 0xCE;
            b.en_az_bayt = yukari_bol(b.genislik * b.yukseklik, JPEG_BAYT_BASINA_PIKSEL);
            continue;
        }
        if (*isaret != 0xDA) continue;
        if (bilesenler.empty() || boy < 1) return std::nullopt;
        if (ilerlemeli || v[0] < bilesenler.size()) {
            std::uint32_t en_h = 1, en_v = 1;
            for (const auto& k : bilesenler) en_h = std::max(en_h, k.h), en_v = std::max(en_v, k.v);
            for (const auto& k : bilesenler) {
                // Blocks per component, padded to whole units as the decoder
                // pads them; 64 coefficients of two bytes each.
                const auto w = yukari_bol(yukari_bol(b.genislik * k.h, en_h * 8), k.h) * k.h;
                const auto h = yukari_bol(yukari_bol(b.yukseklik * k.v, en_v * 8), k.v) * k.v;
                b.cozucu_bayti += w * h * 128;
            }
        }
        return b;
    }
}

// Deflate spends at least two bits on a copy of at most 258 bytes.
constexpr std::uint64_t DEFLATE_ORANI = 258 * 8 / 2;

std::optional<Baslik> png_basligi(const u8* p, std::size_t n) {
    if (n < 24 || std::memcmp(p, "\x89PNG\r\n\x1A\n", 8) != 0 || be32(p + 8) != 13 ||
        std::memcmp(p + 12, "IHDR", 4) != 0)
        return std::nullopt;
    Baslik b{be32(p + 16), be32(p + 20)};
    if (n >= 26) {
        // Samples per pixel by colour type: grey, -, RGB, palette, grey and
        // alpha, -, RGBA. The decoder refuses any other.
        constexpr unsigned ORNEKLER[] = {1, 1, 3, 1, 2, 1, 4};
        const unsigned ornek = p[25] < 7 ? ORNEKLER[p[25]] : 1;
        b.en_az_bayt = yukari_bol(veri_bayti(doymali_carp(b.genislik, b.yukseklik), ornek, p[24]),
                                  DEFLATE_ORANI);
    }
    return b;
}

std::optional<Baslik> bmp_basligi(const u8* p, std::size_t n) {
    if (n < 26) return std::nullopt;
    Baslik b;
    std::optional<unsigned> bit;
    if (le32(p + 14) == 12) {
        b = {le16(p + 18), le16(p + 20)};
        bit = le16(p + 24);
    } else {
        // The height is negative for rows stored top down.
        const auto isaretli = [](std::uint32_t x) { return std::int64_t(std::int32_t(x)); };
        b = {std::uint64_t(std::abs(isaretli(le32(p + 18)))),
             std::uint64_t(std::abs(isaretli(le32(p + 22))))};
        // Uncompressed rows only: run-length coding may end the image early.
        const auto sikistirma = n >= 34 ? le32(p + 30) : 1;
        if (sikistirma == 0 || sikistirma == 3 || sikistirma == 6) bit = le16(p + 28);
    }
    if (bit) b.en_az_bayt = veri_bayti(doymali_carp(b.genislik, b.yukseklik), 1, *bit);
    return b;
}

// The most bytes a byte of a TIFF strip or tile decodes to, by its
// compression; 0 where there is no such bound (fax and JBIG codes, JPEG,
// LZMA, Zstandard and the like).
std::uint64_t tiff_orani(std::uint64_t sikistirma) {
    switch (sikistirma) {
        case 1:  // none
            return 1;
        case 5:
            // LZW: a code takes more than a byte and stands for at most the
            // 5119 entries of libtiff's table.
            return 5120;
        case 8:
        case 32946:  // deflate
            return DEFLATE_ORANI;
        case 32773:  // PackBits: two bytes repeat one up to 128 times
            return 64;
        default:
            return 0;
    }
}

std::optional<Baslik> tiff_basligi(const u8* p, std::size_t n) {
    // A value counts only as SHORTs or LONGs, which the decoder reads as
    // this reader does; nothing when the entry is missing. An entry in any
    // other form, or whose values lie outside the file, leaves no header:
    // the decoder might read it otherwise, a LONG8 say from where the entry
    // points.
    bool gecersiz = false;
    const auto deger = [&](unsigned etiket, bool tek = false) -> std::optional<std::uint64_t> {
        const auto giris = tiff_girisi(p, n, etiket);
        if (!giris) return std::nullopt;
        const u8* g = p + giris->yer;
        const bool ku = giris->kucuk_uclu;
        const unsigned tur = oku16(g + 2, ku);
        const std::uint32_t adet = oku32(g + 4, ku);
        const std::size_t boy = tur == 3 ? 2 : 4;
        const std::size_t yer = adet * boy > 4 ? oku32(g + 8, ku) : giris->yer + 8;
        if ((tur != 3 && tur != 4) || adet == 0 || (tek && adet != 1) || yer > n || n - yer < boy) {
            gecersiz = true;
            return std::nullopt;
        }
        return tur == 3 ? oku16(p + yer, ku) : oku32(p + yer, ku);
    };
    const auto genislik = deger(256, true);
    const auto yukseklik = deger(257, true);
    const auto bit = deger(258).value_or(1);
    const auto sikistirma = deger(259).value_or(1);
    const auto renk = deger(262).value_or(0);
    const auto ornek = deger(277).value_or(1);
    const auto serit = deger(278);
    const auto karo_eni = deger(322);
    const auto karo_boyu = deger(323);
    if (!genislik || !yukseklik || gecersiz) return std::nullopt;
    Baslik b{*genislik, *yukseklik};
    if (b.genislik == 0 || b.yukseklik == 0) return b;  // no image, which the decoder refuses

    // The decoder reads a tile or a strip at a time, each whole: tiles as
    // the header sets them, however far past the image; strips of the rows
    // per strip, none longer than the image. A size missing or zero is the
    // image's.
    const auto ya_da = [](std::optional<std::uint64_t> d, std::uint64_t yoksa) {
        return d.value_or(0) ? *d : yoksa;
    };
    const bool karolu = karo_eni || karo_boyu;
    const std::uint64_t en = karolu ? ya_da(karo_eni, b.genislik) : b.genislik;
    const std::uint64_t boy =
        karolu ? ya_da(karo_boyu, b.yukseklik) : std::min(ya_da(serit, b.yukseklik), b.yukseklik);
    const std::uint64_t parca = doymali_carp(en, boy);
    // For each: OpenCV's buffer of four bytes a pixel, and libtiff's decoded
    // tile or strip of up to four samples of up to eight bytes. Compressed
    // data libtiff copies from the file first.
    const std::uint64_t ornek_bayti =
        std::min<std::uint64_t>(ornek, 4) * std::min<std::uint64_t>(yukari_bol(bit, 8), 8);
    b.cozucu_bayti = doymali_topla(doymali_carp(parca, 4 + ornek_bayti), n);

    // All tiles or strips that cover the image, decoded; of YCbCr only the
    // luma counts, its colour being subsampled.
    if (const auto oran = tiff_orani(sikistirma)) {
        const std::uint64_t kaplanan =
            karolu
                ? doymali_carp(
                      doymali_carp(yukari_bol(b.genislik, en), yukari_bol(b.yukseklik, boy)), parca)
                : doymali_carp(b.genislik, b.yukseklik);
        b.en_az_bayt = yukari_bol(veri_bayti(kaplanan, renk == 6 ? 1 : ornek, bit), oran);
    }
    return b;
}

std::optional<Baslik> webp_basligi(const u8* p, std::size_t n) {
    if (n < 31) return std::nullopt;
    Baslik b;
    if (std::memcmp(p + 12, "VP8 ", 4) == 0) {
        b = {le16(p + 26) & 0x3FFF, le16(p + 28) & 0x3FFF};
    } else if (std::memcmp(p + 12, "VP8L", 4) == 0) {
        const auto bitler = le32(p + 21);
        b = {(bitler & 0x3FFF) + 1u, ((bitler >> 14) & 0x3FFF) + 1u};
    } else if (std::memcmp(p + 12, "VP8X", 4) == 0) {
        b = {(le32(p + 24) & 0xFFFFFF) + 1u, (le32(p + 27) & 0xFFFFFF) + 1u};
    } else {
        return std::nullopt;
    }
    // An image with alpha is decoded to four channels and then converted;
    // the file's bytes are copied first.
    b.cozucu_bayti = doymali_topla(doymali_carp(doymali_carp(b.genislik, b.yukseklik), 4), n);
    return b;
}

}  // namespace

unsigned oku16(const std::uint8_t* p, bool kucuk_uclu) {
    return kucuk_uclu ? p[0] | (p[1] << 8) : (p[0] << 8) | p[1];
}

std::uint32_t oku32(const std::uint8_t* p, bool kucuk_uclu) {
    return kucuk_uclu ? oku16(p, true) | (std::uint32_t{oku16(p + 2, true)} << 16)
                      : (std::uint32_t{oku16(p, false)} << 16) | oku16(p + 2, false);
}

std::optional<TiffGirisi> tiff_girisi(const std::uint8_t* tiff, std::size_t n, unsigned etiket) {
    if (n < 8) return std::nullopt;
    bool kucuk_uclu = false;
    if (tiff[0] == 'I' && tiff[1] == 'I')
        kucuk_uclu = true;
    else if (!(tiff[0] == 'M' && tiff[1] == 'M'))
        return std::nullopt;
    if (oku16(tiff + 2, kucuk_uclu) != 0x2A) return std::nullopt;
    const std::size_t ifd = oku32(tiff + 4, kucuk_uclu);
    if (ifd > n || n - ifd < 2) return std::nullopt;
    const unsigned adet = oku16(tiff + ifd, kucuk_uclu);
    for (unsigned i = 0; i < adet; ++i) {
        const std::size_t giris = ifd + 2 + 12 * std::size_t{i};
        if (giris > n || n - giris < 12) break;
        if (oku16(tiff + giris, kucuk_uclu) == etiket) return TiffGirisi{giris, kucuk_uclu};
    }
    return std::nullopt;
}

JpegYapisi jpeg_yapisi(std::string_view veri) {
    const auto* p = reinterpret_cast<const u8*>(veri.data());
    const std::size_t n = veri.size();
    std::size_t tarama = 0;
    std::size_t i = 2;
    for (;;) {
        const auto isaret = sonraki_isaret(p, n, i);
        if (!isaret) return {false, tarama};
        if (*isaret == 0xD9) return {true, tarama};
        if (*isaret == 0x00 || bagimsiz_isaret(*isaret)) continue;

        if (n - i < 2) return {false, tarama};
        const std::size_t uzunluk = be16(p + i);
        // A nonsense length is damage, not a cut: the decoder judges it.
        if (uzunluk < 2) return {true, tarama};
        if (n - i < uzunluk) return {false, tarama};
        i += uzunluk;
        if (*isaret != 0xDA) continue;
        ++tarama;

        // Entropy-coded data runs to the first marker that is neither a
        // stuffed zero nor a restart marker.
        for (;;) {
            const void* ff = std::memchr(p + i, 0xFF, n - i);
            if (ff == nullptr) return {false, tarama};
            std::size_t j = static_cast<const u8*>(ff) - p;
            std::size_t k = j + 1;
            while (k < n && p[k] == 0xFF) ++k;
            if (k >= n) return {false, tarama};
            if (p[k] == 0x00 || (p[k] >= 0xD0 && p[k] <= 0xD7)) {
                i = k + 1;
                continue;
            }
            i = j;
            break;
        }
    }
}

std::optional<Baslik> baslik_oku(std::string_view veri) {
    const auto* p = reinterpret_cast<const u8*>(veri.data());
    const auto basi = [&](std::string_view imza) { return veri.substr(0, imza.size()) == imza; };
    if (basi("\xFF\xD8")) return jpeg_basligi(p, veri.size());
    if (basi("\x89PNG")) return png_basligi(p, veri.size());
    if (basi("BM")) return bmp_basligi(p, veri.size());
    if (basi(std::string_view("II*\0", 4)) || basi(std::string_view("MM\0*", 4)))
        return tiff_basligi(p, veri.size());
    if (basi("RIFF")) return webp_basligi(p, veri.size());
    return std::nullopt;
}

bool cozucu_sinirinda(const Baslik& b) {
    return b.genislik > 0 && b.yukseklik > 0 && b.genislik <= EN_COK_KENAR &&
           b.yukseklik <= EN_COK_KENAR && b.genislik * b.yukseklik <= EN_COK_PIKSEL;
}

std::uint64_t gereken_bellek(const Baslik& b, std::uint64_t dosya_bayti) {
    const std::uint64_t piksel = b.genislik * b.yukseklik * 3;
    const std::uint64_t ekran =
        std::min<std::uint64_t>(piksel, 3ull * EKRAN_KOPYASI * EKRAN_KOPYASI);
    // A photo wider or taller than a warp takes is first shrunk to that
    // limit, for the detector's letterbox and for the save's crop.
    std::uint64_t kucultulmus = 0;
    if (const auto uzun = std::max(b.genislik, b.yukseklik); uzun > EGME_SINIRI) {
        const double k = double(EGME_SINIRI) / double(uzun);
        kucultulmus = std::uint64_t(std::ceil(b.genislik * k) * std::ceil(b.yukseklik * k) * 3);
    }
    // The most at once: the pixels and an upright copy of them beside the
    // file's bytes and the decoder's own; or later the pixels beside the
    // screen copy, the save's crop at the photo's scale and a shrunk copy.
    return doymali_topla(2 * piksel + ekran,
                         std::max(doymali_topla(dosya_bayti, b.cozucu_bayti), kucultulmus));
}

}  // namespace vesikon::goruntu_ic
