#include "kabuk/veri_klasoru.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "kabuk/erisim_listesi.h"
#include "testler/cekirdek/sinirli_surec.h"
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

// A data folder reached through the user's own link is tidied where it
// lies; another user's folder is left whole.
TEST(VeriKlasoru, ToparlaKendiBaginiIzlerBaskasininKlasorunuBirakir) {
    struct Durum {
        const char* ad;
        bool bag;
        int izin;  // of the real folder and its settings afterwards
    };
    for (const Durum& d : {Durum{"bag", true, 0700}, Durum{"baskasinin", false, 0755}}) {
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
        EXPECT_EQ(izin(gercek), d.izin);
        EXPECT_EQ(izin(gercek / "ayarlar.json"), d.izin & 0666);
        EXPECT_EQ(fs::exists(gercek / "ayarlar.json.AbCdEf"), !d.bag);
        EXPECT_TRUE(fs::is_symlink(veri) == d.bag);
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

// Only a folder of this user's own that nobody else may write to holds the
// user's files, reached on a way nobody else can change; a missing one is
// made for the user alone. The user's own links are followed.
TEST(VeriKlasoru, HazirlaYalnizKullanicininKlasorunuKabulEder) {
    using veri_klasoru::Erisim;
    using veri_klasoru::Sorun;
    const auto kok = temiz_klasor("hazirla");
    klasor(kok / "gercek", 0700);
    klasor(kok / "acik", 0777);
    struct Durum {
        const char* ad;
        std::function<bool(const fs::path&)> kur;  // false: cannot be set up here
        Erisim erisim;
        std::optional<Sorun> sorun;
        // Where the refusal lies, from the folder that holds the checked one.
        const char* yer = "Vesikon";
        int izin = -1;  // the folder's afterwards; -1: as it was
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
    const auto bag = [](const fs::path& hedef) {
        return [hedef](const fs::path& y) {
            fs::create_directory_symlink(hedef, y);
            return true;
        };
    };
    // `Vesikon` leads through links z1, z2 .. to a folder: `adet` links.
    const auto bag_zinciri = [](int adet) {
        return [adet](const fs::path& y) {
            klasor(y.parent_path() / "hedef", 0700);
            for (int i = 0; i < adet; ++i)
                fs::create_directory_symlink(
                    i + 1 < adet ? "z" + std::to_string(i + 1) : "hedef",
                    i == 0 ? y : y.parent_path() / ("z" + std::to_string(i)));
            return true;
        };
    };
    const auto ust = [](int k) {
        return [k](const fs::path& y) {
            ::chmod(y.parent_path().c_str(), static_cast<mode_t>(k));
            return true;
        };
    };
    // nobody's primary group: another user is in it.
    const passwd* hic_kimse = ::getpwnam("nobody");
    const gid_t ortak_grup = hic_kimse ? hic_kimse->pw_gid : ::getegid();
    const Durum durumlar[] = {
        {"yok", [](const fs::path&) { return true; }, Erisim::yazilamaz, std::nullopt},
        {"okunur", kip(0755), Erisim::yazilamaz, std::nullopt},
        // The user's own group is left as it is: GrupVeritabaniBirKezSorulur.
        {"ortak_grup_yazar", [&](const fs::path& y) { return hic_kimse && grup(ortak_grup)(y); },
         Erisim::yazilamaz, std::nullopt, "", 0700},
        {"herkes_yazar", kip(0777), Erisim::yazilamaz, Sorun::baskalarina_acik},
        {"yapiskan_herkes_yazar", kip(01777), Erisim::yazilamaz, Sorun::baskalarina_acik},
        {"kapali_okunur", kip(0750), Erisim::kapali, Sorun::baskalarina_acik},
        {"kapali", kip(0700), Erisim::kapali, std::nullopt},
        {"kendi_bagi", bag(kok / "gercek"), Erisim::kapali, std::nullopt},
        {"acik_klasore_bag", bag(kok / "acik"), Erisim::yazilamaz, Sorun::baskalarina_acik,
         "../acik"},
        {"bos_bag", bag(kok / "bos_bag" / "hedef"), Erisim::yazilamaz, std::nullopt},
        // The system follows 40 links in one path, and no loop.
        {"bag_dongusu", bag("Vesikon"), Erisim::yazilamaz, Sorun::bag_sonu_yok},
        {"iki_bag_dongusu",
         [](const fs::path& y) {
             fs::create_directory_symlink("oteki", y);
             fs::create_directory_symlink("Vesikon", y.parent_path() / "oteki");
             return true;
         },
         Erisim::yazilamaz, Sorun::bag_sonu_yok},
        {"kirk_bag", bag_zinciri(40), Erisim::yazilamaz, std::nullopt},
        {"kirk_bir_bag", bag_zinciri(41), Erisim::yazilamaz, Sorun::bag_sonu_yok, "z40"},
        {"baskasinin_bagi",
         [&](const fs::path& y) {
             fs::create_directory_symlink(kok / "gercek", y);
             return baskasina_ver(y);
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
        // Others could put another folder in its place.
        {"ust_herkes_yazar", ust(0777), Erisim::yazilamaz, Sorun::baskalarina_acik, "."},
        {"ust_yapiskan_herkes_yazar", ust(01777), Erisim::yazilamaz, std::nullopt},
        {"ust_ortak_grup_yazar",
         [&](const fs::path& y) {
             return hic_kimse && ::chown(y.parent_path().c_str(), ::geteuid(), ortak_grup) == 0 &&
                    ::chmod(y.parent_path().c_str(), 0770) == 0 && ::geteuid() == 0;
         },
         Erisim::yazilamaz, Sorun::baskalarina_acik, "."},
        {"ust_baskasinin", [](const fs::path& y) { return baskasina_ver(y.parent_path()); },
         Erisim::yazilamaz, Sorun::baskasinin, "."},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const auto yol = kok / d.ad / "Vesikon";
        fs::create_directories(yol.parent_path());
        if (!d.kur(yol)) continue;
        struct stat once {};
        const bool vardi = ::stat(yol.c_str(), &once) == 0;
        const auto red = veri_klasoru::hazirla(yol, d.erisim);
        EXPECT_EQ(red ? std::optional(red->sorun) : std::nullopt, d.sorun);
        if (red) {
            const auto yer = (yol.parent_path() / d.yer).lexically_normal();
            EXPECT_EQ(red->yer, yer.has_filename() ? yer : yer.parent_path());
        }
        struct stat sonra {};
        if (!vardi) {
            // Made only where it may be used.
            EXPECT_EQ(::stat(yol.c_str(), &sonra) == 0, !red);
            if (!red) {
                EXPECT_EQ(izin(fs::canonical(yol)), 0700);
            }
        } else {
            ASSERT_EQ(::stat(yol.c_str(), &sonra), 0);
            // A refused or accepted folder is left as it was, but for a group
            // of others taken away.
            EXPECT_EQ(static_cast<int>(sonra.st_mode & 07777),
                      d.izin < 0 ? static_cast<int>(once.st_mode & 07777) : d.izin);
        }
    }
    const auto red = veri_klasoru::hazirla(kok / "dosya" / "Vesikon" / "alt");
    EXPECT_EQ(red, (veri_klasoru::Red{Sorun::klasor_degil, kok / "dosya" / "Vesikon"}));
}

// The groups another user may be in, told from the two databases' entries:
// the name of a group says nothing; another user's primary group, another
// user or an unknown name in any entry with the group's id does. Root, as a
// member or with the group as its primary one, is no other user.
TEST(VeriKlasoru, BaskaKullanicininGirebildigiGrupOrtaktir) {
    using veri_klasoru::GrupKaydi;
    using veri_klasoru::Hesap;
    const Hesap ayse{"ayse", 1000, 1000}, mehmet{"mehmet", 1001, 1001};
    const struct {
        const char* ad;
        std::vector<Hesap> hesaplar;
        std::vector<GrupKaydi> gruplar;
        std::set<gid_t> ortak;
    } durumlar[] = {
        {"yalniz", {ayse}, {{"ayse", 1000, {}}}, {}},
        {"kendisini_sayar", {ayse}, {{"ayse", 1000, {"ayse"}}}, {}},
        {"baskasini_sayar", {ayse, mehmet}, {{"ayse", 1000, {"ayse", "mehmet"}}}, {1000, 1001}},
        {"bilinmeyeni_sayar", {ayse}, {{"ayse", 1000, {"hayalet"}}}, {1000}},
        {"baskasinin_birincili", {ayse, {"mehmet", 1001, 1000}}, {{"ayse", 1000, {}}}, {1000}},
        {"ikinci_kayit",
         {ayse, mehmet},
         {{"ayse", 1000, {}}, {"ortak", 1000, {"mehmet"}}},
         {1000, 1001}},
        {"kok", {ayse, {"root", 0, 1000}}, {{"ayse", 1000, {"root"}}}, {}},
        // The only account of "users", which lists nobody.
        {"baska_adli", {{"ayse", 1000, 100}}, {{"users", 100, {}}}, {}},
        // Another user's group, though nobody's primary group.
        {"kimsenin_birincili_degil", {ayse, mehmet}, {{"proje", 2000, {"mehmet"}}}, {1001, 2000}},
    };
    for (const auto& d : durumlar)
        EXPECT_EQ(veri_klasoru::baskalarinin_gruplari(1000, d.hesaplar, d.gruplar), d.ortak)
            << d.ad;
}

// The id that stands for owners a user namespace does not map, read from the
// files a test gives: in the first namespace there is none, a namespace that
// maps it shows its owners as they are, and one that maps root inside has a
// root of its own, which that id never is.
TEST(VeriKlasoru, DisaridakiSahipEslenmeyenTasmaKimligidir) {
    std::string uzun;  // longer than a page; the overflow id is mapped last
    for (int i = 0; i < 339; ++i)
        uzun += std::to_string(1000 + i) + " " + std::to_string(1000 + i) + " 1\n";
    uzun += "65534 65534 1\n";
    const struct {
        const char* ad;
        std::optional<std::string> harita;  // uid_map; nothing: no such file
        std::optional<std::string> tasma;   // overflowuid
        std::optional<uid_t> sahip;
    } durumlar[] = {
        {"ilk_ad_alani", "         0          0 4294967295\n", "65534\n", std::nullopt},
        {"yalniz_kullanici", "      1000       1000          1\n", "65534\n", 65534},
        {"baska_tasma", "1000 1000 1\n", "4000\n", 4000},
        // A rootless container that maps a whole range (--userns=keep-id).
        {"aralik", "0 1 1000\n1000 1000 1\n1001 1001 64536\n", "65534\n", std::nullopt},
        {"bir_eksik", "1 100000 65533\n", "65534\n", 65534},
        // unshare --map-root-user
        {"kok_eslenir", "         0       1000          1\n", "65534\n", std::nullopt},
        {"kok_ve_kullanici", "0 100000 1\n1000 1000 1\n", "65534\n", std::nullopt},
        {"kok_ve_tasma_disi", "0 100000 65534\n", "65534\n", std::nullopt},
        {"tam_ucunda", "1 100000 65534\n", "65534\n", std::nullopt},
        {"uzun", uzun, "65534\n", std::nullopt},
        {"haritasiz", std::nullopt, "65534\n", std::nullopt},
        {"tasmasiz", "1000 1000 1\n", std::nullopt, std::nullopt},
        {"bozuk_harita", "1000 1000\n", "65534\n", std::nullopt},
        {"bozuk_tasma", "1000 1000 1\n", "-1\n", std::nullopt},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const auto kok = temiz_klasor(std::string("disarida_") + d.ad);
        if (d.harita) deneme::yaz(kok / "proc/self/uid_map", *d.harita);
        if (d.tasma) deneme::yaz(kok / "proc/sys/kernel/overflowuid", *d.tasma);
        EXPECT_EQ(veri_klasoru::disaridaki_sahip(kok), d.sahip);
    }
}

// The lines "ad: deger" a child wrote.
std::map<std::string, std::string> satirlar(const std::string& cikti) {
    std::map<std::string, std::string> sonuc;
    std::istringstream akis(cikti);
    for (std::string satir; std::getline(akis, satir);)
        if (const auto iki_nokta = satir.find(": "); iki_nokta != std::string::npos)
            sonuc[satir.substr(0, iki_nokta)] = satir.substr(iki_nokta + 2);
    return sonuc;
}

// Why the child could not set up its namespaces; nothing when it could.
std::optional<std::string> kurulamadi(const deneme::Sonuc& sonuc) {
    if (!sonuc.cikti.starts_with(deneme::KURULAMADI)) return std::nullopt;
    std::string neden = sonuc.cikti.substr(deneme::KURULAMADI.size());
    if (neden.ends_with('\n')) neden.pop_back();
    return neden;
}

// In a user namespace that maps only the user's ids, as a rootless container
// or toolbox has it, root's folders show as the overflow id: they count as
// root's and the log is set up. A folder of that id that others may write to
// stays refused, even with its sticky bit, and so is a link of that id, root's
// or another user's: its owner may be anyone. The user's own link is followed.
TEST(VeriKlasoru, KullaniciAdAlanindaKokunKlasorleriKabulEdilir) {
    const auto sonuc = deneme::yardimci_calistir("ad_alani", "/tmp/ev/kullanici");
    if (const auto neden = kurulamadi(sonuc))
        GTEST_SKIP() << "the namespaces cannot be set up: " << *neden;
    ASSERT_FALSE(sonuc.sinyalle);
    ASSERT_EQ(sonuc.kod, 0) << sonuc.cikti;
    auto s = satirlar(sonuc.cikti);
    EXPECT_EQ(s["disarida"], deneme::tasma_kimligi());
    EXPECT_EQ(s["kur"], "tamam");
    EXPECT_EQ(s["bag"], "tamam");
    EXPECT_EQ(s["kok_bagi"],
              "the link /proc/self belongs to another user, on the way to "
              "/proc/self/vesikon");
    if (::geteuid() == 0) {
        EXPECT_EQ(s["baskasinin_bagi"],
                  "the link /tmp/ev/baskasi belongs to another user, on the way to "
                  "/tmp/ev/baskasi/alt");
    }
    if (s.contains("acik")) {
        EXPECT_TRUE(s["acik"].starts_with(
            "other users may write to the folder /tmp/ev/acik, on the way to /tmp/ev/acik/"))
            << s["acik"];
    }
}

// Who may be in a group is read from the whole user and group databases,
// once per run: a start with three folders of the user's group on the way, as
// a mask of 002 makes them, opens each at most once. A group nobody else can
// be in keeps its folders as they are, whatever its name; one that another
// account has as primary group, or that an entry with its id lists another
// account or an unknown name in, refuses them on the way, naming the group,
// and is taken away from the data folder. So does a group the databases do
// not vouch for: one without an entry, and every group where a database
// cannot be read or the user database lacks the user's own account.
TEST(VeriKlasoru, GrupVeritabaniBirKezSorulur) {
    const auto yol_reddi = [](const std::string& grup) {
        return "other users may write to the folder /tmp/a through its group \"" + grup +
               "\", on the way to /tmp/a/b/c/Vesikon";
    };
    const std::string kendi_grubu = ::geteuid() == 0 ? "root" : "kisi";
    const std::string numarasi = std::to_string(::getegid());
    const struct {
        const char* tur;
        bool yalniz;
        bool adsiz = false;  // refused by its number: no entry names it
    } durumlar[] = {
        {"ozel", true},
        {"kendisini_sayar", true},
        {"uyeli", false},
        {"bilinmeyen_uye", false},
        {"baskasinin_birincili", false},
        {"ikinci_kayit", false},
        {"kokun_birincili", true},
        {"users", true},
        {"kaydi_yok", false, true},
        {"kendisi_yok", false},
        {"kullanicilar_okunamaz", false},
        {"gruplar_okunamaz", false, true},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.tur);
        const auto sonuc = deneme::yardimci_calistir("grup_veritabani", "/tmp/a/b/c",
                                                     {{"VESIKON_DENEME_GRUP", d.tur}});
        if (const auto neden = kurulamadi(sonuc))
            GTEST_SKIP() << "the namespaces cannot be set up: " << *neden;
        ASSERT_FALSE(sonuc.sinyalle);
        ASSERT_EQ(sonuc.kod, 0) << sonuc.cikti;
        auto s = satirlar(sonuc.cikti);
        const std::string red = yol_reddi(d.adsiz ? numarasi : kendi_grubu);
        EXPECT_EQ(s["kur"], d.yalniz ? "tamam" : red);
        EXPECT_EQ(s["veri"], (d.yalniz ? "tamam" : red) + " 770");
        EXPECT_EQ(s["d"], d.yalniz ? "tamam 770" : "tamam 700");
        for (const char* dosya : {"passwd", "group"}) {
            ASSERT_TRUE(s.contains(dosya)) << sonuc.cikti;
            EXPECT_LE(std::stoi(s[dosya]), 1) << dosya;
        }
    }
}

// Inside a user namespace without a map (unshare --user alone), or one that
// maps the user to it, the user is the overflow id, as every owner shows:
// nothing can be told apart, so the
// start is refused, saying so, before anything is written, also in a data
// folder another user prepared with its files open to all.
TEST(VeriKlasoru, HaritasizAdAlanindaBaslamaz) {
    // Unmapped, or mapped to the overflow id (as a sandbox running a program
    // as "nobody" maps it): either way the user looks like every owner.
    for (const char* senaryo : {"haritasiz", "tasmaya_eslenen"}) {
        SCOPED_TRACE(senaryo);
        const auto yerel = temiz_klasor(senaryo);
        const auto veri = yerel / "Vesikon";
        klasor(veri / "log", 0711);
        ::chmod(veri.c_str(), 0711);
        const std::vector<fs::path> dosyalar = {veri / "ayarlar.json", veri / "calisiyor.lock",
                                                veri / "cokme.log", veri / "log" / "vesikon.log"};
        for (const auto& yol : dosyalar) dosya(yol, 0666);
        for (const auto& yol : {veri, veri / "log"}) baskasina_ver(yol);
        for (const auto& yol : dosyalar) baskasina_ver(yol);

        const auto sonuc = deneme::yardimci_calistir(senaryo, yerel);
        if (const auto neden = kurulamadi(sonuc))
            GTEST_SKIP() << "no user namespace can be made: " << *neden;
        ASSERT_FALSE(sonuc.sinyalle);
        ASSERT_EQ(sonuc.kod, 0) << sonuc.cikti;
        auto s = satirlar(sonuc.cikti);
        EXPECT_EQ(s["kimlik"], deneme::tasma_kimligi());
        EXPECT_EQ(s["kur"],
                  "in this user namespace your user id shows as the overflow id, as every owner "
                  "it does not map does, so nobody's folders on the way to " +
                      veri.string() + " can be told from yours; run it outside such a namespace");
        for (const auto& yol : dosyalar) EXPECT_EQ(deneme::oku(yol), "icerik") << yol;
        std::set<fs::path> girdiler, beklenen{dosyalar.begin(), dosyalar.end()};
        beklenen.insert(veri / "log");
        for (const auto& g : fs::recursive_directory_iterator(veri)) girdiler.insert(g.path());
        EXPECT_EQ(girdiler, beklenen);
    }
}

// A group the user namespace does not map shows as the overflow group, which
// may be any group outside: it counts as shared though the databases give it
// an entry of its own that lists nobody, as they give the user's group, which
// counts as the user's alone. A folder on the way that it may write to stops
// the start, naming it.
TEST(VeriKlasoru, EslenmeyenGrupOrtaktir) {
    const auto sonuc = deneme::yardimci_calistir("eslenmeyen_grup", temiz_klasor("eslenmeyen"));
    if (const auto neden = kurulamadi(sonuc))
        GTEST_SKIP() << "the namespaces cannot be set up: " << *neden;
    ASSERT_FALSE(sonuc.sinyalle);
    ASSERT_EQ(sonuc.kod, 0) << sonuc.cikti;
    auto s = satirlar(sonuc.cikti);
    EXPECT_EQ(s["kendi"], "evet");
    EXPECT_EQ(s["tasma"], "hayir");
    if (::geteuid() == 0) {
        EXPECT_EQ(s["klasor"],
                  "other users may write to the folder /tmp/g through its group \"nogroup\", on "
                  "the way to /tmp/g/Vesikon");
    }
}

// The overflow id counts as unmapped unless the namespace's map holds it,
// read from the files a test gives; where they cannot tell, it counts as
// unmapped too, 65534 unless the overflow file says otherwise.
TEST(VeriKlasoru, EslenmeyenKimlikHaritadaOlmayanTasmadir) {
    const struct {
        const char* ad;
        const char* tur;
        std::optional<std::string> harita;  // <tur>_map; nothing: no such file
        std::optional<std::string> tasma;   // overflow<tur>
        std::optional<std::uint32_t> kimlik;
    } durumlar[] = {
        {"ilk_ad_alani", "uid", "         0          0 4294967295\n", "65534\n", std::nullopt},
        {"haritasiz", "uid", "", "65534\n", 65534},
        {"yalniz_kullanici", "gid", "1000 1000 1\n", "65534\n", 65534},
        {"baska_tasma", "uid", "1000 1000 1\n", "4000\n", 4000},
        {"tasma_eslenir", "gid", "0 100000 65536\n", "65534\n", std::nullopt},
        {"tam_ucunda", "uid", "1 100000 65534\n", "65534\n", std::nullopt},
        {"bir_eksik", "gid", "1 100000 65533\n", "65534\n", 65534},
        {"dosyasiz", "uid", std::nullopt, std::nullopt, 65534},
        {"bozuk_harita", "gid", "1000 1000\n", "65534\n", 65534},
        {"bozuk_tasma", "uid", "1000 1000 1\n", "-1\n", 65534},
        {"bozuk_tasma_eslenir", "gid", "0 0 4294967295\n", "yok\n", std::nullopt},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const auto kok = temiz_klasor(std::string("eslenmeyen_") + d.ad);
        if (d.harita) deneme::yaz(kok / "proc/self" / (std::string(d.tur) + "_map"), *d.harita);
        if (d.tasma)
            deneme::yaz(kok / "proc/sys/kernel" / (std::string("overflow") + d.tur), *d.tasma);
        EXPECT_EQ(veri_klasoru::eslenmeyen_kimlik(d.tur, kok), d.kimlik);
    }
}

// The user is the overflow id, and so looks like every owner the namespace
// does not map, wherever the map leaves some id out; only a map of every id
// makes a user of that id one among others.
TEST(VeriKlasoru, TasmaKimligindekiKullaniciAyirtEdilemez) {
    const struct {
        const char* ad;
        uid_t kullanici;
        std::optional<std::string> harita;  // uid_map; nothing: no such file
        bool tasmada;
    } durumlar[] = {
        {"ilk_ad_alaninda_nobody", 65534, "         0          0 4294967295\n", false},
        {"iki_satirda_hepsi", 65534, "0 0 1000\n1000 1000 4294966295\n", false},
        {"haritasiz", 65534, "", true},
        {"tasmaya_eslenen", 65534, "65534 1000 1\n", true},
        {"kapsayicida_nobody", 65534, "0 100000 65536\n", true},
        {"kendisi_eslenen", 1000, "1000 1000 1\n", false},
        {"dosyasiz", 65534, std::nullopt, true},
        {"dosyasiz_baskasi", 1000, std::nullopt, false},
        {"bozuk_harita", 65534, "0 0\n", true},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const auto kok = temiz_klasor(std::string("tasmada_") + d.ad);
        if (d.harita) deneme::yaz(kok / "proc/self/uid_map", *d.harita);
        deneme::yaz(kok / "proc/sys/kernel/overflowuid", "65534\n");
        EXPECT_EQ(veri_klasoru::tasma_kimligindesin(d.kullanici, kok), d.tasmada);
    }
}

// A folder that cannot be looked at is said to be out of reach, with the
// system's reason, never to be one that cannot be created.
TEST(VeriKlasoru, UlasilamayanKlasorNedeniyleSoylenir) {
    const auto kok = temiz_klasor("ulasilamaz");
    const std::string uzun(300, 'u');
    klasor(kok / "kapali" / "ic", 0700);
    const struct {
        const char* ad;
        fs::path klasor;
        fs::path yer;
        int hata;
    } durumlar[] = {
        {"uzun_ad", kok / uzun / "Vesikon", kok / uzun, ENAMETOOLONG},
        {"kapali", kok / "kapali" / "ic" / "Vesikon", kok / "kapali" / "ic", EACCES},
        {"kapali_kendisi", kok / "kapali" / "ic", kok / "kapali" / "ic", EACCES},
    };
    ::chmod((kok / "kapali").c_str(), 0);
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // Root may look into any folder.
        if (d.hata == EACCES && ::geteuid() == 0) continue;
        const auto red = veri_klasoru::hazirla(d.klasor);
        ASSERT_TRUE(red);
        std::string cumle =
            "the folder " + d.yer.string() + " cannot be reached: " + std::strerror(d.hata);
        if (d.yer != d.klasor) cumle += ", on the way to " + d.klasor.string();
        EXPECT_EQ(veri_klasoru::KlasorReddedildi(d.klasor, *red).konsol(), cumle);
    }
    ::chmod((kok / "kapali").c_str(), 0700);
}

// The bytes of the attribute system.posix_acl_access for `girdiler`.
std::string liste_baytlari(const std::vector<erisim_listesi::Girdi>& girdiler) {
    std::string baytlar;
    const auto ekle = [&](std::uint32_t deger, int uzunluk) {
        for (int i = 0; i < uzunluk; ++i) baytlar += static_cast<char>(deger >> (8 * i) & 0xff);
    };
    ekle(2, 4);
    for (const auto& g : girdiler) {
        ekle(g.etiket, 2);
        ekle(g.izin, 2);
        ekle(g.kimlik, 4);
    }
    return baytlar;
}

constexpr std::uint32_t TANIMSIZ = 0xffffffff;

// An access list in the order the kernel keeps: the owner's rights, named
// users, the folder's group, named groups, the mask (none when -1) and
// everyone else's.
std::vector<erisim_listesi::Girdi> liste(std::uint16_t grup_izni,
                                         const std::vector<erisim_listesi::Girdi>& adlilar,
                                         int maske, std::uint16_t diger = 5) {
    namespace el = erisim_listesi;
    std::vector<el::Girdi> g{{el::SAHIP, 7, TANIMSIZ}};
    for (const auto& a : adlilar)
        if (a.etiket == el::KULLANICI) g.push_back(a);
    g.push_back({el::SAHIP_GRUBU, grup_izni, TANIMSIZ});
    for (const auto& a : adlilar)
        if (a.etiket == el::GRUP) g.push_back(a);
    if (maske >= 0) g.push_back({el::MASKE, static_cast<std::uint16_t>(maske), TANIMSIZ});
    g.push_back({el::DIGER, diger, TANIMSIZ});
    return g;
}

// The attribute's bytes are a version 2 header and eight bytes an entry;
// anything else is no access list.
TEST(ErisimListesi, BaytlarCozulur) {
    namespace el = erisim_listesi;
    const auto girdiler = liste(5, {{el::KULLANICI, 6, 4321}, {el::GRUP, 7, 70000}}, 7, 0);
    const auto baytlar = liste_baytlari(girdiler);
    EXPECT_EQ(el::coz(baytlar), girdiler);
    EXPECT_EQ(el::coz(baytlar.substr(0, 4)), std::vector<el::Girdi>{});
    EXPECT_EQ(el::coz(baytlar.substr(0, baytlar.size() - 1)), std::nullopt);
    EXPECT_EQ(el::coz(""), std::nullopt);
    std::string birinci_surum = baytlar;
    birinci_surum[0] = 1;
    EXPECT_EQ(el::coz(birinci_surum), std::nullopt);
}

// Who an access list lets write besides the owner, after its mask: a named
// user other than the user (1000) and root, or a named group or the folder's
// own group that is not the user's alone (only 1000 is). Rights to read are
// no rights to write.
TEST(ErisimListesi, MaskeyleBaskasininYazmasi) {
    namespace el = erisim_listesi;
    using Tur = el::Yazan::Tur;
    const auto guvenilir = [](uid_t u) { return u == 1000 || u == 0; };
    const auto yalniz = [](gid_t g) { return g == 1000; };
    const struct {
        const char* ad;
        std::uint16_t grup_izni;
        std::vector<el::Girdi> adlilar;
        int maske;
        gid_t sahip_grubu;
        std::optional<el::Yazan> yazan;
    } durumlar[] = {
        {"sade", 5, {}, -1, 2000, std::nullopt},
        {"baskasi", 5, {{el::KULLANICI, 7, 1001}}, 7, 1000, el::Yazan{Tur::kullanici, 1001}},
        {"baskasi_yalniz_yazar",
         5,
         {{el::KULLANICI, 2, 1001}},
         2,
         1000,
         el::Yazan{Tur::kullanici, 1001}},
        {"baskasi_maskeli", 5, {{el::KULLANICI, 7, 1001}}, 5, 1000, std::nullopt},
        {"baskasi_okur", 5, {{el::KULLANICI, 5, 1001}}, 7, 1000, std::nullopt},
        {"kendisi", 5, {{el::KULLANICI, 7, 1000}}, 7, 1000, std::nullopt},
        {"kok", 5, {{el::KULLANICI, 7, 0}}, 7, 1000, std::nullopt},
        {"ortak_grup", 5, {{el::GRUP, 7, 2000}}, 7, 1000, el::Yazan{Tur::grup, 2000}},
        {"yalniz_grup", 5, {{el::GRUP, 7, 1000}}, 7, 2000, std::nullopt},
        {"ortak_sahip_grubu",
         7,
         {{el::KULLANICI, 5, 1001}},
         7,
         2000,
         el::Yazan{Tur::sahip_grubu, 2000}},
        {"yalniz_sahip_grubu", 7, {{el::KULLANICI, 5, 1001}}, 7, 1000, std::nullopt},
        {"maskeli_sahip_grubu", 7, {{el::KULLANICI, 5, 1001}}, 5, 2000, std::nullopt},
        {"maskesiz_sahip_grubu", 7, {}, -1, 2000, el::Yazan{Tur::sahip_grubu, 2000}},
        {"maskesiz_adli", 5, {{el::KULLANICI, 2, 1001}}, -1, 1000, el::Yazan{Tur::kullanici, 1001}},
        {"ilki",
         5,
         {{el::KULLANICI, 7, 0}, {el::KULLANICI, 7, 1001}, {el::GRUP, 7, 2000}},
         7,
         1000,
         el::Yazan{Tur::kullanici, 1001}},
    };
    for (const auto& d : durumlar)
        EXPECT_EQ(el::baska_yazan(liste(d.grup_izni, d.adlilar, d.maske), d.sahip_grubu, guvenilir,
                                  yalniz),
                  d.yazan)
            << d.ad;
}

// An access list on a real folder: on the way, an entry that lets another
// user or a shared group write refuses the folder, naming the entry, unless
// the mask or the sticky bit keeps them out; so does the folder's own group
// when the list lets it write and it is not the user's alone (a group only
// root can give). In the data folder itself such an entry is taken away with
// the group bits, which are the list's mask.
TEST(VeriKlasoru, HazirlaErisimListesiniOkur) {
    namespace el = erisim_listesi;
    const auto kok = temiz_klasor("erisim_listesi");
    // An id no account has, and a group no entry names.
    const uid_t baskasi = 4321;
    const gid_t ortak = 4242;
    const passwd* hesap = ::getpwuid(baskasi);
    const std::string baskasi_adi = hesap ? hesap->pw_name : std::to_string(baskasi);
    const group* grup_kaydi = ::getgrgid(ortak);
    const std::string ortak_adi = grup_kaydi ? grup_kaydi->gr_name : std::to_string(ortak);
    const struct {
        const char* ad;
        bool ust;  // the list is on the folder that holds the data folder
        int kip;
        std::vector<el::Girdi> adlilar;
        int maske;
        const char* neden;          // how the refusal names the entry; nothing: accepted
        int sonra = -1;             // the data folder's permissions afterwards
        bool ortak_grubun = false;  // the list's folder is of the group `ortak`
    } durumlar[] = {
        {"ust_kullanici",
         true,
         0750,
         {{el::KULLANICI, 7, baskasi}},
         7,
         "its access list entry for user"},
        {"ust_grup", true, 0750, {{el::GRUP, 7, ortak}}, 7, "its access list entry for group"},
        {"ust_maskeli", true, 0750, {{el::KULLANICI, 7, baskasi}}, 5, nullptr},
        {"ust_okur", true, 0750, {{el::KULLANICI, 5, baskasi}, {el::GRUP, 5, ortak}}, 7, nullptr},
        {"ust_kendisi", true, 0750, {{el::KULLANICI, 7, ::geteuid()}}, 7, nullptr},
        {"ust_yapiskan", true, 01750, {{el::KULLANICI, 7, baskasi}}, 7, nullptr},
        {"ust_sahip_grubu", true, 0770, {{el::KULLANICI, 5, baskasi}}, 7, "its group", -1, true},
        {"veri_kullanici", false, 0750, {{el::KULLANICI, 7, baskasi}}, 7, nullptr, 0700},
        {"veri_grup", false, 0750, {{el::GRUP, 7, ortak}}, 7, nullptr, 0700},
        {"veri_okur", false, 0750, {{el::KULLANICI, 5, baskasi}}, 5, nullptr, 0750},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const auto veri = kok / d.ad / "Vesikon";
        const auto yer = d.ust ? veri.parent_path() : veri;
        if (d.ortak_grubun && ::geteuid() != 0) continue;
        klasor(veri, 0700);
        if (d.ortak_grubun) {
            ASSERT_EQ(::chown(yer.c_str(), 0, ortak), 0);
        }
        ASSERT_EQ(::chmod(yer.c_str(), static_cast<mode_t>(d.kip)), 0);
        const auto baytlar = liste_baytlari(liste((d.kip >> 3) & 7, d.adlilar, d.maske, 0));
        if (::setxattr(yer.c_str(), "system.posix_acl_access", baytlar.data(), baytlar.size(), 0) !=
            0) {
            if (errno == ENOTSUP)
                GTEST_SKIP() << "the test folder's file system keeps no access lists";
            FAIL() << "setting the access list: " << std::strerror(errno);
        }
        const auto red = veri_klasoru::hazirla(veri);
        const std::string cumle =
            red ? veri_klasoru::KlasorReddedildi(veri, *red).konsol() : "tamam";
        if (d.neden) {
            const bool grup = d.ortak_grubun || d.adlilar.front().etiket == el::GRUP;
            const std::string ad = grup ? ortak_adi : baskasi_adi;
            EXPECT_EQ(cumle, "other users may write to the folder " + yer.string() + " through " +
                                 d.neden + " \"" + ad + "\", on the way to " + veri.string());
        } else {
            EXPECT_EQ(cumle, "tamam");
        }
        if (d.sonra >= 0) {
            EXPECT_EQ(izin(veri), d.sonra);
        }
    }
}

// A failed step of a scenario's own set-up fails its test; only a step the
// machine may not allow (a namespace, private mounts) lets it skip.
TEST(VeriKlasoru, KurulumAdimiBozulursaTestDuser) {
    const auto sonuc = deneme::yardimci_calistir("bozuk_kurulum", temiz_klasor("bozuk_kurulum"));
    if (const auto neden = kurulamadi(sonuc);
        neden && (neden->starts_with("unshare") || neden->starts_with("making the mounts")))
        GTEST_SKIP() << "the namespaces cannot be set up: " << *neden;
    ASSERT_FALSE(sonuc.sinyalle);
    EXPECT_EQ(sonuc.kod, deneme::KURULUM_BOZUK_KODU);
    EXPECT_EQ(sonuc.cikti,
              std::string(deneme::KURULUM_BOZUK) + "mkdir /: " + std::strerror(EEXIST) + "\n");
}

// The log and the crash file are opened where the user's own link leads, and
// the link stays. A link or file another user could have placed or can
// change is refused: the set-up fails and nothing is written where it
// points. The rotation's lock is never taken through a link.
TEST(VeriKlasoru, GunlukDosyalariKullanicininBaginiIzler) {
    enum class Hedef { var, yok, baskasinin, acik_klasorde };
    const struct {
        const char* ad;
        const char* yol;  // in the data folder
        Hedef hedef;
        bool bag_baskasinin;
        int kod;
        const char* eklenen;  // what the target holds then, after "icerik" if it was there
    } durumlar[] = {
        {"gunluk", "log/vesikon.log", Hedef::var, false, 0, "sorunsuz calisma"},
        {"gunluk_bos_bag", "log/vesikon.log", Hedef::yok, false, 0, "sorunsuz calisma"},
        {"cokme", "cokme.log", Hedef::var, false, 0, ""},
        {"cokme_bos_bag", "cokme.log", Hedef::yok, false, 0, ""},
        {"gunluk_kilidi", "log/vesikon.log.kilit", Hedef::var, false, 0, ""},
        {"gunluk_baskasinin_bagi", "log/vesikon.log", Hedef::var, true, 1, ""},
        {"cokme_baskasinin_bagi", "cokme.log", Hedef::var, true, 1, ""},
        {"gunluk_baskasinin_dosyasi", "log/vesikon.log", Hedef::baskasinin, false, 1, ""},
        {"cokme_acik_klasorde", "cokme.log", Hedef::acik_klasorde, false, 1, ""},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const auto yerel = temiz_klasor(std::string("bag_") + d.ad);
        const auto veri = yerel / "Vesikon";
        klasor(veri / "log", 0700);
        ::chmod(veri.c_str(), 0700);
        if (d.hedef == Hedef::acik_klasorde) klasor(yerel / "acik", 0777);
        const auto hedef =
            yerel / (d.hedef == Hedef::acik_klasorde ? "acik/hedef.txt" : "hedef.txt");
        if (d.hedef != Hedef::yok) dosya(hedef, 0644);
        fs::create_symlink(hedef, veri / d.yol);
        if ((d.bag_baskasinin && !baskasina_ver(veri / d.yol)) ||
            (d.hedef == Hedef::baskasinin && !baskasina_ver(hedef)))
            continue;
        const auto sonuc = deneme::yardimci_calistir("normal", yerel);
        EXPECT_FALSE(sonuc.sinyalle);
        EXPECT_EQ(sonuc.kod, d.kod);
        EXPECT_TRUE(fs::is_symlink(veri / d.yol));
        const std::string icerik = deneme::oku(hedef);
        if (d.kod == 0 && d.hedef == Hedef::yok) {
            EXPECT_TRUE(fs::is_regular_file(hedef));
            EXPECT_NE(icerik.find(d.eklenen), std::string::npos) << icerik;
        } else if (d.hedef == Hedef::yok) {
            EXPECT_FALSE(fs::exists(fs::symlink_status(hedef)));
        } else {
            EXPECT_TRUE(icerik.starts_with("icerik")) << "the target was overwritten";
            EXPECT_EQ(icerik.size() > 6, *d.eklenen != '\0') << icerik;
            EXPECT_NE(icerik.find(d.eklenen), std::string::npos) << icerik;
        }
    }
}

// A named pipe that takes the file's name while it is opened (one of the
// user's own programs swapping it) is refused at once: opening it for writing
// must not wait for a reader. A regular file comes back as an ordinary
// blocking descriptor. The child gives up after its time, should an open wait.
TEST(VeriKlasoruAc, AdaKonanBoruBeklemedenReddedilir) {
    const auto klasor = temiz_klasor("boru_yarisi");
    ::chmod(klasor.c_str(), 0700);
    const auto yol = klasor / "cokme.log";
    const int kod = deneme::sinirli_cocukta(
        [&] {
            std::atomic<bool> dur{false};
            std::thread degistiren([&] {
                const auto boru = klasor / "boru";
                const auto duz = klasor / "duz";
                while (!dur.load()) {
                    ::mkfifo(boru.c_str(), 0600);
                    ::rename(boru.c_str(), yol.c_str());
                    ::close(::open(duz.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
                    ::rename(duz.c_str(), yol.c_str());
                }
            });
            int sonuc = 0;
            for (int i = 0; i < 20000 && sonuc == 0; ++i) {
                try {
                    fs::path gercek;
                    const int fd = veri_klasoru::ac(yol, O_WRONLY | O_APPEND | O_CREAT, gercek);
                    struct stat durum {};
                    if (::fstat(fd, &durum) != 0 || !S_ISREG(durum.st_mode)) sonuc = 1;
                    if ((::fcntl(fd, F_GETFL) & O_NONBLOCK) != 0) sonuc = 2;
                    ::close(fd);
                } catch (const veri_klasoru::DosyaReddedildi&) {
                }
            }
            dur.store(true);
            degistiren.join();
            return sonuc;
        },
        120);
    EXPECT_EQ(kod, 0) << "1: not a regular file, 2: left non-blocking, 214: an open waited";
}

}  // namespace
}  // namespace vesikon
