/*
 * Runs the photo opener on good, broken and missing files and checks three things: the order of
 * its signals, the result or error code it delivers, and the line it leaves in the log. calistir
 * does one complete run and returns what arrived as a Rapor. The detector goes in as a callable,
 * so a test can pass the shared real one, one that must not be called, or one that fails. Log
 * checks need the line count taken before the run, so that only the new lines are examined.
 */
#include "arayuz/acma_isi.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <fstream>
#include <opencv2/imgcodecs.hpp>
#include <stdexcept>

#include "cekirdek/kok.h"
#include "kabuk/gunluk.h"
#include "testler/arayuz/oturum_deneme.h"
#include "testler/ornekler.h"

namespace vesikon {
namespace {

namespace fs = std::filesystem;

const fs::path ORNEKLER = VESIKON_ORNEKLER;

// What one run of an opener reported, in the order it arrived on this thread.
struct Rapor {
    std::vector<std::string> olaylar;  // "bitti", "sorun", "finished"
    // Set only by "bitti"; a run that ends in "sorun" leaves it empty and fills kod instead.
    std::optional<AcmaSonucu> sonuc;
    QString kod;
};

// Starts the thread and spins a local event loop until "finished" arrives. The handlers run on the
// calling thread, so they fill the Rapor without a lock. All connections are made before start(),
// otherwise an early signal could be missed.
Rapor calistir(const fs::path& yol, AlgilayiciAl al) {
    Rapor r;
    AcmaIsi isi(yol, std::move(al));
    QObject alici;  // lives on this thread: the signals arrive queued
    QEventLoop dongu;
    QObject::connect(&isi, &AcmaIsi::bitti, &alici, [&](const AcmaSonucu& s) {
        r.olaylar.push_back("bitti");
        r.sonuc = s;
    });
    QObject::connect(&isi, &AcmaIsi::sorun, &alici, [&](const QString& kod) {
        r.olaylar.push_back("sorun");
        r.kod = kod;
    });
    QObject::connect(&isi, &QThread::finished, &alici, [&] {
        r.olaylar.push_back("finished");
        dongu.quit();
    });
    // Gives up after 120000 ms, two minutes. The report then lacks "finished", so the comparison
    // of olaylar fails. With dongu as the context, a pending timer dies with the loop.
    QTimer::singleShot(120000, &dongu, &QEventLoop::quit);
    isi.start();
    dongu.exec();
    // "finished" is emitted just before the thread really ends, and destroying a QThread that is
    // still running aborts the program.
    isi.wait();
    return r;
}

// Used as a pair: take this count before a run and pass it to yeni_satirlar afterwards.
std::size_t satir_sayisi() { return deneme::gunluk_satir_sayisi(); }
std::vector<std::string> yeni_satirlar(std::size_t once) {
    return deneme::yeni_gunluk_satirlari(once);
}
bool biter(const std::vector<std::string>& satirlar, const std::string& son) {
    return deneme::biten_sayisi(satirlar, son) > 0;
}

// One detector for the whole test program; loading the models takes a moment.
std::shared_ptr<AlgilayiciTutucu> ortak_tutucu() {
    static const auto tutucu = std::make_shared<AlgilayiciTutucu>();
    return tutucu;
}

AlgilayiciAl gercek_algilayici() {
    // The holder is captured by shared_ptr, but the detector itself is requested only when the
    // lambda is called.
    return [t = ortak_tutucu()] { return t->al(); };
}

// Records a non-fatal failure, because the lambda has to return a value and the fatal macros
// return void.
AlgilayiciAl cagrilmamali() {
    return []() -> std::shared_ptr<YuzAlgilayici> {
        ADD_FAILURE() << "the detector is not needed for a file that cannot be read";
        return nullptr;
    };
}

fs::path deneme_klasoru() {
    const fs::path k = paket_koku() / "arayuz_test_verisi" / "acma";
    fs::create_directories(k);
    return k;
}

// Has to be a macro: GTEST_SKIP returns from the function it stands in, so inside a helper it
// would leave the helper and not the test.
#define MODELLER_GEREKIR()                       \
    if (!fs::is_regular_file(MODELLER / BULUCU)) \
    GTEST_SKIP() << "modeller yok: model gerektiren test atlandi"

TEST(YuzNoktalari, IrislerCeneVeAlin) {
    EXPECT_EQ(yuz_noktalari(std::nullopt), std::nullopt);
    Yuz yuz;
    // Point i lies at (i + 0.25, 1000 - i), so each coordinate reveals the index it came from: 468
    // gives (468.25, 532). Quarters are exact in binary, so plain equality works.
    for (int i = 0; i < NOKTA_SAYISI; ++i) yuz.noktalar.push_back({i + 0.25, 1000.0 - i});
    yuz.yuz_sayisi = 2;
    const auto n = yuz_noktalari(yuz);
    ASSERT_TRUE(n);
    EXPECT_EQ(n->sag_goz, (Nokta{468.25, 532.0}));
    EXPECT_EQ(n->sol_goz, (Nokta{473.25, 527.0}));
    EXPECT_EQ(n->cene, (Nokta{152.25, 848.0}));
    EXPECT_EQ(n->alin, (Nokta{10.25, 990.0}));
}

TEST(AcmaIsi, GercekFotografAcilir) {
    ORNEKLER_GEREKIR();
    MODELLER_GEREKIR();
    const auto once = satir_sayisi();
    const Rapor r = calistir(ORNEKLER / "obama.jpg", gercek_algilayici());
    // Fatal on purpose: r.sonuc is dereferenced next and holds a value only after "bitti".
    ASSERT_EQ(r.olaylar, (std::vector<std::string>{"bitti", "finished"}));
    const AcmaSonucu& s = *r.sonuc;
    EXPECT_EQ(s.yol, ORNEKLER / "obama.jpg");
    EXPECT_EQ(s.bgr.cols, 910);
    EXPECT_EQ(s.bgr.rows, 1137);
    EXPECT_EQ(s.bgr.type(), CV_8UC3);
    ASSERT_TRUE(s.yuz);
    EXPECT_EQ(s.yuz_sayisi, 1);
    // The right eye is the subject's own, so it lies further left in the image; y grows downwards,
    // so the forehead has the smaller y.
    EXPECT_LT(s.yuz->sag_goz.x, s.yuz->sol_goz.x);
    EXPECT_LT(s.yuz->alin.y, s.yuz->cene.y);
    // Shows that the work ran on a thread other than the caller's.
    EXPECT_NE(s.is_parcacigi, static_cast<std::uint64_t>(
                                  reinterpret_cast<std::uintptr_t>(QThread::currentThreadId())));
    const auto satirlar = yeni_satirlar(once);
    EXPECT_TRUE(biter(satirlar, "INFO     vesikon.arayuz.isci: fotograf acildi: 910x1137, yuz=1"));
}

TEST(AcmaIsi, YuzsuzFotografBosNoktalarla) {
    MODELLER_GEREKIR();
    const fs::path yol = deneme_klasoru() / "duz.png";
    // cv::Mat takes rows first, so 300, 400 is logged as 400x300. A photo without a face still
    // counts as opened.
    cv::imwrite(yol.string(), cv::Mat(300, 400, CV_8UC3, cv::Scalar(90, 120, 150)));
    const auto once = satir_sayisi();
    const Rapor r = calistir(yol, gercek_algilayici());
    ASSERT_EQ(r.olaylar, (std::vector<std::string>{"bitti", "finished"}));
    EXPECT_FALSE(r.sonuc->yuz);
    EXPECT_EQ(r.sonuc->yuz_sayisi, 0);
    EXPECT_TRUE(biter(yeni_satirlar(once), "fotograf acildi: 400x300, yuz=0"));
}

TEST(AcmaIsi, OkunamayanDosyaKoduyla) {
    ORNEKLER_GEREKIR();
    const fs::path k = deneme_klasoru();
    {
        // Each temporary stream closes at the end of its statement, so the files are complete
        // before they are opened. foto.heic holds the bytes of a readable JPEG, so its code can
        // only come from the name; yok.jpg is never written.
        std::ofstream(k / "bozuk.jpg", std::ios::binary) << "bir fotograf degil";
        std::ifstream kaynak(ORNEKLER / "obama.jpg", std::ios::binary);
        std::string bayt((std::istreambuf_iterator<char>(kaynak)), {});
        std::ofstream(k / "kesik.jpg", std::ios::binary) << bayt.substr(0, bayt.size() / 2);
        std::ofstream(k / "foto.heic", std::ios::binary) << bayt;
    }
    const std::pair<fs::path, const char*> satirlar[] = {
        {k / "bozuk.jpg", "bozuk"},
        {k / "kesik.jpg", "kesik"},
        {k / "foto.heic", "heic"},
        {k / "yok.jpg", "okunamadi"},
    };
    for (const auto& [yol, kod] : satirlar) {
        SCOPED_TRACE(kod);
        const auto once = satir_sayisi();
        const Rapor r = calistir(yol, cagrilmamali());
        EXPECT_EQ(r.olaylar, (std::vector<std::string>{"sorun", "finished"}));
        EXPECT_EQ(r.kod.toStdString(), kod);
        EXPECT_TRUE(biter(yeni_satirlar(once),
                          std::string("INFO     vesikon.arayuz.isci: fotograf acilamadi: ") + kod));
    }
}

// Whatever else fails, even outside std::exception, ends as "beklenmeyen"
// with the error's kind in the log and never its message or the path.
TEST(AcmaIsi, BeklenmeyenHataDisariKacmaz) {
    ORNEKLER_GEREKIR();
    const fs::path foto = ORNEKLER / "obama.jpg";
    // The photo is readable, so the failure comes from the detector: a standard exception, a
    // thrown int, and a null pointer returned without any throw.
    const std::pair<const char*, AlgilayiciAl> satirlar[] = {
        {"std::runtime_error",
         []() -> std::shared_ptr<YuzAlgilayici> { throw std::runtime_error("gizli ayrinti"); }},
        {"int", []() -> std::shared_ptr<YuzAlgilayici> { throw 42; }},
        {"GecersizDeger", [] { return std::shared_ptr<YuzAlgilayici>(); }},
    };
    for (const auto& [tur, al] : satirlar) {
        SCOPED_TRACE(tur);
        const auto once = satir_sayisi();
        const Rapor r = calistir(foto, al);
        EXPECT_EQ(r.olaylar, (std::vector<std::string>{"sorun", "finished"}));
        EXPECT_EQ(r.kod, "beklenmeyen");
        const auto satirlar_ = yeni_satirlar(once);
        // Exactly one line, so the checks below cover everything the run logged.
        ASSERT_EQ(satirlar_.size(), 1u);
        EXPECT_NE(satirlar_[0].find("ERROR    vesikon.arayuz.isci: acma isi: "), std::string::npos);
        EXPECT_EQ(satirlar_[0].find("gizli"), std::string::npos);
        EXPECT_EQ(satirlar_[0].find("obama"), std::string::npos);
    }
}

// A detector whose models are missing: each opening reports "beklenmeyen",
// its log line names the model file looked for, and the next one tries to
// create it again.
TEST(AcmaIsi, KurulamayanAlgilayiciYenidenDenenir) {
    ORNEKLER_GEREKIR();
    const fs::path modeller = deneme_klasoru() / "model_yok";
    auto tutucu = std::make_shared<AlgilayiciTutucu>(modeller);
    // Atomic because the opener's thread may increment it while this one reads it. Capturing it by
    // reference is fine, since calistir waits for the thread.
    std::atomic<int> deneme = 0;
    const AlgilayiciAl al = [tutucu, &deneme] {
        ++deneme;
        return tutucu->al();
    };
    for (int i = 1; i <= 2; ++i) {
        const auto once = satir_sayisi();
        const Rapor r = calistir(ORNEKLER / "obama.jpg", al);
        EXPECT_EQ(r.olaylar, (std::vector<std::string>{"sorun", "finished"}));
        EXPECT_EQ(r.kod, "beklenmeyen");
        // One request per run: 1 after the first, 2 after the second.
        EXPECT_EQ(deneme, i);
        const auto satirlar = yeni_satirlar(once);
        ASSERT_EQ(satirlar.size(), 1u);
        EXPECT_NE(satirlar[0].find("ERROR    vesikon.arayuz.isci: acma isi: DosyaBulunamadi ["),
                  std::string::npos);
        EXPECT_TRUE(satirlar[0].ends_with("] dosya=" + (modeller / BULUCU).string()))
            << satirlar[0];
    }
}

TEST(AlgilayiciTutucu, IlkCagridaKurarSonraAyniniVerir) {
    MODELLER_GEREKIR();
    AlgilayiciTutucu tutucu;
    const auto ilk = tutucu.al();
    ASSERT_TRUE(ilk);
    // Compares pointers, so an equal but newly built detector would fail.
    EXPECT_EQ(tutucu.al(), ilk);
}

}  // namespace
}  // namespace vesikon
