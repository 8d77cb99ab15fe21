// The end of a run: the built program closed by its window or by a signal,
// during a save-all into a slow folder or at rest. No file is cut, and the
// run ends as a close does: exit line, stored window, "kapaniyor" last.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QThread>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "sistem/algilama.h"
#include "sistem/goruntu.h"
#include "testler/ornekler.h"
#include "testler/sistem/fuse_fat.h"
#include "testler/uygulama/calistirma.h"

namespace vesikon {
namespace {

namespace fs = std::filesystem;
using deneme::OrtamDegiskeni;
using deneme::Satir;

struct KapanisDurumu {
    const char* ad;
    int sinyal;         // 0: the window is closed as its close button would
    bool toplu;         // during a save-all into a slow folder
    const char* sebep;  // the exit reason
    // The second file's fsync never returns, as on a share that stopped
    // answering: the run gives that file up, for this reason.
    const char* birakma = nullptr;
    int son_sinyal = 0;  // sent once the window has gone
    // Sent 0.5 s into the close, while it waits for the writer; each fsync
    // then takes 1.5 s, as on a slow disk that works: well inside the
    // close's 5 s wait however busy the machine.
    int kapanista_sinyal = 0;
    // With kapanista_sinyal, the second file's fsync also waits until the
    // window has gone: the file is finished in the wait after the close's,
    // which a signal during the close's waits does not end.
    bool kapanistan_sonra = false;
    friend void PrintTo(const KapanisDurumu& d, std::ostream* os) { *os << d.ad; }
};

const KapanisDurumu KAPANISLAR[] = {
    {"pencere_toplu", 0, true, "pencere_menusu"},
    {"sigterm_toplu", SIGTERM, true, "sinyal"},
    {"sigint", SIGINT, false, "sinyal"},
    {"sighup", SIGHUP, false, "sinyal"},
    {"pencere_takili", 0, true, "pencere_menusu", "sure"},
    {"pencere_takili_sigterm", 0, true, "pencere_menusu", "sinyal", SIGTERM},
    {"sigint_takili_sighup", SIGINT, true, "sinyal", "sinyal", SIGHUP},
    {"kapanista_sigterm", 0, true, "pencere_menusu", nullptr, 0, SIGTERM},
    {"kapanista_sigterm_sonra_biten", 0, true, "pencere_menusu", nullptr, 0, SIGTERM, true},
};

constexpr int FOTO_SAYISI = 6;
// How long a whole run may take, save-all and close waits included.
constexpr int SON_MS = 120000;

// Waits until the folder holds a .jpg; false after the time allowed.
bool jpg_bekle(const fs::path& klasor) {
    const QDeadlineTimer son(60000);
    for (;;) {
        for (const auto& g : fs::directory_iterator(klasor))
            if (g.path().extension() == ".jpg") return true;
        if (son.hasExpired()) return false;
        QThread::msleep(20);
    }
}

// The folders of one run: the data folder's base, the photos dropped on the
// window and the folder chosen for save-all.
struct Klasorler {
    fs::path yerel, kaynak, hedef;
};

Klasorler klasorleri_kur(const std::string& ad) {
    const fs::path calisma = deneme::calisma_klasoru(ad);
    const Klasorler k{calisma / "veri", calisma / "fotolar", calisma / "cikti"};
    fs::create_directories(k.yerel / "Vesikon");
    deneme::yaz(k.yerel / "Vesikon" / "ayarlar.json", R"({"dil": "en"})");
    fs::create_directories(k.kaynak);
    fs::create_directories(k.hedef);
    for (int i = 1; i <= FOTO_SAYISI; ++i)
        fs::copy_file(fs::path(VESIKON_ORNEKLER) / "obama.jpg",
                      k.kaynak / ("foto" + std::to_string(i) + ".jpg"));
    return k;
}

// The driver's settings for a save-all into `k.hedef` (none without `toplu`),
// for the programs started while it lives.
struct Surucu {
    Surucu(const Klasorler& k, bool toplu, const char* tut, const char* kapat, int son_sinyal,
           int kapanista_sinyal = 0)
        : on_yukleme("LD_PRELOAD", toplu ? VESIKON_TOPLU_SURUCU : nullptr),
          kaynak("VESIKON_SURUCU_KAYNAK", toplu ? k.kaynak.c_str() : nullptr),
          hedef("VESIKON_SURUCU_HEDEF", toplu ? k.hedef.c_str() : nullptr),
          tut("VESIKON_SURUCU_TUT", toplu ? tut : nullptr),
          kapat("VESIKON_SURUCU_KAPAT", toplu ? kapat : nullptr),
          sinyal_degeri(std::to_string(son_sinyal)),
          sinyal("VESIKON_SURUCU_SINYAL", son_sinyal ? sinyal_degeri.c_str() : nullptr),
          kapanista_degeri(std::to_string(kapanista_sinyal)),
          kapanista("VESIKON_SURUCU_KAPANISTA_SINYAL",
                    kapanista_sinyal ? kapanista_degeri.c_str() : nullptr),
          fsync("VESIKON_SURUCU_FSYNC_MS", kapanista_sinyal ? "1500" : nullptr) {}
    const OrtamDegiskeni on_yukleme, kaynak, hedef, tut, kapat;
    const std::string sinyal_degeri;
    const OrtamDegiskeni sinyal;
    const std::string kapanista_degeri;
    const OrtamDegiskeni kapanista, fsync;
};

class Kapanis : public testing::TestWithParam<KapanisDurumu> {};

// During the save-all, the folder's fsync takes 400 ms, and that of every
// file after the first lasts until the window has gone, or for good: the
// close (by the window as soon as the second file begins, or by the signal
// once the first is there) always finds the second file in progress and its
// 5 s wait runs out on it. A file given up keeps its temporary name. A
// signal during the close's wait instead has the second file finished in
// that wait, or in the one after it where the file outlasts the close's,
// and no other begun.
TEST_P(Kapanis, DosyaKesilmezVeKapanisAdimlariIsler) {
    ORNEKLER_GEREKIR();
    const KapanisDurumu& d = GetParam();
    if (d.toplu && !fs::is_regular_file(MODELLER / BULUCU)) GTEST_SKIP() << "modeller yok";
    const Klasorler k = klasorleri_kur(std::string("kapanis_") + d.ad);
    const fs::path& yerel = k.yerel;
    const fs::path& hedef = k.hedef;
    const char* tut = d.birakma ? "hep" : d.kapanista_sinyal && !d.kapanistan_sonra ? nullptr : "1";
    const Surucu surucu(k, d.toplu, tut, d.sinyal ? nullptr : "2", d.son_sinyal,
                        d.kapanista_sinyal);
    auto surec = deneme::baslat(yerel, {});
    if (d.sinyal) {
        if (d.toplu)
            ASSERT_TRUE(jpg_bekle(hedef));
        else
            ASSERT_TRUE(deneme::hazir_bekle(yerel));
        ASSERT_EQ(::kill(static_cast<pid_t>(surec->processId()), d.sinyal), 0);
    }
    // Bounds only a run that never ends: a busy machine prepares slowly.
    const auto bitis = deneme::bekle(*surec, SON_MS);
    ASSERT_TRUE(bitis.bitti) << "ended by the signal itself";
    EXPECT_EQ(bitis.kod, 0);

    const auto satirlar = deneme::gunluk(yerel);
    ASSERT_FALSE(satirlar.empty());
    EXPECT_EQ(satirlar.back(), (Satir{"INFO", "vesikon", "kapaniyor (kod=0)"}));
    EXPECT_EQ(deneme::sayi(satirlar, std::string("cikis sebep=") + d.sebep), 1);
    const Json ayarlar = Json::parse(deneme::oku(yerel / "Vesikon" / "ayarlar.json"));
    EXPECT_EQ(ayarlar["pencere"].size(), 4u) << ayarlar.dump();
    if (!d.toplu) return;

    std::vector<std::string> jpgler;
    int gecici = 0;
    for (const auto& g : fs::directory_iterator(hedef)) {
        if (g.path().extension() != ".jpg") {
            if (d.birakma && g.path().extension() == ".gecici")
                ++gecici;
            else
                ADD_FAILURE() << "left behind: " << g.path().filename();
            continue;
        }
        EXPECT_NO_THROW(oku(g.path())) << g.path().filename();
        jpgler.push_back(deneme::oku(g.path()));
    }
    if (d.birakma) {
        // The first file whole; the second, given up, under its temporary
        // name only; the writer's count never came.
        EXPECT_EQ(jpgler.size(), 1u);
        EXPECT_EQ(gecici, 1);
        EXPECT_EQ(deneme::sayi(satirlar, "toplu yazma birakildi: dosya=2/" +
                                             std::to_string(FOTO_SAYISI) + " neden=" + d.birakma),
                  1);
        EXPECT_EQ(
            deneme::sayi(satirlar, "toplu yazma: 1 / " + std::to_string(FOTO_SAYISI) + " dosya"),
            0);
        return;
    }
    // Every photo is the same photo: every file whole is every file alike.
    ASSERT_EQ(jpgler.size(), 2u) << "the first file, and the one in progress at the close";
    EXPECT_EQ(jpgler[0], jpgler[1]);
    const int yazilan = static_cast<int>(jpgler.size());
    EXPECT_EQ(deneme::sayi(satirlar, "toplu yazma: " + std::to_string(yazilan) + " / " +
                                         std::to_string(FOTO_SAYISI) + " dosya"),
              1);
    EXPECT_EQ(deneme::sayi(satirlar, "toplu yazma durdu: " + std::to_string(FOTO_SAYISI - yazilan) +
                                         " dosya yazilmadi"),
              1);
}

INSTANTIATE_TEST_SUITE_P(, Kapanis, testing::ValuesIn(KAPANISLAR),
                         [](const auto& bilgi) { return std::string(bilgi.param.ad); });

// While the run waits for a file on a folder that stopped answering, its
// window gone, a second start is not silent: the channel closed with the
// window, so it says on the console that the first is closing; had the first
// ended meanwhile, it would start.
TEST(KapanirkenIkinciAcilis, SessizBitmez) {
    ORNEKLER_GEREKIR();
    if (!fs::is_regular_file(MODELLER / BULUCU)) GTEST_SKIP() << "modeller yok";
    const Klasorler k = klasorleri_kur("kapanirken_ikinci");
    deneme::Surec ilk;
    {
        const Surucu surucu(k, true, "hep", "2", 0);
        ilk = deneme::baslat(k.yerel, {});
    }
    ASSERT_TRUE(deneme::gunlukte_bekle(k.yerel, "cikis sebep=pencere_menusu", 1, SON_MS));

    auto ikinci = deneme::baslat(k.yerel, {}, deneme::program(), QProcess::SeparateChannels);
    const auto bitis = deneme::bekle(*ikinci);
    const std::string konsol = ikinci->readAllStandardError().toStdString();
    if (bitis.bitti) {
        EXPECT_EQ(bitis.kod, 0);
        EXPECT_NE(konsol.find("Vesikon cannot start: it is already running for " +
                              (k.yerel / "Vesikon").string() +
                              ", and its window cannot be brought forward: it did not answer; "
                              "it is closing, so try again in a moment.\n"),
                  std::string::npos)
            << konsol;
        EXPECT_EQ(deneme::sayi(deneme::gunluk(k.yerel), "zaten calisiyor, iletim basarisiz"), 1);
    } else {
        EXPECT_EQ(deneme::sayi(deneme::gunluk(k.yerel), "hazir surum=1.0.0 dil=en"), 2) << konsol;
    }
    const auto ilk_bitis = deneme::bekle(*ilk, SON_MS);
    EXPECT_TRUE(ilk_bitis.bitti);
    EXPECT_EQ(ilk_bitis.kod, 0);
}

// Whether nobody holds the lock of the lock file: it is taken and let go.
bool kilit_bos(const fs::path& dosya) {
    const int fd = ::open(dosya.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    const bool bos = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return bos;
}

// The process of the fusefat daemon serving the folder, by its command line.
std::optional<pid_t> fusefat_sureci(const fs::path& kok) {
    for (const auto& g : fs::directory_iterator("/proc")) {
        const std::string ad = g.path().filename();
        if (ad.empty() ||
            !std::all_of(ad.begin(), ad.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        const std::string komut = deneme::oku(g.path() / "cmdline");
        std::vector<std::string> argumanlar;
        for (std::size_t bas = 0; bas < komut.size();) {
            const std::size_t son = std::min(komut.find('\0', bas), komut.size());
            argumanlar.push_back(komut.substr(bas, son - bas));
            bas = son + 1;
        }
        if (!argumanlar.empty() && fs::path(argumanlar[0]).filename() == "fusefat" &&
            std::find(argumanlar.begin(), argumanlar.end(), kok.string()) != argumanlar.end())
            return static_cast<pid_t>(std::stol(ad));
    }
    return std::nullopt;
}

struct TakilanPay {
    const char* ad;
    // A FAT image through FUSE whose daemon is stopped as the close begins,
    // so the writer's thread stays in the kernel; otherwise the driver keeps
    // the process from ending, as such a thread does.
    bool fuse;
    friend void PrintTo(const TakilanPay& d, std::ostream* os) { *os << d.ad; }
};

class TakilanPaylasim : public testing::TestWithParam<TakilanPay> {};

// Save-all onto a share that stops answering while the second file is being
// written, then the close. Once the run's waits are over, its process lives
// on, held by the writer's thread, but it has let go of its lock, its stage
// cleared: a start then opens its window. The file given up keeps its
// temporary name.
TEST_P(TakilanPaylasim, SonrakiAcilisPencereyiAcar) {
    ORNEKLER_GEREKIR();
    if (!fs::is_regular_file(MODELLER / BULUCU)) GTEST_SKIP() << "modeller yok";
    const TakilanPay& d = GetParam();
    Klasorler k = klasorleri_kur(std::string("takilan_") + d.ad);
    std::optional<deneme::FuseFat> fat;
    std::string daemon;
    if (d.fuse) {
        fat.emplace(k.hedef.parent_path());
        if (!fat->neden().empty()) GTEST_SKIP() << fat->neden();
        const auto pid = fusefat_sureci(fat->kok());
        ASSERT_TRUE(pid) << "no fusefat process serves " << fat->kok();
        daemon = std::to_string(*pid);
        k.hedef = fat->kok();
    }
    deneme::Surec ilk;
    // Before the first is killed and the share unmounted, whatever failed.
    const deneme::Sonunda devam{[&] {
        if (!daemon.empty()) ::kill(std::stoi(daemon), SIGCONT);
    }};
    {
        const Surucu surucu(k, true, d.fuse ? nullptr : "hep", "2", 0);
        const OrtamDegiskeni durdur("VESIKON_SURUCU_DURDUR", d.fuse ? daemon.c_str() : nullptr);
        const OrtamDegiskeni tut("VESIKON_SURUCU_CIKISTA_TUT", d.fuse ? nullptr : "1");
        ilk = deneme::baslat(k.yerel, {});
    }
    ASSERT_TRUE(deneme::gunlukte_bekle(k.yerel, "kapaniyor (kod=0)", 1, SON_MS));
    const fs::path kilit = k.yerel / "Vesikon" / "calisiyor.lock";
    const QDeadlineTimer son(10000);
    while (!kilit_bos(kilit) && !son.hasExpired()) QThread::msleep(50);
    ASSERT_TRUE(kilit_bos(kilit)) << "the ended run still holds its lock";
    EXPECT_EQ(deneme::oku(kilit), "");

    auto ikinci = deneme::baslat(k.yerel, {}, deneme::program(), QProcess::SeparateChannels);
    EXPECT_TRUE(deneme::gunlukte_bekle(k.yerel, "hazir surum=1.0.0 dil=en", 2))
        << ikinci->readAllStandardError().toStdString();
    EXPECT_NE(ilk->state(), QProcess::NotRunning) << "the first ended: nothing held it";
    const auto satirlar = deneme::gunluk(k.yerel);
    const auto ikinci_basi =
        std::find(satirlar.rbegin(), satirlar.rend(), Satir{"INFO", "vesikon", "baslatiliyor"});
    ASSERT_NE(ikinci_basi + 1, satirlar.rend());
    EXPECT_EQ(ikinci_basi[1], (Satir{"INFO", "vesikon", "kapaniyor (kod=0)"}));
    EXPECT_EQ(deneme::sayi(satirlar, "toplu yazma birakildi: dosya=2/" +
                                         std::to_string(FOTO_SAYISI) + " neden=sure"),
              1);
    EXPECT_EQ(deneme::sayi(satirlar, "cikis sebep=tek_ornek"), 0);

    if (d.fuse) {
        // Once the share answers, the process ends.
        ::kill(std::stoi(daemon), SIGCONT);
        const auto bitis = deneme::bekle(*ilk, SON_MS);
        EXPECT_TRUE(bitis.bitti);
        EXPECT_EQ(bitis.kod, 0);
    }
    ilk.reset();
    std::vector<std::string> kalan;
    for (const auto& g : fs::directory_iterator(k.hedef)) {
        kalan.push_back(g.path().extension().string());
        if (g.path().extension() == ".jpg") {
            EXPECT_NO_THROW(oku(g.path())) << g.path();
        }
    }
    std::sort(kalan.begin(), kalan.end());
    EXPECT_EQ(kalan, (std::vector<std::string>{".gecici", ".jpg"}));
}

INSTANTIATE_TEST_SUITE_P(, TakilanPaylasim,
                         testing::Values(TakilanPay{"surucu", false}, TakilanPay{"fat", true}),
                         [](const auto& bilgi) { return std::string(bilgi.param.ad); });

}  // namespace
}  // namespace vesikon
