#include "cekirdek/json_dosya.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "cekirdek/dosya_oku.h"
#include "cekirdek/hatalar.h"
#include "testler/cekirdek/gecici_klasor.h"
#include "testler/cekirdek/kucuk_yigin.h"
#include "testler/cekirdek/sinirli_surec.h"
#include "testler/cekirdek/tuhaf_json.h"

namespace vesikon {
namespace {

TEST(JsonDosya, Utf8Denetimi) {
    struct Satir {
        std::string bayt;
        bool gecerli;
    };
    const Satir satirlar[] = {
        {"", true},
        {"düz ASCII ve Türkçe ğış", true},
        {"\xF0\x9F\x98\x80", true},   // U+1F600
        {"\xC0\xAF", false},          // overlong '/'
        {"\xE0\x80\xAF", false},      // overlong, three bytes
        {"\xED\xA0\x80", false},      // a surrogate
        {"\xF4\x90\x80\x80", false},  // above U+10FFFF
        {"\xC3", false},              // cut off
        {"\x80", false},              // stray continuation byte
        {"\xFF", false},
    };
    for (const auto& s : satirlar) EXPECT_EQ(utf8_gecerli(s.bayt), s.gecerli) << s.bayt;
}

TEST(JsonDosya, ReddettikleriTurleriyle) {
    EXPECT_THROW(json_coz("\xEF\xBB\xBF{}"), JsonSozdizimiHatasi);
    EXPECT_THROW(json_coz("{\"a\": \"\xC3\"}"), KodCozmeHatasi);
    EXPECT_THROW(json_coz("{\"a\": "), JsonSozdizimiHatasi);
    EXPECT_THROW(json_coz(""), JsonSozdizimiHatasi);
    EXPECT_THROW(json_coz("[1e400]"), JsonSozdizimiHatasi);
    const Json j = json_coz(R"({"b": 1, "a": 2.0, "c": true})");
    EXPECT_EQ(j.begin().key(), "b");  // member order is kept
    EXPECT_TRUE(j["b"].is_number_integer());
    EXPECT_TRUE(j["a"].is_number_float());
    EXPECT_TRUE(j["c"].is_boolean());
}

// Nesting is limited, so that no file can make a copy, a comparison or a
// write of its value recurse deeper than a small stack allows.
TEST(JsonDosya, DerinlikSiniri) {
    std::string nesne_64;
    for (int i = 0; i < JSON_DERINLIGI; ++i) nesne_64 += "{\"a\": ";
    nesne_64 += "1" + std::string(JSON_DERINLIGI, '}');
    EXPECT_NO_THROW(json_coz(deneme::ic_ice_liste(JSON_DERINLIGI)));
    EXPECT_NO_THROW(json_coz(nesne_64));
    EXPECT_NO_THROW(json_coz("[\"" + std::string(1000, '[') + "\"]"));  // inside a text
    EXPECT_THROW(json_coz(deneme::ic_ice_liste(JSON_DERINLIGI + 1)), JsonSozdizimiHatasi);
    EXPECT_THROW(json_coz("{\"a\": " + nesne_64 + "}"), JsonSozdizimiHatasi);
    deneme::kucuk_yiginda([] {
        for (const std::string& metin : deneme::tuhaf_dosyalar()) {
            try {
                const Json j = json_coz(metin);
                EXPECT_EQ(json_coz(j.dump()), j);
            } catch (const JsonSozdizimiHatasi&) {
            }
        }
        EXPECT_THROW(json_coz(deneme::ic_ice_liste(100000)), JsonSozdizimiHatasi);
    });
}

TEST(JsonDosya, DosyaHatalari) {
    const auto klasor = deneme::gecici_klasor() / "json_dosya";
    std::filesystem::create_directories(klasor);
    EXPECT_THROW(dosya_oku(klasor / "yok.json"), DosyaBulunamadi);
    EXPECT_THROW(dosya_oku(klasor), DosyaHatasi);
    std::ofstream(klasor / "var.json") << "[1, 2]";
    EXPECT_EQ(json_dosyasi_oku(klasor / "var.json"), Json::parse("[1,2]"));

    // Files that are not regular files are refused at once: a named pipe
    // without a writer would block the reader, a device never ends.
    ASSERT_EQ(::mkfifo((klasor / "boru.json").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", klasor / "sifir.json");
    std::filesystem::create_symlink("/dev/null", klasor / "bos.json");
    for (const char* ad : {"boru.json", "sifir.json", "bos.json"}) {
        const int kod = deneme::sinirli_cocukta([&] {
            try {
                dosya_oku(klasor / ad);
            } catch (const DosyaBulunamadi&) {
                return 2;
            } catch (const DosyaHatasi&) {
                return 0;
            }
            return 1;
        });
        EXPECT_EQ(kod, 0) << ad;
    }
    std::filesystem::remove_all(klasor);
}

// A data file is judged by its size before a byte of it is read: one byte
// over the bound is refused, and a file of gigabytes costs neither memory
// nor time.
TEST(JsonDosya, SinirdanBuyukDosyaOkunmadanReddedilir) {
    const auto klasor = deneme::gecici_klasor() / "json_siniri";
    std::filesystem::create_directories(klasor);
    const std::string sinirda = "[" + std::string(JSON_DOSYASI_SINIRI_BAYT - 2, ' ') + "]";
    std::ofstream(klasor / "sinirda.json", std::ios::binary) << sinirda;
    std::ofstream(klasor / "bir_fazla.json", std::ios::binary) << sinirda << ' ';
    EXPECT_EQ(json_dosyasi_oku(klasor / "sinirda.json"), Json::array());
    EXPECT_THROW(json_dosyasi_oku(klasor / "bir_fazla.json"), DosyaCokBuyuk);

    std::ofstream(klasor / "dev.json") << "[";
    std::filesystem::resize_file(klasor / "dev.json", std::uintmax_t{8} << 30);  // sparse
    const int kod = deneme::sinirli_cocukta(
        [&] {
            try {
                json_dosyasi_oku(klasor / "dev.json");
            } catch (const DosyaCokBuyuk&) {
                return 0;
            }
            return 1;
        },
        2, std::size_t{64} << 20);
    EXPECT_EQ(kod, 0);
    std::filesystem::remove_all(klasor);
}

TEST(Hatalar, TurAdiVeYer) {
    try {
        throw GecersizDeger("ileti");
    } catch (const Hata& h) {
        EXPECT_EQ(h.tur_adi(), "GecersizDeger");
        EXPECT_EQ(hata_tur_adi(h), "GecersizDeger");
        EXPECT_TRUE(std::string_view(h.yer().file_name()).ends_with("json_dosya_test.cpp"));
        EXPECT_GT(h.yer().line(), 0u);
    }
    EXPECT_EQ(hata_tur_adi(DosyaBulunamadi("x")), "DosyaBulunamadi");
    EXPECT_EQ(hata_tur_adi(std::out_of_range("x")), "std::out_of_range");
}

}  // namespace
}  // namespace vesikon
