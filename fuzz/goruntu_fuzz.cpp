// Photo file bytes through everything oku does after reading the file: each
// input gives an 8-bit BGR image or a GoruntuHatasi with a reading code.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <opencv2/core.hpp>
#include <string_view>

#include "sistem/goruntu.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // One thread keeps a finding reproducible.
    cv::setNumThreads(0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boy) {
    try {
        const cv::Mat m =
            vesikon::goruntu_ic::baytlari_coz({reinterpret_cast<const char*>(veri), boy});
        if (m.empty() || m.type() != CV_8UC3) std::abort();
    } catch (const vesikon::GoruntuHatasi& h) {
        if (h.kod() != "bos" && h.kod() != "kesik" && h.kod() != "bozuk") std::abort();
    }
    return 0;
}
