#include "testler/kabuk/yardimci.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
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
#include <sstream>
#include <thread>

#include "cekirdek/hatalar.h"
#include "cekirdek/kok.h"
#include "kabuk/ayarlar.h"
#include "kabuk/ceviri.h"
#include "kabuk/gunluk.h"
#include "kabuk/yollar.h"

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

}  // namespace

int yardimci_ana(const std::string& senaryo) {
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
