/*
 * Checks the program log, the exception digest and the crash file, partly inside the test process
 * and partly through a helper program started with a scenario name and a data folder. Cases inside
 * the process share one growing log, so they read it back from disk and look for their own text.
 * Helper runs cover what would end the test process or needs several of them: fatal signals, an
 * error escaping start-up, and writers rotating one log together. Paths with a user's name are put
 * into exception messages to show that the digest leaves the message out.
 */
#include "kabuk/gunluk.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <chrono>
#include <map>
#include <opencv2/core.hpp>
#include <regex>
#include <stdexcept>
#include <thread>

#include "cekirdek/hatalar.h"
#include "kabuk/yollar.h"
#include "testler/cekirdek/sinirli_surec.h"
#include "testler/kabuk/yardimci.h"

namespace vesikon {
namespace {

using deneme::gunluk_satirlari;

// The last log line that holds `parca`, or "" when none does.
std::string son_satir(const std::string& parca) {
    // The file is read afresh at each call and searched from its end, so a line of an earlier test
    // with the same text does not hide a newer one.
    const auto satirlar = gunluk_satirlari();
    for (auto s = satirlar.rbegin(); s != satirlar.rend(); ++s)
        if (s->find(parca) != std::string::npos) return *s;
    return "";
}

// Date, time and milliseconds after a comma, with the space that follows: 24 characters. The tests
// match whole lines, so this has to cover everything before the level.
const std::string ZAMAN = R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d,\d{3} )";

TEST(Gunluk, SatirBicimiSeviyeDolgusuVeSatirSonu) {
    struct Durum {
        gunluk::Seviye seviye;
        const char* ad;
    };
    // The names are padded to eight characters, the length of CRITICAL, so the logger names line
    // up in a column.
    const Durum durumlar[] = {{gunluk::Seviye::Debug, "DEBUG   "},
                              {gunluk::Seviye::Info, "INFO    "},
                              {gunluk::Seviye::Warning, "WARNING "},
                              {gunluk::Seviye::Error, "ERROR   "},
                              {gunluk::Seviye::Critical, "CRITICAL"}};
    const auto log = gunluk::kaydedici("deneme.bicim");
    for (const auto& d : durumlar) {
        // The level's name makes the text different for each row, so son_satir cannot return the
        // line of another level. It holds nothing special to a regular expression and can go into
        // the pattern unescaped.
        const std::string mesaj = std::string("seviye sinamasi ") + d.ad;
        log.yaz(d.seviye, mesaj);
        EXPECT_TRUE(std::regex_match(
            son_satir(mesaj), std::regex(ZAMAN + d.ad + " vesikon\\.deneme\\.bicim: " + mesaj)))
            << son_satir(mesaj);
    }
    const std::string icerik = deneme::oku(yollar::gunluk_dizini() / "vesikon.log");
    ASSERT_FALSE(icerik.empty());
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(icerik[0])));  // no byte-order mark
    EXPECT_TRUE(icerik.ends_with("\r\n"));
    // The first line feed must be the one of the first CR LF pair; a bare one before it would give
    // a smaller position.
    EXPECT_EQ(icerik.find("\n"), icerik.find("\r\n") + 1);
}

TEST(Gunluk, DegerlerPrintfGibiDoldurulur) {
    // The %s places take a std::string, a string_view and a QString alike, and the last has
    // letters outside ASCII that must reach the file as UTF-8.
    gunluk::kaydedici("deneme").info("fotograf acildi: %dx%d, yuz=%d ad=%s kod=%s metin=%s", 1200,
                                     1600, 1, std::string("bir"), std::string_view("iki"),
                                     QString::fromUtf8("üç"));
    EXPECT_TRUE(son_satir("fotograf acildi")
                    .ends_with("INFO     vesikon.deneme: fotograf acildi: 1200x1600, yuz=1 ad=bir "
                               "kod=iki metin=üç"));
}

TEST(Gunluk, IkinciKurAyniKaydediciVeTekSatir) {
    // A second set-up must hand back the same object. Were another output added instead, the line
    // below would be written twice, which the count shows.
    const auto& ilk = gunluk::kur();
    const auto& ikinci = gunluk::kur();
    EXPECT_EQ(&ilk, &ikinci);
    EXPECT_EQ(ilk.ad(), "vesikon");
    ikinci.info("bir kez yazilir");
    int adet = 0;
    for (const auto& s : gunluk_satirlari()) adet += s.ends_with("bir kez yazilir");
    EXPECT_EQ(adet, 1);
}

TEST(Gunluk, CikisSatiri) {
    for (const char* sebep : {"pencere_menusu", "oturum_kapanisi", "tek_ornek", "oz_denetim"}) {
        gunluk::cikis(sebep);
        // The exit line must be the very last one at that moment, so back() is used rather than a
        // search.
        EXPECT_TRUE(gunluk_satirlari().back().ends_with(
            std::string(" INFO     vesikon: cikis sebep=") + sebep));
    }
}

// Fills the log past four files: only vesikon.log and .1 to .3 stay, each
// under 1 MiB, and no line is lost or doubled at a rotation.
TEST(Gunluk, DondurmeUcYedekTutar) {
    const auto klasor = yollar::gunluk_dizini();
    // With this filler a line takes 1072 bytes including its ending: 58 before the message, 12 for
    // the number part, 1000 and 2. A file under 1 MiB holds at most 978 of them and four files
    // 3912, so at least the first 488 of the 4400 must be dropped.
    const std::string dolgu(1000, 'x');
    const auto log = gunluk::kaydedici("deneme.dondurme");
    const int SATIR = 4400;  // about 4.6 MB
    for (int i = 0; i < SATIR; ++i) log.info("satir %05d %s", i, dolgu);

    std::vector<std::string> dosyalar = {"vesikon.log.3", "vesikon.log.2", "vesikon.log.1",
                                         "vesikon.log"};
    for (const auto& ad : dosyalar) {
        ASSERT_TRUE(std::filesystem::exists(klasor / ad)) << ad;
        EXPECT_LT(std::filesystem::file_size(klasor / ad), 1048576u) << ad;
        EXPECT_EQ(static_cast<int>(std::filesystem::status(klasor / ad).permissions()), 0600) << ad;
    }
    EXPECT_FALSE(std::filesystem::exists(klasor / "vesikon.log.4"));

    // The numbered lines, oldest file first, count up by one without a gap.
    int onceki = -1;
    for (const auto& ad : dosyalar) {
        for (const auto& s : gunluk_satirlari(klasor / ad)) {
            const auto yer = s.find("vesikon.deneme.dondurme: satir ");
            // Lines that earlier tests left in the log are passed over.
            if (yer == std::string::npos) continue;
            // The text searched for is 31 characters long, and %05d puts exactly five digits after
            // it.
            const int sira = std::stoi(s.substr(yer + 31, 5));
            // The first number found may be any, since the oldest lines are gone; from there on
            // each must follow the one before.
            if (onceki >= 0) {
                EXPECT_EQ(sira, onceki + 1) << ad;
            }
            onceki = sira;
        }
    }
    // Ending at 4399 shows that the newest line was kept; the check after it shows that the oldest
    // was not.
    EXPECT_EQ(onceki, SATIR - 1);
    EXPECT_TRUE(deneme::oku(klasor / "vesikon.log.3").find("satir 00000 ") == std::string::npos);
}

// Processes that share the log rotate it together: each rotation happens
// once, so the copies kept are full, none passes the limit, and every
// writer's lines run on without a gap from the oldest copy to the log.
TEST(Gunluk, SureclerBirlikteDondurur) {
    // A folder apart from this process's own log, because the loop below expects a writer's mark
    // in every line.
    const auto yerel = deneme::test_klasoru() / "ortak_gunluk";
    const auto klasor = yerel / "Vesikon" / "log";
    // One second ahead of now, in milliseconds. All writers get the same value through the
    // environment, so they share one starting moment although their processes start at different
    // times.
    const auto basla = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count() +
                       1000;
    const std::vector<std::pair<std::string, std::string>> ortam = {
        {"VESIKON_DENEME_BASLA", std::to_string(basla)}};
    const std::vector<std::string> yazarlar = {"a", "b", "c"};
    // Sized before the threads start: each writes only its own element, and the vector never
    // moves, so no lock is needed.
    std::vector<deneme::Sonuc> sonuclar(yazarlar.size());
    std::vector<std::thread> is_parcaciklari;
    for (size_t i = 0; i < yazarlar.size(); ++i)
        is_parcaciklari.emplace_back([&, i] {
            sonuclar[i] = deneme::yardimci_calistir("gunluk_yazar_" + yazarlar[i], yerel, ortam);
        });
    for (auto& t : is_parcaciklari) t.join();
    for (const auto& s : sonuclar) ASSERT_EQ(s.kod, 0);

    // A full copy lacks less than one line to the limit, so it must be larger than 1048576 - 1100
    // = 1047476 bytes. Two processes rotating for the same full file would leave a much shorter
    // copy and fail this.
    const size_t satir_bayt = 1100;  // a line with its filler, a little over
    const std::vector<std::string> dosyalar = {"vesikon.log.3", "vesikon.log.2", "vesikon.log.1",
                                               "vesikon.log"};
    std::map<std::string, int> onceki;
    for (const auto& ad : dosyalar) {
        SCOPED_TRACE(ad);
        ASSERT_TRUE(std::filesystem::exists(klasor / ad));
        const auto boyut = std::filesystem::file_size(klasor / ad);
        EXPECT_LT(boyut, 1048576u);
        if (ad != "vesikon.log") {
            EXPECT_GT(boyut, 1048576u - satir_bayt);
        }
        for (const auto& s : gunluk_satirlari(klasor / ad)) {
            const auto yer = s.find("vesikon: yazar ");
            ASSERT_NE(yer, std::string::npos) << s;
            // Offsets from the start of the mark: its 15 characters, the writer's letter at 15, "
            // satir " up to 23, five digits up to 28, a space, and the filler from 29 on.
            const std::string yazar = s.substr(yer + 15, 1);
            const int sira = std::stoi(s.substr(yer + 23, 5));
            // The exact length catches a line that was cut short or mixed with another writer's.
            ASSERT_EQ(s.size(), yer + 29 + deneme::GUNLUK_DOLGU_BAYT) << s;
            if (onceki.contains(yazar)) {
                EXPECT_EQ(sira, onceki[yazar] + 1) << yazar;
            }
            onceki[yazar] = sira;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(klasor / "vesikon.log.4"));
    // A writer that got far ahead may have all its lines in the copies gone.
    ASSERT_FALSE(onceki.empty());
    // A writer still present must end with its last line, so nothing was lost at the newest end
    // either.
    for (const auto& [yazar, son] : onceki) EXPECT_EQ(son, deneme::GUNLUK_YAZAR_SATIR - 1) << yazar;
}

// The log file swapped for a named pipe while the program runs (by the user
// or a program of theirs): the next line neither waits for a reader, holding
// every thread that logs, nor goes into the pipe; it goes on into the file
// that was open. The child gives up after its time, should it wait.
TEST(Gunluk, AdinaKonanBoruBeklenmezVeYazilmaz) {
    const auto yol = yollar::gunluk_dizini() / "vesikon.log";
    auto kenar = yol;
    kenar += ".kenar";
    const auto log = gunluk::kaydedici("deneme.boru");
    for (const bool okuyan : {false, true}) {
        SCOPED_TRACE(okuyan ? "a reader holds the pipe open" : "no reader");
        log.info("boru oncesi");
        // A rename leaves the open descriptor on the same file, which now lies under another name
        // while the pipe takes the old one.
        ASSERT_EQ(::rename(yol.c_str(), kenar.c_str()), 0);
        ASSERT_EQ(::mkfifo(yol.c_str(), 0600), 0);
        // Opening a pipe for reading with O_NONBLOCK returns at once without a writer. With this
        // reader in place an open for writing would succeed, so the second pass tests that no line
        // is sent there.
        const int okur = okuyan ? ::open(yol.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
        const int kod = deneme::sinirli_cocukta(
            [&] {
                log.info("boru sirasinda");
                return 0;
            },
            60);
        EXPECT_EQ(kod, 0) << "214: the line waited for a reader";
        if (okur >= 0) {
            char bayt = 0;
            // Zero means that no writer has the pipe open, -1 that it is empty or the read failed;
            // a positive result would be a byte of the line.
            EXPECT_LE(::read(okur, &bayt, 1), 0) << "a line went into the pipe";
            ::close(okur);
        }
        ::unlink(yol.c_str());
        // The file gets its name back before the checks, because son_satir reads the log by name.
        ASSERT_EQ(::rename(kenar.c_str(), yol.c_str()), 0);
        EXPECT_NE(son_satir("deneme.boru: boru sirasinda"), "");
        log.info("boru sonrasi");
        EXPECT_NE(son_satir("deneme.boru: boru sonrasi"), "");
    }
}

// ---- iz_ozeti ----

namespace ornek {
// Set right before each throw to the line after the assignment. The two statements must stay on
// adjacent lines, or the expected place is wrong.
int at_satiri = 0;
__attribute__((noinline)) void islevde_at() {
    at_satiri = __LINE__ + 1;
    throw GecersizDeger("/home/ayse/Belgeler/pasaport.jpg");
}
// The templated return type, the parameter and the const make a long signature, of which the
// digest must keep the bare method name.
struct Sinif {
    std::vector<std::pair<int, int>> karmasik_yontem(int) const {
        at_satiri = __LINE__ + 1;
        throw TurHatasi("mesaj");
    }
};
struct Tuhaf {};
}  // namespace ornek

// Catches whatever f throws, also types without a common base, and returns its digest. The fixed
// word for no throw makes such a case fail with a readable difference.
template <class F>
std::string yakala(F&& f) {
    try {
        f();
    } catch (...) {
        return gunluk::iz_ozeti(std::current_exception());
    }
    return "atmadi";
}

TEST(IzOzeti, TurAdiVeCerceveMesajsiz) {
    std::string ozet = yakala(ornek::islevde_at);
    EXPECT_EQ(ozet, "GecersizDeger [gunluk_test.cpp:" + std::to_string(ornek::at_satiri) +
                        " islevde_at]");
    ozet = yakala([] { ornek::Sinif().karmasik_yontem(1); });
    EXPECT_EQ(ozet, "TurHatasi [gunluk_test.cpp:" + std::to_string(ornek::at_satiri) +
                        " karmasik_yontem]");
    // Other kinds carry no place: the plain type name and empty brackets.
    EXPECT_EQ(yakala([] { throw std::runtime_error("/home/ayse/foto.jpg"); }), "runtime_error []");
    EXPECT_EQ(yakala([] { std::vector<int>().at(3); }), "out_of_range []");
    // Neither this type nor int derives from std::exception, so the name has to come from the
    // thrown type itself.
    EXPECT_EQ(yakala([] { throw ornek::Tuhaf(); }), "Tuhaf []");
    EXPECT_EQ(yakala([] { throw 5; }), "int []");
    // An OpenCV error names its place, without folders.
    EXPECT_EQ(yakala([] {
                  // The folders before resize.cpp, the return type, the namespace and the
                  // parameters must all be gone from the digest, and the message with them.
                  throw cv::Exception(cv::Error::StsBadArg, "/home/ayse/foto.jpg",
                                      "void cv::resize(cv::InputArray, cv::OutputArray)",
                                      "/build/opencv/modules/imgproc/src/resize.cpp", 4062);
              }),
              "Exception [resize.cpp:4062 resize]");
}

// ---- uncaught errors ----

TEST(YakalanmamisHata, OlayIsleyicidenKacanGunlugeYazilirProgramSurer) {
    struct Atan : QObject {
        bool event(QEvent*) override { throw GecersizDeger("C:/Users/ayse/foto.jpg"); }
    } atan;
    QEvent olay(QEvent::User);
    // sendEvent runs the handler within this call. The exception must stop on the way out and the
    // event count as not handled, so the test goes on to read the log.
    EXPECT_FALSE(QCoreApplication::sendEvent(&atan, &olay));
    const std::string satir = son_satir("yakalanmamis istisna: GecersizDeger");
    EXPECT_NE(
        satir.find(" CRITICAL vesikon: yakalanmamis istisna: GecersizDeger [gunluk_test.cpp:"),
        std::string::npos);
    EXPECT_EQ(satir.find("ayse"), std::string::npos);
}

TEST(YakalanmamisHata, KorumaliYuvaVeIsParcacigi) {
    QObject kaynak;
    // Sender and receiver live in the same thread, so the wrapped slot runs inside setObjectName
    // and its line is written when that returns.
    QObject::connect(&kaynak, &QObject::objectNameChanged, &kaynak,
                     gunluk::korumali([](const QString&) { throw TurHatasi("yuva"); }));
    kaynak.setObjectName("degisti");
    EXPECT_NE(son_satir("CRITICAL vesikon: yakalanmamis istisna: TurHatasi ["), "");

    // An exception leaving a std::thread would end the whole process; the wrapper has to catch it
    // first. The join makes sure the line is written before it is looked for.
    std::thread(gunluk::is_parcacigi([] { throw AritmetikHata("is"); })).join();
    EXPECT_NE(son_satir("CRITICAL vesikon: yakalanmamis istisna (is parcacigi): AritmetikHata ["),
              "");
}

// An error nobody catches during start-up: the critical line, exit code 1, no
// crash report and nothing of the message in the log.
TEST(YakalanmamisHata, AcilistaKacanHataCikisKoduBir) {
    const auto yerel = deneme::test_klasoru() / "acilis_hatasi";
    const auto sonuc = deneme::yardimci_calistir("istisna", yerel);
    EXPECT_FALSE(sonuc.sinyalle);
    EXPECT_EQ(sonuc.kod, 1);
    const auto satirlar = gunluk_satirlari(yerel / "Vesikon" / "log" / "vesikon.log");
    ASSERT_FALSE(satirlar.empty());
    // The helper prints the line number of its throw, from which the expected place is built;
    // editing the helper therefore does not break this check.
    EXPECT_TRUE(satirlar.back().ends_with(
        " CRITICAL vesikon: yakalanmamis istisna: GecersizDeger [yardimci.cpp:" +
        std::to_string(std::atoi(sonuc.cikti.c_str())) + " istisna_at]"))
        << satirlar.back();
    EXPECT_EQ(deneme::oku(yerel / "Vesikon" / "log" / "vesikon.log").find("gizli"),
              std::string::npos);
    EXPECT_EQ(deneme::oku(yerel / "Vesikon" / "cokme.log"), "");
}

// ---- crash file ----

TEST(CokmeDosyasi, CokmeyenCalismaDosyayiDegistirmez) {
    const auto yerel = deneme::test_klasoru() / "cokmeyen";
    // The second run finds the file of the first and must leave it empty as well.
    for (int i = 0; i < 2; ++i) {
        const auto sonuc = deneme::yardimci_calistir("normal", yerel);
        EXPECT_FALSE(sonuc.sinyalle);
        EXPECT_EQ(sonuc.kod, 0);
        ASSERT_TRUE(std::filesystem::exists(yerel / "Vesikon" / "cokme.log"));
        EXPECT_EQ(std::filesystem::file_size(yerel / "Vesikon" / "cokme.log"), 0u);
    }
}

// Every fatal signal appends its kind and the stacks, the crashing thread's
// marked current and the other thread's own stack after it, and still ends
// the process with that signal.
TEST(CokmeDosyasi, OlumculSinyalRaporuEklenir) {
    struct Durum {
        const char* senaryo;
        int sinyal;
        const char* ad;
    };
    // The rows share one data folder, so the reports pile up in one file and each row looks at
    // what was added after the content seen before. The last row also ends in SIGSEGV, but is
    // expected to show a different function in its stack.
    const Durum durumlar[] = {
        {"cokme_segv", SIGSEGV, "SIGSEGV"}, {"cokme_abort", SIGABRT, "SIGABRT"},
        {"cokme_fpe", SIGFPE, "SIGFPE"},    {"cokme_ill", SIGILL, "SIGILL"},
        {"cokme_bus", SIGBUS, "SIGBUS"},    {"cokme_tasma", SIGSEGV, "SIGSEGV"},
    };
    const auto yerel = deneme::test_klasoru() / "cokme";
    const auto dosya = yerel / "Vesikon" / "cokme.log";
    std::string onceki;
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.senaryo);
        const auto sonuc = deneme::yardimci_calistir(d.senaryo, yerel);
        EXPECT_TRUE(sonuc.sinyalle);
        EXPECT_EQ(sonuc.kod, d.sinyal);

        const std::string icerik = deneme::oku(dosya);
        ASSERT_TRUE(icerik.starts_with(onceki));  // appended, never rewritten
        const std::string rapor = icerik.substr(onceki.size());
        onceki = icerik;
        EXPECT_TRUE(rapor.starts_with(std::string("Olumcul hata: ") + d.ad)) << rapor;
        const auto gecerli = rapor.find("Gecerli is parcacigi ");
        const auto diger = rapor.find("\nIs parcacigi ");
        ASSERT_NE(gecerli, std::string::npos) << rapor;
        ASSERT_NE(diger, std::string::npos) << rapor;
        EXPECT_LT(gecerli, diger);
        // The report is cut at the second thread's heading so that each function is looked for in
        // its own thread's stack, not just somewhere in the text.
        const std::string bu_yigin = rapor.substr(gecerli, diger - gecerli);
        const std::string oteki_yigin = rapor.substr(diger);
        EXPECT_NE(bu_yigin.find(std::string(d.senaryo) == "cokme_tasma" ? "vesikon_deneme_tasan"
                                                                        : "vesikon_deneme_coktur"),
                  std::string::npos)
            << rapor;
        EXPECT_NE(oteki_yigin.find("vesikon_deneme_uyuyan"), std::string::npos) << rapor;
    }
}

}  // namespace
}  // namespace vesikon
