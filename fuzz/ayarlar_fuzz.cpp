// Arbitrary bytes as the settings file. Each input leaves every setting at
// its default (the file refused) or holding the file's own value of the key;
// what was taken is written back and reads back unchanged. The data folder is
// a folder of its own beside the fuzzer.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "cekirdek/hatalar.h"
#include "cekirdek/json_dosya.h"
#include "kabuk/ayarlar.h"
#include "kabuk/yollar.h"

namespace {

using vesikon::Json;
namespace ayarlar = vesikon::ayarlar;

std::array<Json, ayarlar::ANAHTARLAR.size()> varsayilanlar;

void dosyaya_yaz(std::string_view icerik) {
    std::ofstream akis(vesikon::yollar::ayarlar_dosyasi(), std::ios::binary | std::ios::trunc);
    akis.write(icerik.data(), static_cast<std::streamsize>(icerik.size()));
    if (!akis.flush()) std::abort();
}

// The settings in memory against what they should be: the file's members
// where it is one object, the defaults for the rest.
void karsilastir(const Json& dosyada) {
    for (std::size_t i = 0; i < ayarlar::ANAHTARLAR.size(); ++i) {
        const std::string anahtar(ayarlar::ANAHTARLAR[i]);
        const auto yer = dosyada.find(anahtar);
        if (ayarlar::al(anahtar) != (yer == dosyada.end() ? varsayilanlar[i] : *yer)) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // One folder for every run: the fuzzer ends without cleaning up.
    const auto klasor =
        std::filesystem::read_symlink("/proc/self/exe").parent_path() / "ayarlar_fuzz_verisi";
    ::setenv("LOCALAPPDATA", klasor.c_str(), 1);
    std::filesystem::remove_all(vesikon::yollar::veri_dizini());
    std::filesystem::create_directories(vesikon::yollar::veri_dizini());
    ayarlar::yukle();
    for (std::size_t i = 0; i < ayarlar::ANAHTARLAR.size(); ++i)
        varsayilanlar[i] = ayarlar::al(ayarlar::ANAHTARLAR[i]);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boy) {
    const std::string_view icerik(reinterpret_cast<const char*>(veri), boy);
    Json dosyada = Json::object();
    try {
        const Json kok = vesikon::json_coz(icerik);
        if (kok.is_object()) dosyada = kok;
    } catch (const vesikon::GecersizDeger&) {  // UTF-8 and JSON errors
    }

    dosyaya_yaz(icerik);
    ayarlar::yukle();
    karsilastir(dosyada);

    // Only an object with members goes through the write, which is slow: the
    // file is synced to disk.
    if (dosyada.empty()) return 0;
    ayarlar::kaydet();
    const Json yazilan = vesikon::json_dosyasi_oku(vesikon::yollar::ayarlar_dosyasi());
    std::size_t i = 0;
    for (const auto& [anahtar, _] : yazilan.items())
        if (i >= ayarlar::ANAHTARLAR.size() || anahtar != ayarlar::ANAHTARLAR[i++]) std::abort();
    if (i != ayarlar::ANAHTARLAR.size()) std::abort();
    ayarlar::yukle();
    karsilastir(dosyada);
    return 0;
}
