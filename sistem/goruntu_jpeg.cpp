// The common JPEG (grey or colour, not CMYK) decoded straight into BGR rows.
// OpenCV's own reader decodes to RGB and swaps every pixel afterwards, which
// costs about a sixth of the decode on a large photo. The pixels and the
// orientation are those OpenCV would give; anything unusual is left to it.
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

#include <opencv2/core.hpp>

#include "sistem/goruntu.h"

namespace vesikon::goruntu_ic {

namespace {

// libjpeg reports errors by calling back; the callback jumps back to the
// decoder's entry. The state lives here, outside the frame that set the jump.
struct Cozucu {
    jpeg_decompress_struct bilgi{};
    jpeg_error_mgr hata{};
    std::jmp_buf donus{};
    bool olusturuldu = false;
    const std::uint8_t* veri = nullptr;
    std::size_t boy = 0;
    cv::Mat* sonuc = nullptr;
    int yon = 1;
};

[[noreturn]] void hata_cik(j_common_ptr bilgi) {
    std::longjmp(static_cast<Cozucu*>(bilgi->client_data)->donus, 1);
}

void mesaj_yok(j_common_ptr) {}

unsigned oku16(const std::uint8_t* p, bool kucuk_uclu) {
    return kucuk_uclu ? p[0] | (p[1] << 8) : (p[0] << 8) | p[1];
}

std::uint32_t oku32(const std::uint8_t* p, bool kucuk_uclu) {
    return kucuk_uclu ? oku16(p, true) | (std::uint32_t{oku16(p + 2, true)} << 16)
                      : (std::uint32_t{oku16(p, false)} << 16) | oku16(p + 2, false);
}

// The first orientation tag of the first IFD of the Exif data in the first
// APP1 segment, as OpenCV reads it; 1 when there is none.
int exif_yonu(const jpeg_decompress_struct& bilgi) {
    jpeg_saved_marker_ptr app1 = bilgi.marker_list;
    while (app1 != nullptr && app1->marker != JPEG_APP0 + 1) app1 = app1->next;
    if (app1 == nullptr || app1->data_length <= 6) return 1;
    const std::uint8_t* tiff = app1->data + 6;
    const std::size_t n = app1->data_length - 6;
    if (n < 8) return 1;
    bool kucuk_uclu = false;
    if (tiff[0] == 'I' && tiff[1] == 'I')
        kucuk_uclu = true;
    else if (!(tiff[0] == 'M' && tiff[1] == 'M'))
        return 1;
    if (oku16(tiff + 2, kucuk_uclu) != 0x2A) return 1;
    const std::size_t ifd = oku32(tiff + 4, kucuk_uclu);
    if (ifd > n || n - ifd < 2) return 1;
    const unsigned adet = oku16(tiff + ifd, kucuk_uclu);
    for (unsigned i = 0; i < adet; ++i) {
        const std::size_t giris = ifd + 2 + 12 * std::size_t{i};
        if (giris > n || n - giris < 12) break;
        if (oku16(tiff + giris, kucuk_uclu) == 0x0112)
            return static_cast<int>(oku16(tiff + giris + 8, kucuk_uclu));
    }
    return 1;
}

// No C++ object with a destructor lives in this frame: a libjpeg error jumps
// back into it.
bool coz(Cozucu* c) {
    jpeg_decompress_struct* b = &c->bilgi;
    b->err = jpeg_std_error(&c->hata);
    c->hata.error_exit = hata_cik;
    c->hata.output_message = mesaj_yok;
    b->client_data = c;
    if (setjmp(c->donus)) {
        if (c->olusturuldu) jpeg_destroy_decompress(b);
        c->olusturuldu = false;
        return false;
    }
    jpeg_create_decompress(b);
    c->olusturuldu = true;
    jpeg_mem_src(b, c->veri, static_cast<unsigned long>(c->boy));
    jpeg_save_markers(b, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(b, TRUE);
    const std::uint64_t piksel = std::uint64_t{b->image_width} * b->image_height;
    if ((b->num_components != 1 && b->num_components != 3) || piksel == 0 ||
        piksel > EN_COK_PIKSEL) {
        jpeg_destroy_decompress(b);
        c->olusturuldu = false;
        return false;
    }
    c->yon = exif_yonu(*b);
    b->out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(b);
    try {
        c->sonuc->create(static_cast<int>(b->output_height), static_cast<int>(b->output_width),
                         CV_8UC3);
    } catch (...) {
        jpeg_destroy_decompress(b);
        c->olusturuldu = false;
        throw;
    }
    while (b->output_scanline < b->output_height) {
        JSAMPROW satir = c->sonuc->ptr<JSAMPLE>(static_cast<int>(b->output_scanline));
        jpeg_read_scanlines(b, &satir, 1);
    }
    jpeg_finish_decompress(b);
    jpeg_destroy_decompress(b);
    c->olusturuldu = false;
    return true;
}

// The turns and mirrors of the eight Exif orientations, as OpenCV makes them.
void yonu_uygula(cv::Mat& m, int yon) {
    if (yon >= 5 && yon <= 8) cv::transpose(m, m);
    switch (yon) {
        case 2:
        case 6:
            cv::flip(m, m, 1);
            break;
        case 3:
        case 7:
            cv::flip(m, m, -1);
            break;
        case 4:
        case 8:
            cv::flip(m, m, 0);
            break;
        default:
            break;
    }
}

}  // namespace

bool jpeg_dogrudan_coz(const std::uint8_t* veri, std::size_t boy, cv::Mat& sonuc) {
    Cozucu c;
    c.veri = veri;
    c.boy = boy;
    c.sonuc = &sonuc;
    if (!coz(&c)) {
        sonuc.release();
        return false;
    }
    yonu_uygula(sonuc, c.yon);
    return true;
}

}  // namespace vesikon::goruntu_ic
