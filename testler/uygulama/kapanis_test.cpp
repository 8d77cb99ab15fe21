// The end of a run: the built program closed by its window or by a signal,
// during a save-all into a slow folder or at rest. No file is cut, and the
// run ends as a close does: exit line, stored window, "kapaniyor" last.
#include <gtest/gtest.h>
#include <signal.h>

#include <QDeadlineTimer>
#include <QThread>
#include <filesystem>
#include <string>
#include <vector>

#include "sistem/algilama.h"
#include "sistem/goruntu.h"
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
    friend void PrintTo(const KapanisDurumu& d, std::ostream* os) { *os << d.ad; }
};

const KapanisDurumu KAPANISLAR[] = {
    {"pencere_toplu", 0, true, "pencere_menusu"},
    {"sigterm_toplu", SIGTERM, true, "sinyal"},
    {"sigint", SIGINT, false, "sinyal"},
    {"sighup", SIGHUP, false, "sinyal"},
};

constexpr int FOTO_SAYISI = 6;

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

class Kapanis : public testing::TestWithParam<KapanisDurumu> {};

// During the save-all, the folder's fsync takes 400 ms, and that of every
// file after the first lasts until the window has gone: the close (by the
// window as soon as the second file begins, or by the signal once the first
// is there) always finds the second file in progress and its 5 s wait runs
// out on it.
TEST_P(Kapanis, DosyaKesilmezVeKapanisAdimlariIsler) {
    const KapanisDurumu& d = GetParam();
    if (d.toplu && !fs::is_regular_file(MODELLER / BULUCU)) GTEST_SKIP() << "modeller yok";
    const fs::path calisma = deneme::calisma_klasoru(std::string("kapanis_") + d.ad);
    const fs::path yerel = calisma / "veri";
    const fs::path kaynak = calisma / "fotolar";
    const fs::path hedef = calisma / "cikti";
    fs::create_directories(yerel / "Vesikon");
    deneme::yaz(yerel / "Vesikon" / "ayarlar.json", R"({"dil": "en"})");
    fs::create_directories(kaynak);
    fs::create_directories(hedef);
    for (int i = 1; i <= FOTO_SAYISI; ++i)
        fs::copy_file(fs::path(VESIKON_ORNEKLER) / "obama.jpg",
                      kaynak / ("foto" + std::to_string(i) + ".jpg"));

    const auto toplu = [&](const char* deger) { return d.toplu ? deger : nullptr; };
    const OrtamDegiskeni on_yukleme("LD_PRELOAD", toplu(VESIKON_TOPLU_SURUCU));
    const OrtamDegiskeni kaynak_ortami("VESIKON_SURUCU_KAYNAK", toplu(kaynak.c_str()));
    const OrtamDegiskeni hedef_ortami("VESIKON_SURUCU_HEDEF", toplu(hedef.c_str()));
    const OrtamDegiskeni tut("VESIKON_SURUCU_TUT", toplu("1"));
    const OrtamDegiskeni kapat("VESIKON_SURUCU_KAPAT", d.sinyal ? nullptr : toplu("2"));
    auto surec = deneme::baslat(yerel, {});
    if (d.sinyal) {
        if (d.toplu)
            ASSERT_TRUE(jpg_bekle(hedef));
        else
            ASSERT_TRUE(deneme::hazir_bekle(yerel));
        ASSERT_EQ(::kill(static_cast<pid_t>(surec->processId()), d.sinyal), 0);
    }
    const auto bitis = deneme::bekle(*surec);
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
    for (const auto& g : fs::directory_iterator(hedef)) {
        if (g.path().extension() != ".jpg") {
            ADD_FAILURE() << "left behind: " << g.path().filename();
            continue;
        }
        EXPECT_NO_THROW(oku(g.path())) << g.path().filename();
        jpgler.push_back(deneme::oku(g.path()));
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

}  // namespace
}  // namespace vesikon
