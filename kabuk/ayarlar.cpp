#include "kabuk/ayarlar.h"

#include <system_error>

#include "cekirdek/hatalar.h"
#include "kabuk/gunluk.h"
#include "kabuk/veri_klasoru.h"
#include "kabuk/yollar.h"

namespace vesikon::ayarlar {

const std::array<std::string_view, 6> ANAHTARLAR{"dil", "tema",    "sablon",
                                                 "dpi", "pencere", "ozel_olculer"};

namespace {

// The one table of keys and defaults; its order is the file's order.
const Json& varsayilan() {
    static const Json tablo = {{"dil", "sistem"},           {"tema", "sistem"},
                               {"sablon", "tr_biyometrik"}, {"dpi", 300},
                               {"pencere", nullptr},        {"ozel_olculer", Json::array()}};
    return tablo;
}

Json& ayarlar() {
    static Json bellek = varsayilan();
    return bellek;
}

// Set by a read that failed on a file that is there: its content may hold the
// user's own sizes, so the next write keeps it aside first.
bool okunamadi = false;

const gunluk::Kaydedici& log() {
    static const gunluk::Kaydedici k = gunluk::kaydedici("ayarlar");
    return k;
}

// Two blanks per level, non-ASCII kept, CR LF between lines, none at the end.
std::string metin(const Json& deger) {
    const std::string json = deger.dump(2, ' ', false, Json::error_handler_t::replace);
    std::string sonuc;
    sonuc.reserve(json.size() + json.size() / 16);
    for (const char c : json) {
        if (c == '\n') sonuc += '\r';
        sonuc += c;
    }
    return sonuc;
}

// Where the settings are: where the user's own link leads. What another user
// could have placed or can change is refused by name; anything but a regular
// file is a file-system error, as the reader names it.
std::filesystem::path gercek_yeri(const std::filesystem::path& dosya) {
    std::filesystem::path gercek;
    if (const auto red = veri_klasoru::dosya_yeri(dosya, gercek)) {
        if (red->sorun == veri_klasoru::Sorun::dosya_degil)
            throw DosyaHatasi("duzenli dosya degil");
        throw veri_klasoru::DosyaReddedildi(dosya, *red);
    }
    return gercek;
}

void yaz(const std::filesystem::path& dosya, const std::string& icerik) {
    // The same folder the start accepted; it may have gone since, or been
    // put back by someone else.
    if (veri_klasoru::hazirla(dosya.parent_path())) throw DosyaHatasi("ayar klasoru kullanilamaz");
    // Written whole beside the old file and renamed over it, so a crash or a
    // full disk midway leaves the old settings (and the user's own sizes);
    // the file is for the user alone, as the names of those sizes are. The
    // user's own link stays: the file it leads to is replaced.
    veri_klasoru::yerine_yaz(gercek_yeri(dosya), icerik);
}

// Moves the unreadable file to "<name>.bozuk", replacing an older one. A
// folder in its place stays, and the write then fails on it as before.
void sakla(const std::filesystem::path& dosya) {
    std::error_code hata;
    const auto durum = std::filesystem::symlink_status(dosya, hata);
    if (!std::filesystem::exists(durum) || std::filesystem::is_directory(durum)) return;
    auto yedek = dosya;
    yedek += BOZUK_EKI;
    std::filesystem::rename(dosya, yedek, hata);
    if (hata) throw DosyaHatasi("okunamayan ayarlar saklanamadi");
    log().warning("okunamayan ayarlar dosyasi saklandi");
}

}  // namespace

void yukle() {
    ayarlar() = varsayilan();
    okunamadi = false;
    const auto& dosya = yollar::ayarlar_dosyasi();
    std::error_code hata;
    if (!std::filesystem::exists(dosya, hata)) return;
    try {
        const Json okunan = json_dosyasi_oku(gercek_yeri(dosya));
        if (!okunan.is_object()) throw TurHatasi("ayarlar bir nesne degil");
        Json yeni = varsayilan();
        for (const auto& anahtar : ANAHTARLAR) {
            const auto yer = okunan.find(std::string(anahtar));
            if (yer != okunan.end()) yeni[std::string(anahtar)] = *yer;
        }
        ayarlar() = std::move(yeni);
    } catch (const std::exception& e) {
        okunamadi = true;
        log().warning("ayarlar okunamadi: %s", hata_tur_adi(e));
    }
}

void kaydet() {
    try {
        // Until it is kept the unreadable file is not replaced.
        if (okunamadi) {
            sakla(yollar::ayarlar_dosyasi());
            okunamadi = false;
        }
        yaz(yollar::ayarlar_dosyasi(), metin(ayarlar()));
    } catch (const std::exception& e) {
        log().warning("ayarlar yazilamadi: %s", hata_tur_adi(e));
    }
}

Json al(std::string_view anahtar) {
    const std::string ad(anahtar);
    if (const auto yer = ayarlar().find(ad); yer != ayarlar().end()) return *yer;
    if (const auto yer = varsayilan().find(ad); yer != varsayilan().end()) return *yer;
    return nullptr;
}

void ata(std::string_view anahtar, Json deger) {
    ayarlar()[std::string(anahtar)] = std::move(deger);
}

}  // namespace vesikon::ayarlar
