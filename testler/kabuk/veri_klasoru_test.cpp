#include "kabuk/veri_klasoru.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <optional>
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

// Only a real folder of this user's own that nobody else may write to holds
// the user's files; a missing one is made for the user alone. The group may
// write only when it is the user's own.
TEST(VeriKlasoru, HazirlaYalnizKullanicininKlasorunuKabulEder) {
    using veri_klasoru::Erisim;
    using veri_klasoru::Sorun;
    const auto kok = temiz_klasor("hazirla");
    klasor(kok / "gercek", 0700);
    struct Durum {
        const char* ad;
        std::function<bool(const fs::path&)> kur;  // false: cannot be set up here
        Erisim erisim;
        std::optional<Sorun> sorun;
    };
    const auto kip = [](int k) {
        return [k](const fs::path& y) {
            klasor(y, k);
            return true;
        };
    };
    const auto grup = [](gid_t gid) {
        return [gid](const fs::path& y) {
            klasor(y, 0770);
            return ::lchown(y.c_str(), ::geteuid(), gid) == 0 && ::chmod(y.c_str(), 0770) == 0 &&
                   (gid == ::getegid() || ::geteuid() == 0);
        };
    };
    const Durum durumlar[] = {
        {"yok", [](const fs::path&) { return true; }, Erisim::yazilamaz, std::nullopt},
        {"okunur", kip(0755), Erisim::yazilamaz, std::nullopt},
        {"kendi_grubu_yazar", grup(::getegid()), Erisim::yazilamaz, std::nullopt},
        {"baska_grup_yazar", grup(65534), Erisim::yazilamaz, Sorun::baskalarina_acik},
        {"herkes_yazar", kip(0777), Erisim::yazilamaz, Sorun::baskalarina_acik},
        {"yapiskan_herkes_yazar", kip(01777), Erisim::yazilamaz, Sorun::baskalarina_acik},
        {"kapali_okunur", kip(0750), Erisim::kapali, Sorun::baskalarina_acik},
        {"kapali", kip(0700), Erisim::kapali, std::nullopt},
        {"bag",
         [&](const fs::path& y) {
             fs::create_directory_symlink(kok / "gercek", y);
             return true;
         },
         Erisim::yazilamaz, Sorun::bag},
        {"dosya",
         [](const fs::path& y) {
             dosya(y, 0600);
             return true;
         },
         Erisim::yazilamaz, Sorun::klasor_degil},
        {"baskasinin",
         [](const fs::path& y) {
             klasor(y, 0700);
             return baskasina_ver(y);
         },
         Erisim::yazilamaz, Sorun::baskasinin},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const auto yol = kok / d.ad / "Vesikon";
        fs::create_directories(yol.parent_path());
        if (!d.kur(yol)) continue;
        struct stat once {};
        const bool vardi = ::lstat(yol.c_str(), &once) == 0;
        EXPECT_EQ(veri_klasoru::hazirla(yol, d.erisim), d.sorun);
        if (!vardi) {
            EXPECT_EQ(izin(yol), 0700);
        } else {
            // A refused or accepted folder is left as it was.
            struct stat sonra {};
            ASSERT_EQ(::lstat(yol.c_str(), &sonra), 0);
            EXPECT_EQ(sonra.st_mode, once.st_mode);
        }
    }
    EXPECT_EQ(veri_klasoru::hazirla(kok / "dosya" / "Vesikon" / "alt"), Sorun::olusturulamadi);
}

// The log and the crash file are never opened through a link, even in a
// folder of the user's own: the set-up fails and nothing is written where
// the link points.
TEST(VeriKlasoru, GunlukDosyalariBagdanYazilmaz) {
    const struct {
        const char* ad;
        const char* yol;  // in the data folder
        bool hedef_var;
        int kod;
    } durumlar[] = {
        {"gunluk", "log/vesikon.log", true, 1},
        {"gunluk_bos_bag", "log/vesikon.log", false, 1},
        {"cokme", "cokme.log", true, 1},
        {"cokme_bos_bag", "cokme.log", false, 1},
        // Without its lock the log is still written, not the lock's link.
        {"gunluk_kilidi", "log/vesikon.log.kilit", true, 0},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const auto yerel = temiz_klasor(std::string("bag_") + d.ad);
        const auto veri = yerel / "Vesikon";
        klasor(veri / "log", 0700);
        ::chmod(veri.c_str(), 0700);
        const auto hedef = yerel / "hedef.txt";
        if (d.hedef_var) dosya(hedef, 0644);
        fs::create_symlink(hedef, veri / d.yol);
        const auto sonuc = deneme::yardimci_calistir("normal", yerel);
        EXPECT_FALSE(sonuc.sinyalle);
        EXPECT_EQ(sonuc.kod, d.kod);
        EXPECT_TRUE(fs::is_symlink(veri / d.yol));
        if (d.hedef_var)
            EXPECT_EQ(deneme::oku(hedef), "icerik");
        else
            EXPECT_FALSE(fs::exists(fs::symlink_status(hedef)));
    }
}

}  // namespace
}  // namespace vesikon
