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

// The first orientation tag of the first IFD of the Exif data in the first
// APP1 segment, as OpenCV reads it; 1 when there is none.
int exif_yonu(const jpeg_decompress_struct& bilgi) {
    jpeg_saved_marker_ptr app1 = bilgi.marker_list;
    while (app1 != nullptr && app1->marker != JPEG_APP0 + 1) app1 = app1->next;
    if (app1 == nullptr || app1->data_length <= 6) return 1;
    const auto giris = tiff_girisi(app1->data + 6, app1->data_length - 6, 0x0112);
    return giris ? static_cast<int>(oku16(app1->data + 6 + giris->yer + 8, giris->kucuk_uclu)) : 1;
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
