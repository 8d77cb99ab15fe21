// The main window's menus and openers, its stored geometry, bringing it to
// the front for a second start, and closing with workers running.
#include <gtest/gtest.h>
#include <pthread.h>

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QListWidget>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <thread>
#include <utility>

#include "arayuz/ana_pencere.h"
#include "arayuz/ayarlar_penceresi.h"
#include "arayuz/hakkinda.h"
#include "arayuz/sayfa_penceresi.h"
#include "arayuz/toplu_isler.h"
#include "arayuz/toplu_pencereler.h"
#include "arayuz/yardim.h"
#include "kabuk/baglantilar.h"
#include "kabuk/ceviri.h"
#include "testler/arayuz/ana_pencere_duzeni.h"
#include "testler/ornekler.h"
#include "testler/uygulama/calistirma.h"

namespace vesikon {
namespace {

using test::AnaPencereTesti;
using test::bekle;
using test::eylem;
namespace fs = std::filesystem;

// Each menu as "text\tshortcut" lines, "-" for a separator.
std::vector<QStringList> menuler(AnaPencere& p) {
    std::vector<QStringList> sonuc;
    for (QAction* m : p.menuBar()->actions()) {
        QStringList satirlar{m->text()};
        for (QAction* e : m->menu()->actions())
            satirlar << (e->isSeparator() ? QString("-")
                                          : e->text() + "\t" + e->shortcut().toString());
        sonuc.push_back(satirlar);
    }
    return sonuc;
}

TEST_F(AnaPencereTesti, MenulerVeKisayollar) {
    auto p = pencere_yap();
    const auto m = menuler(*p);
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0],
              (QStringList{"&File", "Open photo…\tCtrl+O", "Open several photos…\tCtrl+Shift+O",
                           "-", "Save photo…\tCtrl+S", "Save 10×15 sheet…\tCtrl+Shift+S",
                           "Sheet layout…\tCtrl+L", "Save all…\tCtrl+Alt+S", "-",
                           "Exit\t" + QKeySequence(QKeySequence::Quit).toString()}));
    EXPECT_EQ(m[1], (QStringList{"&Tools", "Add custom size…\t", "Delete custom size…\t", "-",
                                 "Settings…\t"}));
    EXPECT_EQ(m[2],
              (QStringList{"&Help", "Help\tF1", "Frequently asked questions\t", "-",
                           "Open log folder\t", "Write to support\t", "-", "About Vesikon\t"}));
    // The queue bar's keys belong to its buttons.
    EXPECT_EQ(p->_onceki->shortcut().toString(), "Ctrl+PgUp");
    EXPECT_EQ(p->_sonraki->shortcut().toString(), "Ctrl+PgDown");
}

TEST_F(AnaPencereTesti, YardimKonusuFotografaGore) {
    ORNEKLER_GEREKIR();
    ANA_MODELLER_GEREKIR();
    auto p = pencere_yap();
    const auto konu = [&] {
        int satir = -1;
        test::modal_yanitla([&](QWidget* modal) {
            auto* y = qobject_cast<YardimPenceresi*>(modal);
            ASSERT_TRUE(y);
            EXPECT_EQ(y->parentWidget(), p.get());
            satir = y->liste->currentRow();
            y->reject();
        });
        eylem(*p, "Help")->trigger();
        return satir;
    };
    EXPECT_EQ(konu(), 0);  // baslarken
    ac_bekle(*p, ornek("obama.jpg"));
    EXPECT_EQ(konu(), 1);  // fotograf
}

TEST_F(AnaPencereTesti, BaglantilarVePencereler) {
    auto p = pencere_yap();
    test::AdresYakalayici yakalayici;
    eylem(*p, "Frequently asked questions")->trigger();
    eylem(*p, "Write to support")->trigger();
    eylem(*p, "Open log folder")->trigger();
    ASSERT_EQ(yakalayici.adresler.size(), 3);
    EXPECT_EQ(yakalayici.adresler[0], QUrl(baglantilar::sss_url()));
    EXPECT_EQ(yakalayici.adresler[1], QUrl(baglantilar::destek_postasi()));
    EXPECT_EQ(yakalayici.adresler[2].toLocalFile().toStdString(), yollar::gunluk_dizini().string());

    for (const char* giris : {"Settings…", "About Vesikon"}) {
        SCOPED_TRACE(giris);
        QWidget* gorulen = nullptr;
        test::modal_yanitla([&](QWidget* modal) {
            gorulen = modal;
            EXPECT_EQ(modal->parentWidget(), p.get());
            qobject_cast<QDialog*>(modal)->reject();
        });
        eylem(*p, giris)->trigger();
        ASSERT_TRUE(gorulen);
    }
}

// Sizes stay within the screens' area and the window's minimum of 800 x 560.
TEST_F(AnaPencereTesti, SaklananKonum) {
    QRect alan;
    for (const QScreen* ekran : QGuiApplication::screens()) alan |= ekran->availableGeometry();
    ASSERT_GE(alan.width(), 800);
    ASSERT_GE(alan.height(), 620);
    const int x = alan.x(), y = alan.y() + 20, yari = alan.right() - 400;
    const struct {
        const char* ad;
        Json deger;
        std::optional<QRect> beklenen;
    } durumlar[] = {
        {"on screen", Json::array({x, y, 800, 600}), QRect(x, y, 800, 600)},
        {"half off", Json::array({yari, y, 800, 600}), QRect(yari, y, 800, 600)},
        {"larger than the screens", Json::array({x, alan.y(), 100000, 100000}), alan},
        {"too tall, half off", Json::array({yari, y, 800, 100000}),
         QRect(yari, alan.y(), 800, alan.height())},
        {"too wide, reaching from far off", Json::array({x - 50000, y, 100000, 600}),
         QRect(x, y, alan.width(), 600)},
        {"off every screen", Json::array({alan.right() + 5000, 0, 900, 600}), std::nullopt},
        {"three items", Json::array({10, 20, 900}), std::nullopt},
        {"five items", Json::array({10, 20, 900, 600, 1}), std::nullopt},
        {"a fraction", Json::array({10.5, 20, 900, 600}), std::nullopt},
        {"a text", Json::array({"10", 20, 900, 600}), std::nullopt},
        {"an object", Json::object({{"x", 1}}), std::nullopt},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        ayarlar::ata("pencere", d.deger);
        auto p = pencere_yap();
        if (!d.beklenen) {
            EXPECT_EQ(p->size(), QSize(1100, 720));
            continue;
        }
        EXPECT_EQ(p->geometry(), *d.beklenen);
        // What the window took is what the close stores.
        p->close();
        const QRect& b = *d.beklenen;
        EXPECT_EQ(ayarlar::al("pencere"), Json::array({b.x(), b.y(), b.width(), b.height()}));
    }
}

std::string yazi(const QRect& r) {
    return std::to_string(r.width()) + "x" + std::to_string(r.height()) + " at " +
           std::to_string(r.x()) + "," + std::to_string(r.y());
}

// Shown without a stored place, the window keeps 1100 x 720 where it fits in
// the screen's available area with its frame, else the most that fits (never
// below 800 x 560), its frame inside the area and its status line in view. A
// stored place stays as stored, also where its frame does not fit.
TEST_F(AnaPencereTesti, IlkBoyutEkranaSigar) {
    const auto goster = [](AnaPencere& p) {
        p.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&p));
        QApplication::processEvents();
    };
    auto p = pencere_yap();
    goster(*p);
    const QRect alan = p->screen()->availableGeometry();
    const QRect dis = p->frameGeometry();
    const QSize cerceve = dis.size() - p->size();
    const QSize beklenen(std::clamp(alan.width() - cerceve.width(), 800, 1100),
                         std::clamp(alan.height() - cerceve.height(), 560, 720));
    EXPECT_EQ(p->size(), beklenen) << yazi(p->geometry()) << " on " << yazi(alan);
    EXPECT_TRUE(alan.contains(dis.topLeft())) << yazi(dis) << " on " << yazi(alan);
    const QRect durum(p->_durum->mapToGlobal(QPoint(0, 0)), p->_durum->size());
    EXPECT_TRUE(p->_durum->isVisible() && alan.top() <= durum.top() &&
                durum.bottom() <= alan.bottom())
        << "status line " << yazi(durum) << " on " << yazi(alan);
    p.reset();

    const QRect saklanan(alan.x() + 10, alan.y() + 10, alan.width(), alan.height() - 10);
    ayarlar::ata("pencere",
                 Json::array({saklanan.x(), saklanan.y(), saklanan.width(), saklanan.height()}));
    p = pencere_yap();
    goster(*p);
    EXPECT_EQ(p->geometry(), saklanan) << yazi(p->geometry());
}

// Gathers what Qt writes to the console while it lives.
class KonsolYakalayici {
public:
    KonsolYakalayici() {
        _etkin = this;
        _onceki = qInstallMessageHandler(&_mesaj);
    }
    ~KonsolYakalayici() {
        qInstallMessageHandler(_onceki);
        _etkin = nullptr;
    }
    KonsolYakalayici(const KonsolYakalayici&) = delete;
    KonsolYakalayici& operator=(const KonsolYakalayici&) = delete;

    QStringList satirlar;

private:
    static void _mesaj(QtMsgType tur, const QMessageLogContext& yer, const QString& metin) {
        // The headless platform says this of itself whenever a size limit
        // changes; a platform on a screen does not.
        if (_etkin && tur != QtDebugMsg && tur != QtInfoMsg &&
            metin != "This plugin does not support propagateSizeHints()")
            _etkin->satirlar << metin;
        if (_onceki) _onceki(tur, yer, metin);
    }

    static inline KonsolYakalayici* _etkin = nullptr;
    static inline QtMessageHandler _onceki = nullptr;
};

// A normal start writes nothing to the console: the window built and shown,
// and the print sheet window opened over it with an empty tray and closed.
TEST_F(AnaPencereTesti, AcilisKonsoluSessizBirakir) {
    KonsolYakalayici konsol;
    auto p = pencere_yap();
    p->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(p.get()));
    QApplication::processEvents();
    {
        SayfaPenceresi sayfa(p->_sepet, 300, {}, p.get());
        sayfa.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sayfa));
        QApplication::processEvents();
        sayfa.reject();
    }
    p->close();
    EXPECT_TRUE(konsol.satirlar.isEmpty()) << konsol.satirlar.join('\n').toStdString();
}

TEST_F(AnaPencereTesti, KapanisAyarlariVeCikisSatiriniYazar) {
    ayarlar::ata("pencere", Json::array({10, 20, 900, 600}));
    {
        auto p = pencere_yap();
        p->show();
        p->_sablon->setCurrentIndex(p->_sablon->findData("icao_genel"));
        p->_dpi->setCurrentIndex(1);
        p->setGeometry(30, 40, 1000, 650);
        const auto once = satir_sayisi();
        eylem(*p, "Exit")->trigger();
        EXPECT_FALSE(p->isVisible());
        EXPECT_EQ(sayim(yeni_satirlar(once), "INFO     vesikon: cikis sebep=pencere_menusu"), 1);
        const Json dosya = json_dosyasi_oku(yollar::ayarlar_dosyasi());
        EXPECT_EQ(dosya["pencere"], Json::array({30, 40, 1000, 650}));
        EXPECT_EQ(dosya["sablon"], "icao_genel");
        EXPECT_EQ(dosya["dpi"], 600);
    }
    // Closed maximised: the last normal geometry stays.
    auto p = pencere_yap();
    p->showMaximized();
    ASSERT_TRUE(bekle([&] { return p->isMaximized(); }, 2000));
    p->close();
    EXPECT_EQ(json_dosyasi_oku(yollar::ayarlar_dosyasi())["pencere"],
              Json::array({30, 40, 1000, 650}));
}

TEST_F(AnaPencereTesti, IkinciAcilisPencereyiOneGetirir) {
    auto p = pencere_yap();
    p->show();
    QLocalServer sunucu;
    // A socket's address has a short limit: never in the build folder, which
    // may lie deep.
    QTemporaryDir kisa(QString::fromLatin1(deneme::KISA_KLASOR));
    ASSERT_TRUE(kisa.isValid());
    const QString ad = kisa.filePath(QStringLiteral("kanal"));
    ASSERT_TRUE(sunucu.listen(ad));
    QObject::connect(&sunucu, &QLocalServer::newConnection, p.get(), &AnaPencere::one_getir_istegi);
    p->showMinimized();
    const auto once = satir_sayisi();
    for (int kez = 0; kez < 2; ++kez) {
        QLocalSocket ikinci;
        ikinci.connectToServer(ad);
        ASSERT_TRUE(ikinci.waitForConnected(1000));
        ikinci.write("goster");
        ikinci.waitForBytesWritten(2000);
        ASSERT_TRUE(bekle(
            [&] {
                return sayim(yeni_satirlar(once), "ikinci acilis: pencere one getirildi") ==
                       kez + 1;
            },
            5000));
        ikinci.disconnectFromServer();
    }
    EXPECT_FALSE(p->isMinimized());
    EXPECT_FALSE(p->isMaximized());
    // A call without a server behind it still brings the window forward.
    p->showMaximized();
    p->one_getir_istegi();
    EXPECT_FALSE(p->isMaximized());
}

TEST_F(AnaPencereTesti, KapanisCalisanIsciyiBekler) {
    ORNEKLER_GEREKIR();
    ANA_MODELLER_GEREKIR();
    {
        // An opener running: the close waits for it, then nothing arrives.
        auto p = pencere_yap();
        p->ac(ornek("biden.jpg"));
        ASSERT_TRUE(p->_is);
        p->close();
        EXPECT_FALSE(p->_is);
        bekle([] { return false; }, 200);
        EXPECT_FALSE(p->_oturum);
    }
    // A preparation running: asked to stop; the close goes on.
    auto p = pencere_yap();
    p->kuyruk_ac({ornek("obama.jpg"), ornek("biden.jpg"), ornek("two_people.jpg")});
    ASSERT_TRUE(bekle([&] { return p->_is == nullptr; }));
    p->hepsini_kaydet();
    auto* hazirlayan = qobject_cast<HazirlamaIsi*>(p->_toplu_is);
    ASSERT_TRUE(hazirlayan);
    p->close();
    EXPECT_TRUE(hazirlayan->iptal_edildi());
    EXPECT_FALSE(p->_toplu_is);
    EXPECT_TRUE(p->_sepet.empty());
}

// A writer that writes its files straight, without fsync: what the close
// does is a matter of order, not of disks. The file at a place with a gate
// waits for it to open (at most a minute, so a failing test ends).
class KapiliYazici : public YazmaIsi {
public:
    KapiliYazici(std::vector<Is> isler, fs::path klasor, QObject* ust,
                 std::map<int, std::shared_future<void>> kapilar)
        : YazmaIsi(std::move(isler), std::move(klasor), ust), _kapilar(std::move(kapilar)) {}

    std::atomic<int> baslayan{0};

protected:
    void dosya_yaz(std::string_view veri, const fs::path& klasor, const fs::path& taban) override {
        using namespace std::chrono_literals;
        const auto kapi = _kapilar.find(baslayan++);
        if (kapi != _kapilar.end()) kapi->second.wait_for(60s);
        std::ofstream(klasor / (taban.string() + ".jpg"), std::ios::binary) << veri;
    }

private:
    const std::map<int, std::shared_future<void>> _kapilar;
};

// Opens its gate when the window it watches is asked to close.
class KapanisGozcusu : public QObject {
public:
    std::promise<void> kapi;

    bool eventFilter(QObject*, QEvent* olay) override {
        if (olay->type() == QEvent::Close && !_acildi) {
            _acildi = true;
            kapi.set_value();
        }
        return false;
    }

private:
    bool _acildi = false;
};

// Closing while the writer runs: it keeps writing through the close's wait,
// from the file it was on when the close came. Files that fit in the wait
// are all written before the close ends; past the wait the close goes on,
// the writer stops after the file it is on, and the end of the run waits for
// that file and the count line. The files never begun are counted in the log.
TEST_F(AnaPencereTesti, KapanisYaziciyaBeklemeSuresiKadarYazdirir) {
    const std::string veri(64 * 1024, 'x');
    const auto icerik = [](const fs::path& k) {
        std::map<std::string, std::string> m;
        for (const auto& g : fs::directory_iterator(k))
            m[g.path().filename().string()] = test::dosya_baytlari(g.path());
        return m;
    };
    constexpr int ADET = 20;
    const struct {
        const char* ad;
        int takilan;  // the file held until after the close, or -1
    } durumlar[] = {
        {"the writer ends within the wait", -1},
        {"the wait runs out on the fifth file", 4},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        auto p = pencere_yap();
        p->show();
        const fs::path cikti = klasor / ("takilan" + std::to_string(d.takilan));
        fs::create_directories(cikti);
        std::vector<YazmaIsi::Is> isler;
        for (int i = 0; i < ADET; ++i) isler.emplace_back(veri, "foto" + std::to_string(i));
        // The second file waits for the close, so the close comes during it.
        KapanisGozcusu gozcu;
        p->installEventFilter(&gozcu);
        std::map<int, std::shared_future<void>> kapilar{{1, gozcu.kapi.get_future().share()}};
        std::promise<void> birak;
        if (d.takilan >= 0) kapilar.emplace(d.takilan, birak.get_future().share());
        auto* yazan = new KapiliYazici(std::move(isler), cikti, p.get(), std::move(kapilar));
        p->_toplu_is = yazan;
        yazan->start();
        ASSERT_TRUE(bekle([&] { return yazan->baslayan.load() >= 2; }));
        const auto once = satir_sayisi();
        p->close();
        p->removeEventFilter(&gozcu);
        EXPECT_FALSE(p->_toplu_is);
        const std::size_t kapanista = icerik(cikti).size();
        int yazilan = ADET;
        if (d.takilan < 0) {
            EXPECT_EQ(kapanista, static_cast<std::size_t>(ADET));
            EXPECT_TRUE(yazan->isFinished());
        } else {
            // Written on during the wait, up to the held file.
            EXPECT_EQ(kapanista, static_cast<std::size_t>(d.takilan));
            EXPECT_FALSE(yazan->isFinished());
            // Let go whenever: the end of the run waits for that file.
            std::thread birakan([&] { birak.set_value(); });
            p->yazilan_dosyayi_bekle();
            birakan.join();
            EXPECT_TRUE(yazan->isFinished());
            yazilan = d.takilan + 1;
        }
        const auto dosyalar = icerik(cikti);
        EXPECT_EQ(dosyalar.size(), static_cast<std::size_t>(yazilan));
        for (const auto& [ad, bayt] : dosyalar) EXPECT_EQ(bayt, veri) << ad;
        const auto satirlar = yeni_satirlar(once);
        EXPECT_EQ(sayim(satirlar, "WARNING  vesikon.arayuz.toplu: toplu yazma durdu: " +
                                      std::to_string(ADET - yazilan) + " dosya yazilmadi"),
                  yazilan < ADET ? 1 : 0);
        EXPECT_EQ(sayim(satirlar,
                        "INFO     vesikon.arayuz.toplu: toplu yazma: " + std::to_string(yazilan) +
                            " / " + std::to_string(ADET) + " dosya"),
                  1);
    }
}

// A signal during the close's wait for the writer cuts no file: the writer,
// asked to stop, finishes the file it is on within that wait and begins no
// other, so nothing is left for the end of the run.
TEST_F(AnaPencereTesti, KapanistaGelenSinyalYazilanDosyayiKesmez) {
    auto p = pencere_yap();
    p->show();
    const fs::path cikti = klasor / "sinyal";
    fs::create_directories(cikti);
    std::vector<YazmaIsi::Is> isler;
    for (int i = 0; i < 3; ++i) isler.emplace_back("x", "foto" + std::to_string(i));
    // The second file is held until the close has been told of the signal
    // and asks again.
    std::promise<void> birak;
    auto* yazan =
        new KapiliYazici(std::move(isler), cikti, p.get(), {{1, birak.get_future().share()}});
    int sorulan = 0;
    p->sinyal_sorusu_ata([&] {
        if (++sorulan == 2) birak.set_value();
        return true;
    });
    p->_toplu_is = yazan;
    yazan->start();
    ASSERT_TRUE(bekle([&] { return yazan->baslayan.load() >= 2; }));
    const auto once = satir_sayisi();
    p->close();
    EXPECT_GE(sorulan, 2);
    EXPECT_TRUE(yazan->isFinished());
    EXPECT_FALSE(p->_toplu_is);
    EXPECT_FALSE(p->_kalan_yazan);
    EXPECT_EQ(yazan->baslayan.load(), 2);
    EXPECT_TRUE(fs::exists(cikti / "foto1.jpg"));
    EXPECT_EQ(sayim(yeni_satirlar(once), "INFO     vesikon.arayuz.toplu: toplu yazma: 2 / 3 dosya"),
              1);
    p->sinyal_sorusu_ata({});
    // A writer left held would otherwise outlive the test.
    if (sorulan < 2) birak.set_value();
    EXPECT_TRUE(p->yazilan_dosyayi_bekle());
}

// Nor does it cut the close's wait for the opener or the preparer: each has
// ended when the close does. The preparer's photo is held until the close
// has been told of the signal and asks again, so it is still busy then.
TEST_F(AnaPencereTesti, KapanistaGelenSinyalIscileriBeklemeyiKesmez) {
    ORNEKLER_GEREKIR();
    ANA_MODELLER_GEREKIR();
    using namespace std::chrono_literals;
    const struct {
        const char* ad;
        std::function<QThread*(AnaPencere&, std::shared_future<void> kapi)> baslat;
    } durumlar[] = {
        {"opener",
         [this](AnaPencere& p, std::shared_future<void>) -> QThread* {
             p.ac(ornek("biden.jpg"));
             return p._is;
         }},
        {"preparer",
         [this](AnaPencere& p, std::shared_future<void> kapi) -> QThread* {
             auto girdi = std::make_shared<std::promise<void>>();
             std::future<void> girdi_oldu = girdi->get_future();
             auto* is = new HazirlamaIsi(
                 {KuyrukOgesi{ornek("obama.jpg")}}, p._secili_olcu(), 300,
                 [girdi, kapi, tutucu = p._algilayici] {
                     girdi->set_value();
                     kapi.wait_for(60s);
                     return tutucu->al();
                 },
                 &p);
             p._toplu_is = is;
             is->start();
             return girdi_oldu.wait_for(60s) == std::future_status::ready ? is : nullptr;
         }},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        auto p = pencere_yap();
        std::promise<void> kapi;
        bool acik = false;
        const auto ac = [&] {
            if (!std::exchange(acik, true)) kapi.set_value();
        };
        // A worker left held would otherwise outlive the test.
        const deneme::Sonunda sonunda{ac};
        int sorulan = 0;
        p->sinyal_sorusu_ata([&] {
            if (++sorulan == 2) ac();
            return true;
        });
        const QPointer<QThread> is = d.baslat(*p, kapi.get_future().share());
        ASSERT_TRUE(is);
        p->close();
        ASSERT_TRUE(is);
        EXPECT_TRUE(is->isFinished());
        ac();
        is->wait();
    }
}

// Once the window has closed its run is ending: nothing starts a worker
// or opens the progress window, whose showing would keep the run from
// ending, and a drag is not taken.
TEST_F(AnaPencereTesti, KapandiktanSonraIsBaslamaz) {
    const fs::path foto = klasor / "foto.jpg";
    const struct {
        const char* ad;
        std::function<void(AnaPencere&)> komut;
    } durumlar[] = {
        {"save all",
         [&](AnaPencere& p) {
             p._kuyruk = {KuyrukOgesi{foto}};
             p.hepsini_kaydet();
         }},
        {"open", [&](AnaPencere& p) { p.ac(foto); }},
        {"queue",
         [&](AnaPencere& p) {
             p.kuyruk_ac({foto, klasor / "ikinci.jpg"});
         }},
        {"drag", [&](AnaPencere& p) { EXPECT_FALSE(test::Surukleme({foto}).girer(p)); }},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        auto p = pencere_yap();
        p->show();
        p->close();
        d.komut(*p);
        EXPECT_FALSE(p->_is);
        EXPECT_FALSE(p->_toplu_is);
        EXPECT_FALSE(p->_ilerleme);
    }
}

// While it lives, every file dialog that comes up is counted and cancelled.
class DosyaDialoguGozcusu {
public:
    DosyaDialoguGozcusu() {
        QObject::connect(&_zamanlayici, &QTimer::timeout, [this] {
            if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                ++acilan;
                d->reject();
            }
        });
        _zamanlayici.start(10);
    }
    int acilan = 0;

private:
    QTimer _zamanlayici;
};

// A signal may close the window while a save's question waits. Answered
// then, the question leads to no file or folder dialog and no writer.
TEST_F(AnaPencereTesti, KapanistaYanitlananSoruDialogAcmaz) {
    ORNEKLER_GEREKIR();
    ANA_MODELLER_GEREKIR();
    const struct {
        const char* ad;
        const char* dugme;  // the answer that goes on to the dialog
        std::function<void(AnaPencere&)> komut;
    } durumlar[] = {
        {"save photo", "Save anyway", [](AnaPencere& p) { p.fotograf_kaydet(); }},
        {"save all", "Save all", [](AnaPencere& p) { p.hepsini_kaydet(); }},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        auto p = pencere_yap();
        p->show();
        ac_bekle(*p, ornek("obama.jpg"));
        p->_kuyruk = {KuyrukOgesi{ornek("obama.jpg")}};
        DosyaDialoguGozcusu gozcu;
        bool soruldu = false;
        // The progress window comes first on the save-all's way: passed over.
        auto yanit = std::make_shared<std::function<void(QWidget*)>>();
        *yanit = [&, zayif = std::weak_ptr(yanit)](QWidget* m) {
            if (qobject_cast<IlerlemePenceresi*>(m)) {
                if (auto y = zayif.lock()) test::modal_yanitla(*y);
                return;
            }
            soruldu = true;
            p->close();
            for (auto* dugme : m->findChildren<QPushButton*>()) {
                if (dugme->text().startsWith(d.dugme)) {
                    dugme->click();
                    return;
                }
            }
            ADD_FAILURE() << "no button " << d.dugme;
            qobject_cast<QDialog*>(m)->reject();
        };
        test::modal_yanitla(*yanit);
        d.komut(*p);
        ASSERT_TRUE(bekle([&] { return soruldu && !p->_toplu_is; }));
        EXPECT_EQ(gozcu.acilan, 0);
    }
}

// Once armed, the next thread asked of the system cannot be made, as when
// the address space is spent: its stack would be larger than any address
// space. Qt's warning of the failure disarms it, so that Qt's own threads
// (drawing uses some) are made again at once.
class IsParcacigiEngeli {
public:
    IsParcacigiEngeli() {
        pthread_getattr_default_np(&_olagan);
        _etkin = this;
        _onceki = qInstallMessageHandler(&_mesaj);
    }
    ~IsParcacigiEngeli() {
        coz();
        qInstallMessageHandler(_onceki);
        _etkin = nullptr;
        pthread_attr_destroy(&_olagan);
    }
    IsParcacigiEngeli(const IsParcacigiEngeli&) = delete;
    IsParcacigiEngeli& operator=(const IsParcacigiEngeli&) = delete;

    void kur() {
        pthread_attr_t dev;
        pthread_attr_init(&dev);
        pthread_attr_setstacksize(&dev, std::size_t{1} << 50);
        pthread_setattr_default_np(&dev);
        pthread_attr_destroy(&dev);
        _kurulu = true;
    }
    void coz() {
        if (_kurulu) pthread_setattr_default_np(&_olagan);
        _kurulu = false;
    }

    int engellenen = 0;

private:
    static void _mesaj(QtMsgType tur, const QMessageLogContext& yer, const QString& metin) {
        if (_etkin && metin.startsWith("QThread::start: Thread creation error")) {
            ++_etkin->engellenen;
            _etkin->coz();
        }
        if (_onceki) _onceki(tur, yer, metin);
    }

    static inline IsParcacigiEngeli* _etkin = nullptr;
    static inline QtMessageHandler _onceki = nullptr;
    pthread_attr_t _olagan;
    bool _kurulu = false;
};

// Runs `islem` once, at the first event of the kind for an object `secer` picks.
class OlaydaBirKez : public QObject {
public:
    OlaydaBirKez(QEvent::Type tur, std::function<bool(QObject*)> secer, std::function<void()> islem)
        : _tur(tur), _secer(std::move(secer)), _islem(std::move(islem)) {
        qApp->installEventFilter(this);
    }
    bool eventFilter(QObject* nesne, QEvent* olay) override {
        if (_islem && olay->type() == _tur && _secer(nesne)) std::exchange(_islem, nullptr)();
        return false;
    }

private:
    const QEvent::Type _tur;
    const std::function<bool(QObject*)> _secer;
    std::function<void()> _islem;
};

// A worker whose thread the system cannot make fails as a worker meeting an
// unexpected error does, with one error line, and the window is free again:
// nothing waits for a thread that never ran.
TEST_F(AnaPencereTesti, IsParcacigiYapilamazsaBeklenmeyenHataOlur) {
    ORNEKLER_GEREKIR();
    ANA_MODELLER_GEREKIR();
    const std::string satir = "ERROR    vesikon.arayuz.isci: is parcacigi baslatilamadi";
    const QString beklenmeyen = ceviri::D("goruntu.hata.beklenmeyen");
    auto p = pencere_yap();
    IsParcacigiEngeli engel;

    // The opener: its warning, and opening is offered again.
    auto once = satir_sayisi();
    auto yanit = test::kutuyu_yanitla();
    engel.kur();
    p->ac(ornek("obama.jpg"));
    ASSERT_EQ(engel.engellenen, 1);
    ASSERT_TRUE(bekle([&] { return yanit->goruldu; }, 10000));
    EXPECT_EQ(yanit->metin, beklenmeyen);
    EXPECT_FALSE(p->_is);
    EXPECT_TRUE(p->_ac_eylemi->isEnabled());
    EXPECT_EQ(sayim(yeni_satirlar(once), satir), 1);

    // The preparer, whose progress window shows just before it starts:
    // every photo is listed as not prepared, for that reason.
    p->kuyruk_ac({ornek("obama.jpg"), ornek("biden.jpg")});
    ASSERT_TRUE(bekle([&] { return p->_is == nullptr && p->_oturum; }));
    once = satir_sayisi();
    test::TopluAkis t;
    {
        const OlaydaBirKez gosterilince(
            QEvent::Show, [](QObject* o) { return qobject_cast<IlerlemePenceresi*>(o); },
            [&] { engel.kur(); });
        t = test::hepsini_kaydet(*p, {}, std::nullopt);
    }
    ASSERT_EQ(engel.engellenen, 2);
    EXPECT_TRUE(t.ozet);
    EXPECT_TRUE(
        t.liste.contains("Photos that could not be prepared and will not be saved: 2\n1. "
                         "obama.jpg: " +
                         beklenmeyen + "\n2. biden.jpg: " + beklenmeyen))
        << t.liste.toStdString();
    EXPECT_EQ(t.secenekler, QStringList{"Back"});
    EXPECT_FALSE(p->_toplu_is);
    EXPECT_FALSE(p->_ilerleme);
    EXPECT_EQ(sayim(yeni_satirlar(once), satir), 1);

    // The writer, once the folder dialog has gone: nothing written, and the
    // box names no fault of the folder.
    const fs::path cikti = klasor / "cikti";
    fs::create_directories(cikti);
    once = satir_sayisi();
    {
        const OlaydaBirKez secilince(
            QEvent::Hide, [](QObject* o) { return qobject_cast<QFileDialog*>(o); },
            [&] { engel.kur(); });
        test::KutuYakalayici kutular;
        t = test::hepsini_kaydet(*p, "Save", cikti);
        ASSERT_EQ(engel.engellenen, 3);
        ASSERT_TRUE(bekle([&] { return !kutular.metinler.isEmpty(); }, 10000));
        EXPECT_EQ(kutular.metinler, QStringList{beklenmeyen});
    }
    EXPECT_TRUE(t.klasor_soruldu);
    EXPECT_FALSE(p->_toplu_is);
    EXPECT_EQ(p->_durum->text(), "Photos saved: 0");
    EXPECT_TRUE(fs::is_empty(cikti));
    EXPECT_EQ(sayim(yeni_satirlar(once), satir), 1);
}

}  // namespace
}  // namespace vesikon
