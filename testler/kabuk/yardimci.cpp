#include "testler/kabuk/yardimci.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <thread>

#include "cekirdek/hatalar.h"
#include "cekirdek/kok.h"
#include "kabuk/ayarlar.h"
#include "kabuk/ceviri.h"
#include "kabuk/gunluk.h"
#include "kabuk/veri_klasoru.h"
#include "kabuk/yollar.h"
#include "testler/kabuk/ad_alani.h"

extern char** environ;

namespace vesikon::deneme {

const std::filesystem::path& test_klasoru() {
    static const auto klasor =
        paket_koku() / "kabuk_test_verisi" / ("surec_" + std::to_string(getpid()));
    return klasor;
}

std::string oku(const std::filesystem::path& yol) {
    std::ifstream akis(yol, std::ios::binary);
    std::ostringstream icerik;
    icerik << akis.rdbuf();
    return icerik.str();
}

void yaz(const std::filesystem::path& yol, const std::string& icerik) {
    std::filesystem::create_directories(yol.parent_path());
    std::ofstream(yol, std::ios::binary | std::ios::trunc) << icerik;
}

std::string tasma_kimligi(const char* tur) {
    std::string tasma = oku(std::string("/proc/sys/kernel/overflow") + tur);
    if (tasma.ends_with('\n')) tasma.pop_back();
    return tasma;
}

std::vector<std::string> gunluk_satirlari(const std::filesystem::path& dosya) {
    const std::string icerik = oku(dosya.empty() ? yollar::gunluk_dizini() / "vesikon.log" : dosya);
    std::vector<std::string> satirlar;
    size_t bas = 0;
    for (size_t son; (son = icerik.find("\r\n", bas)) != std::string::npos; bas = son + 2)
        satirlar.push_back(icerik.substr(bas, son - bas));
    return satirlar;
}

Sonuc yardimci_calistir(const std::string& senaryo, const std::filesystem::path& yerel,
                        const std::vector<std::pair<std::string, std::string>>& ortam) {
    std::vector<std::pair<std::string, std::string>> yeni = ortam;
    if (std::none_of(ortam.begin(), ortam.end(),
                     [](const auto& d) { return d.first == "LOCALAPPDATA"; }))
        yeni.emplace_back("LOCALAPPDATA", yerel.string());
    std::vector<std::string> degerler;
    const auto degisir = [&](const char* satir) {
        for (const auto& [ad, _] : yeni)
            if (std::strncmp(satir, (ad + "=").c_str(), ad.size() + 1) == 0) return true;
        return false;
    };
    for (char** e = environ; *e; ++e)
        if (!degisir(*e)) degerler.emplace_back(*e);
    for (const auto& [ad, deger] : yeni) degerler.push_back(ad + "=" + deger);
    std::vector<char*> envp;
    for (auto& d : degerler) envp.push_back(d.data());
    envp.push_back(nullptr);

    std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string secenek = "--yardimci";
    std::string ad = senaryo;
    char* argv[] = {program.data(), secenek.data(), ad.data(), nullptr};

    int boru[2];
    if (pipe(boru) != 0) return {};
    posix_spawn_file_actions_t eylemler;
    posix_spawn_file_actions_init(&eylemler);
    posix_spawn_file_actions_adddup2(&eylemler, boru[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&eylemler, boru[0]);
    pid_t cocuk = 0;
    const int hata = posix_spawn(&cocuk, program.c_str(), &eylemler, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&eylemler);
    close(boru[1]);
    Sonuc sonuc;
    if (hata != 0) {
        close(boru[0]);
        return sonuc;
    }
    char tampon[4096];
    for (ssize_t n; (n = read(boru[0], tampon, sizeof tampon)) > 0;) sonuc.cikti.append(tampon, n);
    close(boru[0]);
    int durum = 0;
    waitpid(cocuk, &durum, 0);
    if (WIFSIGNALED(durum)) {
        sonuc.sinyalle = true;
        sonuc.kod = WTERMSIG(durum);
    } else {
        sonuc.kod = WEXITSTATUS(durum);
    }
    return sonuc;
}

// ---- the child's side ----

// Set once the sleeper runs inside its own frame, so the crash comes only
// when its stack holds its name, however slow the machine.
namespace {
std::atomic<bool> uyuyan_basladi = false;
}

// Outside any namespace-local scope so that their names reach the crash
// report's stacks.
extern "C" __attribute__((noinline)) void vesikon_deneme_uyuyan() {
    uyuyan_basladi = true;
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
}

volatile bool tasmaya_devam = true;

extern "C" __attribute__((noinline)) int vesikon_deneme_tasan(int derinlik) {
    volatile char dolgu[4096];
    dolgu[0] = static_cast<char>(derinlik);
    if (!tasmaya_devam) return 0;
    return vesikon_deneme_tasan(derinlik + 1) + dolgu[0];
}

extern "C" __attribute__((noinline)) void vesikon_deneme_coktur(const char* tur) {
    const std::string_view t = tur;
    if (t == "segv") {
        volatile int* bos = nullptr;
        *bos = 1;
    } else if (t == "abort") {
        std::abort();
    } else if (t == "fpe") {
        volatile int sifir = 0, yedi = 7;
        volatile int x = yedi / sifir;
        (void)x;
    } else if (t == "ill") {
        __builtin_trap();
    } else if (t == "bus") {
        raise(SIGBUS);
        tasmaya_devam = true;  // keeps this frame on the stack (no tail call)
    } else if (t == "tasma") {
        vesikon_deneme_tasan(0);
    }
}

namespace {

// Tells the test the line it raises from, then raises an error whose message
// holds a path.
__attribute__((noinline)) void istisna_at() {
    std::printf("%d\n", __LINE__ + 2);
    std::fflush(stdout);
    throw GecersizDeger("/home/kisi/gizli foto.jpg");
}

// What hazirla says of `klasor`: "tamam", or the console's sentence.
std::string hazirlik(const std::filesystem::path& klasor) {
    const auto red = veri_klasoru::hazirla(klasor);
    return red ? veri_klasoru::KlasorReddedildi(klasor, *red).konsol() : "tamam";
}

std::string kurulum() {
    try {
        gunluk::kur();
        return "tamam";
    } catch (const veri_klasoru::Reddedildi& red) {
        return red.konsol();
    } catch (const std::exception& hata) {
        return hata.what();
    }
}

std::string izin(const std::filesystem::path& yol) {
    struct stat durum {};
    if (::stat(yol.c_str(), &durum) != 0) return "yok";
    char metin[8];
    std::snprintf(metin, sizeof metin, "%o", durum.st_mode & 07777);
    return metin;
}

// Puts a file holding `icerik` over `yer`, which must exist.
bool yaz_ve_bagla(Kurulum& k, const std::filesystem::path& kopya, const char* yer,
                  const std::string& icerik) {
    yaz(kopya, icerik);
    const bool yazildi = oku(kopya) == icerik;
    if (!yazildi) errno = EIO;
    const std::string adim = std::string("bind-mounting over ") + yer;
    return k("writing " + kopya.string(), yazildi) &&
           k(adim, ::mount(kopya.c_str(), yer, nullptr, MS_BIND, nullptr) == 0);
}

// The child could not set up what its test needs: the test skips where the
// machine does not allow it and fails otherwise, saying why.
int kurulamadi(const Kurulum& k) {
    std::printf("%s%s\n", (k.atlanir() ? KURULAMADI : KURULUM_BOZUK).data(), k.neden().c_str());
    return k.atlanir() ? 0 : KURULUM_BOZUK_KODU;
}

// Takes from the process what lets it read a file its mode closes to it, as
// root and a user in a namespace of its own can.
bool okuma_yetkisini_birak() {
    __user_cap_header_struct baslik{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct yetkiler[2]{};
    if (::syscall(SYS_capget, &baslik, yetkiler) != 0) return false;
    for (const unsigned yetki : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
        yetkiler[yetki / 32].effective &= ~(1u << (yetki % 32));
    return ::syscall(SYS_capset, &baslik, yetkiler) == 0;
}

// LOCALAPPDATA is /tmp/ev/kullanici, made in a folder of root's: / and a
// tmpfs at /tmp with the folder "ev" in it, root's as on the machine for
// root, the user's own for another user. "acik" there is the machine's /tmp;
// "bag" is the user's link to the user's folder, "baskasi" another user's
// (where root can give it away).
int ad_alani_senaryosu() {
    struct stat tmp {};
    const bool tmp_acik = ::stat("/tmp", &tmp) == 0 && tmp.st_uid == 0 && (tmp.st_mode & S_IWOTH);
    const uid_t kullanici = ad_alani_kullanicisi();
    const auto hazirla = [&](Kurulum& k) {
        // A copy of the machine's /tmp, put in place once another covers it.
        const int eski = ::open_tree(AT_FDCWD, "/tmp", OPEN_TREE_CLONE | AT_RECURSIVE);
        const bool tamam =
            k("open_tree /tmp", eski >= 0) &&
            k("mount tmpfs /tmp", ::mount("tmpfs", "/tmp", "tmpfs", 0, "mode=0755") == 0) &&
            k("mkdir /tmp/ev", ::mkdir("/tmp/ev", 0755) == 0) &&
            k("mkdir /tmp/ev/acik", ::mkdir("/tmp/ev/acik", 0755) == 0) &&
            k("move_mount /tmp/ev/acik",
              ::move_mount(eski, "", AT_FDCWD, "/tmp/ev/acik", MOVE_MOUNT_F_EMPTY_PATH) == 0) &&
            k("mkdir /tmp/ev/kullanici", ::mkdir("/tmp/ev/kullanici", 0700) == 0) &&
            k("chown /tmp/ev/kullanici",
              ::geteuid() != 0 || ::chown("/tmp/ev/kullanici", kullanici, kullanici) == 0) &&
            k("symlink /tmp/ev/bag", ::symlink("kullanici", "/tmp/ev/bag") == 0) &&
            k("symlink /tmp/ev/baskasi", ::symlink("kullanici", "/tmp/ev/baskasi") == 0) &&
            (::geteuid() != 0 ||
             (k("lchown /tmp/ev/bag", ::lchown("/tmp/ev/bag", kullanici, kullanici) == 0) &&
              k("lchown /tmp/ev/baskasi", ::lchown("/tmp/ev/baskasi", 4321, 4321) == 0)));
        if (eski >= 0) ::close(eski);
        return tamam;
    };
    if (const auto k = ad_alanina_gir(hazirla); !k.neden().empty()) return kurulamadi(k);
    const auto disarida = veri_klasoru::disaridaki_sahip();
    std::printf("disarida: %s\n", disarida ? std::to_string(*disarida).c_str() : "yok");
    std::printf("kur: %s\n", kurulum().c_str());
    std::printf("bag: %s\n", hazirlik("/tmp/ev/bag/alt").c_str());
    std::printf("baskasinin_bagi: %s\n", hazirlik("/tmp/ev/baskasi/alt").c_str());
    // Root's link, as /proc/self is.
    std::printf("kok_bagi: %s\n", hazirlik("/proc/self/vesikon").c_str());
    if (tmp_acik)
        std::printf(
            "acik: %s\n",
            hazirlik("/tmp/ev/acik/vesikon-" + std::to_string(::getpid()) + "/Vesikon").c_str());
    return 0;
}

// A user and a group database of VESIKON_DENEME_GRUP's kind in place of the
// machine's: as a rule the user ("root" for root, "kisi" otherwise) and the
// user's group, which the folders below are in, and what the kind adds; a
// kind may leave one of them unreadable. LOCALAPPDATA is /tmp/a/b/c, three
// folders the group may write to, as a mask of 002 makes them, with a data
// folder of 0770 in it; /tmp/d/Vesikon is one of 0770 on a way closed to
// others.
int grup_senaryosu() {
    namespace fs = std::filesystem;
    const std::string tur = std::getenv("VESIKON_DENEME_GRUP");
    const bool kok = ::geteuid() == 0;
    const std::string ad = kok ? "root" : "kisi";
    // The only account of "users" (100), where root can give the folders that
    // group; a user inside the namespace has none but its own.
    const gid_t grup = kok && tur == "users" ? 100 : ::getegid();
    const std::string uid = std::to_string(::geteuid()), gid = std::to_string(grup);
    const std::string kendi_grubu = ad + ":x:" + gid + ":";
    const std::string baska = "baska:x:" + std::to_string(::geteuid() + 1) + ":";
    const std::string kabuk = "::/tmp:/bin/sh\n";
    const std::string kendisi = ad + ":x:" + uid + ":" + gid + kabuk;
    const std::string baska_kendi_grubuyla = baska + std::to_string(grup + 1) + kabuk;
    struct Tur {
        std::string kullanicilar, gruplar;
        const char* okunamaz = nullptr;  // the copy of the database no one may read
    };
    const std::map<std::string, Tur> turler = {
        {"ozel", {kendisi, kendi_grubu + "\n"}},
        {"kendisini_sayar", {kendisi, kendi_grubu + ad + "\n"}},
        {"uyeli", {kendisi + baska_kendi_grubuyla, kendi_grubu + "baska\n"}},
        {"bilinmeyen_uye", {kendisi, kendi_grubu + "hayalet\n"}},
        {"baskasinin_birincili", {kendisi + baska + gid + kabuk, kendi_grubu + "\n"}},
        {"ikinci_kayit",
         {kendisi + baska_kendi_grubuyla, kendi_grubu + "\nortak:x:" + gid + ":baska\n"}},
        {"kokun_birincili", {kendisi + "toor:x:0:" + gid + kabuk, kendi_grubu + "\n"}},
        {"users", {kendisi, "users:x:" + gid + ":\n"}},
        {"kaydi_yok", {kendisi, "baska:x:" + std::to_string(grup + 1) + ":\n"}},
        {"kendisi_yok", {baska_kendi_grubuyla, kendi_grubu + "\n"}},
        {"kullanicilar_okunamaz",
         {kendisi + baska + gid + kabuk, kendi_grubu + "\n", "/tmp/etc/passwd"}},
        {"gruplar_okunamaz",
         {kendisi + baska_kendi_grubuyla, kendi_grubu + "baska\n", "/tmp/etc/group"}},
    };
    const auto secilen = turler.find(tur);
    if (secilen == turler.end()) return 94;
    const Tur& t = secilen->second;
    const auto hazirla = [&](Kurulum& k) {
        if (!k("mount tmpfs /tmp", ::mount("tmpfs", "/tmp", "tmpfs", 0, "mode=0755") == 0))
            return false;
        if (!yaz_ve_bagla(k, "/tmp/etc/passwd", "/etc/passwd", t.kullanicilar) ||
            !yaz_ve_bagla(k, "/tmp/etc/group", "/etc/group", t.gruplar) ||
            (fs::exists("/etc/nsswitch.conf") &&
             !yaz_ve_bagla(k, "/tmp/etc/nsswitch.conf", "/etc/nsswitch.conf",
                           "passwd: files\ngroup: files\n")))
            return false;
        ::umask(002);
        for (const char* klasor : {"/tmp/a", "/tmp/a/b", "/tmp/a/b/c", "/tmp/a/b/c/Vesikon",
                                   "/tmp/d", "/tmp/d/Vesikon"}) {
            const std::string adim = std::string("mkdir ") + klasor;
            if (!k(adim, ::mkdir(klasor, 0777) == 0)) return false;
            const std::string grup_adimi = std::string("chown ") + klasor;
            if (!k(grup_adimi, ::chown(klasor, -1, grup) == 0)) return false;
        }
        return k("chmod", ::chmod("/tmp/a/b/c/Vesikon", 0770) == 0 &&
                              ::chmod("/tmp/d", 0755) == 0 && ::chmod("/tmp/d/Vesikon", 0770) == 0);
    };
    if (const auto k = ad_alanina_gir(hazirla, true); !k.neden().empty()) return kurulamadi(k);
    // Closings too: inotify merges an event into the same one just before it.
    Kurulum k;
    const int izleme = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (!k("inotify_init1", izleme >= 0)) return kurulamadi(k);
    const int kullanicilar = ::inotify_add_watch(izleme, "/etc/passwd", IN_OPEN | IN_CLOSE);
    if (!k("inotify_add_watch /etc/passwd", kullanicilar >= 0)) return kurulamadi(k);
    const int grup_listesi = ::inotify_add_watch(izleme, "/etc/group", IN_OPEN | IN_CLOSE);
    if (!k("inotify_add_watch /etc/group", grup_listesi >= 0)) return kurulamadi(k);
    if (t.okunamaz && !(k(std::string("chmod ") + t.okunamaz, ::chmod(t.okunamaz, 0) == 0) &&
                        k("dropping CAP_DAC_OVERRIDE", okuma_yetkisini_birak()) &&
                        k(std::string("closing ") + t.okunamaz + " to reading",
                          ::faccessat(AT_FDCWD, t.okunamaz, R_OK, AT_EACCESS) != 0)))
        return kurulamadi(k);
    std::printf("kur: %s\n", kurulum().c_str());
    for (const auto& [ad, klasor] :
         {std::pair{"veri", yollar::veri_dizini()}, std::pair{"d", fs::path("/tmp/d/Vesikon")}}) {
        const std::string red = hazirlik(klasor);
        std::printf("%s: %s %s\n", ad, red.c_str(), izin(klasor).c_str());
    }
    std::map<int, int> acilis;
    alignas(inotify_event) char olaylar[4096];
    for (ssize_t n; (n = ::read(izleme, olaylar, sizeof olaylar)) > 0;)
        for (ssize_t i = 0; i < n;) {
            const auto* olay = reinterpret_cast<const inotify_event*>(olaylar + i);
            acilis[olay->wd] += (olay->mask & IN_OPEN) != 0;
            i += static_cast<ssize_t>(sizeof(inotify_event) + olay->len);
        }
    std::printf("passwd: %d\ngroup: %d\n", acilis[kullanicilar], acilis[grup_listesi]);
    return 0;
}

// Inside a user namespace where the process is the overflow id, as every
// owner shows, the log is set up in LOCALAPPDATA, which the test prepared.
// Without a map the user's own id is unmapped; `tasmaya_esle` maps it to the
// overflow id instead.
int haritasiz_senaryosu(bool tasmaya_esle) {
    // Inside, the process's own id is the overflow id until it is mapped.
    const std::string disarida = std::to_string(::geteuid());
    Kurulum k;
    if (!k.makine("unshare(CLONE_NEWUSER)", ::unshare(CLONE_NEWUSER) == 0)) return kurulamadi(k);
    if (tasmaya_esle && !k("writing /proc/self/uid_map",
                           proc_yaz("/proc/self/uid_map", tasma_kimligi() + " " + disarida + " 1")))
        return kurulamadi(k);
    std::printf("kimlik: %u\n", static_cast<unsigned>(::geteuid()));
    std::printf("kur: %s\n", kurulum().c_str());
    return 0;
}

// In a user namespace that maps only the user's ids, whose databases give the
// overflow group an entry of its own that lists nobody ("nogroup"), as they
// give the user's group. For root, /tmp/g is a folder of root's that a group
// the namespace does not map may write to, with the user's data folder in it.
int eslenmeyen_grup_senaryosu() {
    const uid_t kullanici = ad_alani_kullanicisi();
    const gid_t grup = ::geteuid() == 0 ? kullanici : ::getegid();
    const std::string tasma = tasma_kimligi("gid");
    const auto hazirla = [&](Kurulum& k) {
        const std::string u = std::to_string(kullanici), g = std::to_string(grup);
        return k("mount tmpfs /tmp", ::mount("tmpfs", "/tmp", "tmpfs", 0, "mode=0755") == 0) &&
               yaz_ve_bagla(k, "/tmp/etc/passwd", "/etc/passwd",
                            "kisi:x:" + u + ":" + g + "::/tmp:/bin/sh\n") &&
               yaz_ve_bagla(k, "/tmp/etc/group", "/etc/group",
                            "kisi:x:" + g + ":\nnogroup:x:" + tasma + ":\n") &&
               (!std::filesystem::exists("/etc/nsswitch.conf") ||
                yaz_ve_bagla(k, "/tmp/etc/nsswitch.conf", "/etc/nsswitch.conf",
                             "passwd: files\ngroup: files\n")) &&
               (::geteuid() != 0 ||
                (k("mkdir /tmp/g", ::mkdir("/tmp/g", 0775) == 0) &&
                 k("chown /tmp/g", ::chown("/tmp/g", 0, 4321) == 0) &&
                 k("chmod /tmp/g", ::chmod("/tmp/g", 0775) == 0) &&
                 k("mkdir /tmp/g/Vesikon", ::mkdir("/tmp/g/Vesikon", 0700) == 0) &&
                 k("chown /tmp/g/Vesikon", ::chown("/tmp/g/Vesikon", kullanici, grup) == 0)));
    };
    if (const auto k = ad_alanina_gir(hazirla); !k.neden().empty()) return kurulamadi(k);
    const auto yalniz = [](gid_t g) {
        return veri_klasoru::grup_yalniz_kullanicinin(g) ? "evet" : "hayir";
    };
    std::printf("kendi: %s\n", yalniz(::getegid()));
    std::printf("tasma: %s\n", yalniz(static_cast<gid_t>(std::stoul(tasma))));
    if (std::filesystem::exists("/tmp/g"))
        std::printf("klasor: %s\n", hazirlik("/tmp/g/Vesikon").c_str());
    return 0;
}

// A set-up whose own step fails, past the steps the machine may not allow.
int bozuk_kurulum_senaryosu() {
    const auto hazirla = [](Kurulum& k) { return k("mkdir /", ::mkdir("/", 0755) == 0); };
    if (const auto k = ad_alanina_gir(hazirla); !k.neden().empty()) return kurulamadi(k);
    return 0;
}

}  // namespace

int yardimci_ana(const std::string& senaryo) {
    if (senaryo == "ad_alani") return ad_alani_senaryosu();
    if (senaryo == "grup_veritabani") return grup_senaryosu();
    if (senaryo == "haritasiz") return haritasiz_senaryosu(false);
    if (senaryo == "tasmaya_eslenen") return haritasiz_senaryosu(true);
    if (senaryo == "eslenmeyen_grup") return eslenmeyen_grup_senaryosu();
    if (senaryo == "bozuk_kurulum") return bozuk_kurulum_senaryosu();
    if (senaryo.starts_with("cokme_")) {
        gunluk::kur();
        std::thread(vesikon_deneme_uyuyan).detach();
        while (!uyuyan_basladi) std::this_thread::yield();
        vesikon_deneme_coktur(senaryo.c_str() + 6);
        return 0;
    }
    if (senaryo.starts_with("gunluk_yazar_")) {
        // Several of these write at once from the same moment on, each its
        // own numbered lines, well past the rotation size.
        const auto& log = gunluk::kur();
        const long long basla_ms = std::atoll(std::getenv("VESIKON_DENEME_BASLA"));
        std::this_thread::sleep_until(
            std::chrono::system_clock::time_point(std::chrono::milliseconds(basla_ms)));
        const std::string yazar = senaryo.substr(13);
        const std::string dolgu(GUNLUK_DOLGU_BAYT, 'x');
        for (int i = 0; i < GUNLUK_YAZAR_SATIR; ++i)
            log.info("yazar %s satir %05d %s", yazar, i, dolgu);
        return 0;
    }
    if (senaryo == "normal") {
        try {
            gunluk::kur().info("sorunsuz calisma");
        } catch (const std::exception&) {
            return 1;
        }
        return 0;
    }
    if (senaryo == "istisna") {
        gunluk::kur();
        istisna_at();
        return 0;
    }
    if (senaryo == "dil") {
        std::printf("%s", ceviri::dil_sec(Json("sistem")).c_str());
        return 0;
    }
    if (senaryo == "ayarlar_klasorsuz") {
        ayarlar::kaydet();
        return 0;
    }
    if (senaryo == "ayarlar_disk_dolu") {
        gunluk::kur();
        Json olculer = Json::array();
        for (int i = 0; i < 200; ++i)
            olculer.push_back({{"kod", "ozel_" + std::to_string(i)}, {"genislik_mm", 35.0}});
        ayarlar::ata("ozel_olculer", olculer);
        ayarlar::kaydet();
        // From here on no file may grow past 4 KiB, as on a full disk.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit sinir{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &sinir);
        ayarlar::ata("dil", "tr");
        ayarlar::kaydet();
        return 0;
    }
    if (senaryo == "ayarlar_salt_okunur") {
        gunluk::kur();
        ayarlar::kaydet();
        // The user made the file read-only. Root may write any file, so the
        // child gives root up and the folder and the file become the child's
        // own; only the file is closed, and replacing the file by a new one
        // would still succeed.
        ::chmod(yollar::ayarlar_dosyasi().c_str(), 0444);
        if (::geteuid() == 0) {
            for (const auto& yol : {yollar::veri_dizini(), yollar::ayarlar_dosyasi()})
                if (::chown(yol.c_str(), 65534, 65534) != 0) return 97;
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) return 98;
        }
        ayarlar::ata("dil", "tr");
        ayarlar::kaydet();
        return 0;
    }
    return 99;
}

}  // namespace vesikon::deneme
