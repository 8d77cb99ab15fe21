// Arbitrary bytes as the templates file. Each input is refused with the
// validation's GecersizDeger, a TurHatasi or a read or JSON error, or loads as
// templates that keep the file's rules. The file lives in memory: its path is
// that of an anonymous memory file.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <regex>
#include <set>
#include <string>

#include "cekirdek/hatalar.h"
#include "cekirdek/olculer.h"

namespace {

int dosya = -1;
std::string yol;

// What a loaded template always holds.
void dogrula(const std::vector<vesikon::Olcu>& olculer) {
    static const std::regex KOD("[a-z0-9_]+");
    std::set<std::string> kodlar;
    for (const vesikon::Olcu& o : olculer) {
        if (!std::regex_match(o.kod, KOD) || !kodlar.insert(o.kod).second) std::abort();
        if (o.tur != "belge" && o.tur != "genel") std::abort();
        if (!(o.genislik_mm > 0) || !(o.yukseklik_mm > 0)) std::abort();
        if (o.bas_mm && !(0 < o.bas_mm->first && o.bas_mm->first < o.bas_mm->second &&
                          o.bas_mm->second < o.yukseklik_mm))
            std::abort();
        if (o.tur == "belge" && !o.kaynak_url.starts_with("https://")) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    dosya = memfd_create("olculer.json", MFD_CLOEXEC);
    if (dosya < 0) std::abort();
    yol = "/proc/self/fd/" + std::to_string(dosya);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boy) {
    if (ftruncate(dosya, 0) != 0 || pwrite(dosya, veri, boy, 0) != ssize_t(boy)) std::abort();
    try {
        dogrula(vesikon::yukle(yol));
    } catch (const vesikon::GecersizDeger&) {  // validation, UTF-8 and JSON errors
    } catch (const vesikon::TurHatasi&) {
    }

    // The validation of one record straight on any JSON value.
    vesikon::Json kok;
    try {
        kok = vesikon::json_coz({reinterpret_cast<const char*>(veri), boy});
    } catch (const vesikon::GecersizDeger&) {
        return 0;
    }
    for (const vesikon::Json& kayit : kok.is_array() ? kok : vesikon::Json::array({kok})) {
        try {
            vesikon::hatalar(kayit);
        } catch (const vesikon::TurHatasi&) {
            if (kayit.is_object()) std::abort();
        }
    }
    return 0;
}
