// Photo file bytes through everything oku does after reading the file: each
// input gives an 8-bit BGR image, a GoruntuHatasi with a reading code or, for
// an image larger than the machine below, BellekYetmiyor, and no byte of it
// reaches a temporary file.
#include <sys/inotify.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <opencv2/core.hpp>
#include <string>
#include <string_view>

#include "sistem/goruntu.h"

namespace {

// Watches the folder OpenCV's readers that need a file would write to.
int gozcu = -1;

// The machine the photos are weighed against: a header may claim any size,
// and what this one cannot take is refused before it is decoded.
constexpr std::uint64_t BELLEK_BAYTI = std::uint64_t{512} << 20;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // One thread keeps a finding reproducible.
    cv::setNumThreads(0);
    // Inside the build folder, never the system's temporary folder, and this
    // process's own, so that nothing else that runs meanwhile counts.
    static const std::filesystem::path gecici =
        std::filesystem::read_symlink("/proc/self/exe").parent_path() / "gecici" /
        ("goruntu_fuzz." + std::to_string(getpid()));
    std::filesystem::create_directories(gecici);
    std::atexit([] {
        std::error_code yok;
        std::filesystem::remove(gecici, yok);
    });
    setenv("OPENCV_TEMP_PATH", (gecici.string() + "/").c_str(), 1);
    gozcu = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (gozcu < 0 || inotify_add_watch(gozcu, gecici.c_str(), IN_CREATE) < 0) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boy) {
    try {
        const cv::Mat m = vesikon::goruntu_ic::baytlari_coz(
            {reinterpret_cast<const char*>(veri), boy}, BELLEK_BAYTI);
        if (m.empty() || m.type() != CV_8UC3) std::abort();
    } catch (const vesikon::GoruntuHatasi& h) {
        if (h.kod() != "bos" && h.kod() != "kesik" && h.kod() != "bozuk") std::abort();
    } catch (const vesikon::BellekYetmiyor&) {
    }
    char olay[4096];
    if (read(gozcu, olay, sizeof olay) > 0) {
        std::fputs("the photo's bytes were written to a temporary file\n", stderr);
        std::abort();
    }
    return 0;
}
