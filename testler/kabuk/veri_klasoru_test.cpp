#include "kabuk/veri_klasoru.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "testler/kabuk/yardimci.h"

namespace vesikon {
namespace {

namespace fs = std::filesystem;

// The permission bits of the entry itself, a link not followed; -1 when it
// is not there.
int izin(const fs::path& yol) {
    struct stat durum {};
    if (::lstat(yol.c_str(), &durum) != 0) return -1;
    return static_cast<int>(durum.st_mode & 07777);
}

fs::path temiz_klasor(const std::string& ad) {
    const auto klasor = deneme::test_klasoru() / "veri_klasoru" / ad;
    fs::remove_all(klasor);
    fs::create_directories(klasor);
    return klasor;
}

void dosya(const fs::path& yol, int kip) {
    deneme::yaz(yol, "icerik");
    ::chmod(yol.c_str(), static_cast<mode_t>(kip));
}

void klasor(const fs::path& yol, int kip) {
    fs::create_directories(yol);
    ::chmod(yol.c_str(), static_cast<mode_t>(kip));
}

// Only root can give a file to another user; elsewhere such rows are skipped.
bool baskasina_ver(const fs::path& yol) {
    return ::geteuid() == 0 && ::lchown(yol.c_str(), 65534, 65534) == 0;
}

TEST(VeriKlasoru, OzelOlusturHerYeniKlasoruKullaniciyaAcar) {
    const auto kok = temiz_klasor("olustur");
    klasor(kok / "var", 0755);
    EXPECT_TRUE(veri_klasoru::ozel_olustur(kok / "var" / "a" / "b"));
    EXPECT_EQ(izin(kok / "var"), 0755);  // not made here: left to toparla
    EXPECT_EQ(izin(kok / "var" / "a"), 0700);
    EXPECT_EQ(izin(kok / "var" / "a" / "b"), 0700);
    EXPECT_TRUE(veri_klasoru::ozel_olustur(kok / "var" / "a" / "b"));
    dosya(kok / "dosya", 0644);
    EXPECT_FALSE(veri_klasoru::ozel_olustur(kok / "dosya"));
    EXPECT_FALSE(veri_klasoru::ozel_olustur(kok / "dosya" / "alt"));
}

// An older data folder open to everyone: the folder and the program's own
// entries become the user's alone, cut-off settings writes go, and nothing
// else is touched: no other name, no link or what it points to, nothing of
// another user.
TEST(VeriKlasoru, ToparlaKendiGirdileriniDaraltirGecicileriSiler) {
    const auto kok = temiz_klasor("toparla");
    const auto veri = kok / "Vesikon";
    const auto log = veri / "log";
    klasor(log, 0755);
    ::chmod(veri.c_str(), 0755);

    std::vector<fs::path> daralan = {
        veri / "ayarlar.json", veri / "ayarlar.json.bozuk", veri / "calisiyor.lock",
        veri / "cokme.log",    log / "vesikon.log",         log / "vesikon.log.1",
        log / "vesikon.log.2", log / "vesikon.log.kilit",
    };
    // Other names, also those close to a temporary file's.
    std::vector<fs::path> kalan = {
        veri / "notlar.txt",          log / "baska.log",
        veri / "ayarlar.json.AbCdE",  veri / "ayarlar.json.AbCdEfG",
        veri / "ayarlar.json.AbC1Ef", veri / "ayarlar.jsonxAbCdEf",
        veri / "cokme.log.AbCdEf",    log / "ayarlar.json.AbCdEf",
    };
    // Qt's save file: six letters after the settings file's name.
    const std::vector<fs::path> silinen = {veri / "ayarlar.json.AbCdEf",
                                           veri / "ayarlar.json.zyXWvu"};
    for (const auto& liste : {daralan, kalan, silinen})
        for (const auto& yol : liste) dosya(yol, 0644);
    // Links are not followed, in a known name or a temporary one.
    dosya(kok / "dis.txt", 0644);
    fs::create_symlink(kok / "dis.txt", log / "vesikon.log.3");
    fs::create_symlink(kok / "dis.txt", veri / "ayarlar.json.BaGlNt");
    kalan.push_back(kok / "dis.txt");
    klasor(veri / "ayarlar.json.KlAsOr", 0755);
    kalan.push_back(veri / "ayarlar.json.KlAsOr");
    // Another user's entries stay as they are.
    if (baskasina_ver(veri / "calisiyor.lock")) {
        daralan.erase(daralan.begin() + 2);
        kalan.push_back(veri / "calisiyor.lock");
    }
    dosya(veri / "ayarlar.json.BaSkAs", 0644);
    if (baskasina_ver(veri / "ayarlar.json.BaSkAs")) kalan.push_back(veri / "ayarlar.json.BaSkAs");

    veri_klasoru::toparla(veri);

    EXPECT_EQ(izin(veri), 0700);
    EXPECT_EQ(izin(log), 0700);
    for (const auto& yol : daralan) EXPECT_EQ(izin(yol), 0600) << yol;
    for (const auto& yol : kalan)
        EXPECT_EQ(izin(yol), 0644 | (fs::is_directory(yol) ? 0111 : 0)) << yol;
    for (const auto& yol : silinen) EXPECT_EQ(izin(yol), -1) << yol;
    EXPECT_TRUE(fs::is_symlink(log / "vesikon.log.3"));
    EXPECT_TRUE(fs::is_symlink(veri / "ayarlar.json.BaGlNt"));
    EXPECT_EQ(deneme::oku(kok / "dis.txt"), "icerik");
}

// A data folder that is a link, or another user's, is left whole.
TEST(VeriKlasoru, BagYaDaBaskasininKlasoruDokunulmaz) {
    struct Durum {
        const char* ad;
        bool bag;
    };
    for (const Durum& d : {Durum{"bag", true}, Durum{"baskasinin", false}}) {
        SCOPED_TRACE(d.ad);
        const auto kok = temiz_klasor(d.ad);
        const auto gercek = kok / "gercek";
        klasor(gercek, 0755);
        dosya(gercek / "ayarlar.json", 0644);
        dosya(gercek / "ayarlar.json.AbCdEf", 0644);
        fs::path veri = gercek;
        if (d.bag) {
            veri = kok / "Vesikon";
            fs::create_symlink(gercek, veri);
        } else if (!baskasina_ver(gercek)) {
            continue;
        }
        veri_klasoru::toparla(veri);
        EXPECT_EQ(izin(gercek), 0755);
        EXPECT_EQ(izin(gercek / "ayarlar.json"), 0644);
        EXPECT_EQ(izin(gercek / "ayarlar.json.AbCdEf"), 0644);
    }
}

// The log set-up makes the data folder, the log folder and its files for
// the user alone, under the usual mask that makes files readable to all.
TEST(VeriKlasoru, GunlukKurulumuYalnizKullaniciya) {
    const auto yerel = temiz_klasor("gunluk");
    ASSERT_EQ(deneme::yardimci_calistir("normal", yerel).kod, 0);
    const auto veri = yerel / "Vesikon";
    EXPECT_EQ(izin(veri), 0700);
    EXPECT_EQ(izin(veri / "log"), 0700);
    for (const auto& yol :
         {veri / "cokme.log", veri / "log" / "vesikon.log", veri / "log" / "vesikon.log.kilit"})
        EXPECT_EQ(izin(yol), 0600) << yol;
}

}  // namespace
}  // namespace vesikon
