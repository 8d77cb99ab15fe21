// The main window's keyboard commands pressed as a user presses them: each
// runs its command where its entry is on and does nothing where it is off,
// and no two of the window's keys clash.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QMessageBox>
#include <QPointer>
#include <QShortcut>
#include <QTest>
#include <QTimer>
#include <map>
#include <memory>

#include "arayuz/ana_pencere.h"
#include "arayuz/tuval.h"
#include "arayuz/yardim.h"
#include "kabuk/ceviri.h"
#include "testler/arayuz/ana_pencere_duzeni.h"

namespace vesikon {
namespace {

using ceviri::D;
using test::AnaPencereTesti;
using test::bekle;
namespace fs = std::filesystem;

// Every window that comes up while it lives is noted and closed at once; a
// save question is answered "save anyway", so its file dialog shows which
// save it was. Windows open before it are left alone.
class PencereGozcusu {
public:
    PencereGozcusu() : _onceki(QApplication::activeModalWidget()) {
        _zamanlayici.setInterval(10);
        QObject::connect(&_zamanlayici, &QTimer::timeout, [this] { _bak(); });
        _zamanlayici.start();
    }

    // "class|title", or "class|text" for a message box, in order.
    QStringList gorulen;

private:
    void _bak() {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || w == _onceki || _kapatilan.contains(w)) return;
        _kapatilan << w;
        auto* kutu = qobject_cast<QMessageBox*>(w);
        gorulen << QString(w->metaObject()->className()) + "|" +
                       (kutu ? kutu->text() : w->windowTitle());
        if (kutu) {
            for (QAbstractButton* d : kutu->buttons()) {
                if (d->text() == D("kaydet.uyari.kaydet")) {
                    d->click();
                    return;
                }
            }
        }
        if (auto* d = qobject_cast<QDialog*>(w))
            d->reject();
        else
            w->close();
    }

    QPointer<QWidget> _onceki;
    QList<QPointer<QWidget>> _kapatilan;
    QTimer _zamanlayici;
};

// Qt's warnings about a key that two commands claim.
QStringList& belirsizlikler() {
    static QStringList liste;
    return liste;
}

QtMessageHandler onceki_isleyici = nullptr;

void belirsizlik_yakala(QtMsgType tur, const QMessageLogContext& yer, const QString& mesaj) {
    if (mesaj.contains("Ambiguous shortcut", Qt::CaseInsensitive)) belirsizlikler() << mesaj;
    if (onceki_isleyici) onceki_isleyici(tur, yer, mesaj);
}

// The widget a key goes to.
QWidget* odak() {
    if (QWidget* w = QApplication::focusWidget()) return w;
    return QApplication::activeWindow();
}

// Where the window is when the key is pressed.
enum class Durum {
    bos,          // just started, nothing open
    aciliyor,     // a photo is being opened
    fotograf,     // a photo is open, the canvas has the focus
    kuyruk_ilk,   // a queue of two photos, at the first
    kuyruk_son,   // the same queue, at the second
    ozel,         // a user-defined size is selected
    ozel_degil,   // there is one, but a document size is selected
    modal_ustte,  // the help window is open over the main window
};

// What can change without a window: compared before and after a key that
// must do nothing.
struct Hal {
    bool gorunur;
    int kuyruk_sira;
    bool toplu;
    QVariant sablon;
    std::size_t ozel;
    bool operator==(const Hal&) const = default;
};

Hal hal(const AnaPencere& p) {
    return {p.isVisible(), p._kuyruk_sira, p._toplu_is != nullptr, p._sablon->currentData(),
            p._ozel_olculer.size()};
}

// The key sequences of everything in the window that listens for one:
// menu entries and menu titles, buttons (their mnemonics included), labels
// with a buddy, group boxes and stand-alone shortcuts.
std::multimap<QKeySequence, QString> kisayollar(AnaPencere& p) {
    std::multimap<QKeySequence, QString> sonuc;
    const auto ekle = [&](const QKeySequence& k, const QString& sahip) {
        if (!k.isEmpty()) sonuc.emplace(k, sahip);
    };
    for (QAction* e : p.findChildren<QAction*>())
        for (const QKeySequence& k : e->shortcuts()) ekle(k, "entry " + e->text());
    for (QAction* m : p.menuBar()->actions()) ekle(QKeySequence::mnemonic(m->text()), m->text());
    for (QAbstractButton* d : p.findChildren<QAbstractButton*>())
        ekle(d->shortcut(), "button " + d->text());
    for (QLabel* l : p.findChildren<QLabel*>())
        if (l->buddy()) ekle(QKeySequence::mnemonic(l->text()), "label " + l->text());
    for (QGroupBox* g : p.findChildren<QGroupBox*>())
        ekle(QKeySequence::mnemonic(g->title()), "group " + g->title());
    for (QShortcut* k : p.findChildren<QShortcut*>())
        for (const QKeySequence& s : k->keys()) ekle(s, "shortcut");
    return sonuc;
}

class Kisayollar : public AnaPencereTesti {
protected:
    void SetUp() override {
        AnaPencereTesti::SetUp();
        belirsizlikler().clear();
        onceki_isleyici = qInstallMessageHandler(belirsizlik_yakala);
    }
    void TearDown() override {
        qInstallMessageHandler(onceki_isleyici);
        EXPECT_TRUE(belirsizlikler().isEmpty()) << belirsizlikler().join('\n').toStdString();
        AnaPencereTesti::TearDown();
    }

    // A new window in state `d`, from settings of its own.
    std::unique_ptr<AnaPencere> hazirla(Durum d) {
        ayarlari_sifirla();
        auto p = pencere_yap();
        p->show();
        QApplication::setActiveWindow(p.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(p.get()));
        const fs::path a = test::yuzsuz_foto(klasor);
        switch (d) {
            case Durum::fotograf:
                ac_bekle(*p, a);
                p->_tuval->setFocus();
                break;
            case Durum::kuyruk_ilk:
            case Durum::kuyruk_son: {
                const fs::path b = klasor / "ikinci.png";
                fs::copy_file(a, b, fs::copy_options::overwrite_existing);
                p->kuyruk_ac({a, b});
                EXPECT_TRUE(bekle([&] { return p->_is == nullptr; }));
                if (d == Durum::kuyruk_son) {
                    p->kuyruk_git(1);
                    EXPECT_TRUE(bekle([&] { return p->_is == nullptr; }));
                }
                EXPECT_EQ(p->_kuyruk_sira, d == Durum::kuyruk_ilk ? 0 : 1);
                p->_tuval->setFocus();
                break;
            }
            case Durum::ozel:
            case Durum::ozel_degil:
                p->ozel_olcu_ekle(Json{{"ad", "Kart"}, {"genislik_mm", 30}, {"yukseklik_mm", 40}});
                if (d == Durum::ozel_degil) p->_sablon->setCurrentIndex(0);
                EXPECT_EQ(p->_secili_olcu().tur == "ozel", d == Durum::ozel);
                break;
            default:
                break;
        }
        return p;
    }
};

// Presses the key sequence; without one (the platform may define none for a
// standard key) opens menu number `menu` by its mnemonic and takes the entry
// `girdi` with Return, as a keyboard user reaches an entry without a key.
void bas(AnaPencere& p, const QKeySequence& tus, int menu, const char* girdi) {
    if (!tus.isEmpty()) {
        QTest::keySequence(odak(), tus);
        return;
    }
    ASSERT_TRUE(girdi) << "no key and no menu entry";
    QTest::keySequence(odak(), QKeySequence::mnemonic(p.menuBar()->actions().value(menu)->text()));
    auto* acilan = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!acilan) return;  // the menu bar is out of reach
    for (QAction* e : acilan->actions())
        if (e->text() == girdi) acilan->setActiveAction(e);
    QTest::keyClick(acilan, Qt::Key_Return);
    while (QWidget* w = QApplication::activePopupWidget()) w->close();
}

// Runs the event loop for a while, so a late click or window shows.
void biraz_bekle() {
    QElapsedTimer sure;
    sure.start();
    while (sure.elapsed() < 300) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

TEST_F(Kisayollar, HerKomutAcikkenCalisirKapalikenHicbirSeyYapmaz) {
    ANA_MODELLER_GEREKIR();
    const QString KUTU = "QMessageBox|";
    const QString DOSYA = "QFileDialog|";
    struct Satir {
        const char* ad;
        QKeySequence tus;  // none: through the menu
        int menu;          // the menu and its entry then
        const char* girdi;
        Durum acik, kapali;  // where the entry is on, and off
        // Whether the command ran, from the windows seen and the window.
        std::function<bool(const QStringList&, AnaPencere&)> calisti;
    };
    // A window of this class, or with exactly this class and title or text.
    const auto sinif = [](QString ad) {
        return [ad](const QStringList& g, AnaPencere&) { return !g.filter(ad + "|").isEmpty(); };
    };
    const auto pencere = [](QString ne) {
        return [ne](const QStringList& g, AnaPencere&) { return g.contains(ne); };
    };
    const auto sira = [](int n) {
        return [n](const QStringList&, AnaPencere& p) { return p._kuyruk_sira == n; };
    };
    const QKeySequence YOK;
    const Satir satirlar[] = {
        {"open", QKeySequence::Open, -1, nullptr, Durum::bos, Durum::aciliyor,
         pencere(DOSYA + D("ac.baslik"))},
        {"open several", QKeySequence("Ctrl+Shift+O"), -1, nullptr, Durum::bos, Durum::modal_ustte,
         pencere(DOSYA + D("toplu.ac.baslik"))},
        {"save photo", QKeySequence::Save, -1, nullptr, Durum::fotograf, Durum::bos,
         pencere(DOSYA + D("kaydet.baslik.fotograf"))},
        {"save sheet", QKeySequence("Ctrl+Shift+S"), -1, nullptr, Durum::fotograf, Durum::bos,
         pencere(DOSYA + D("kaydet.baslik.sayfa"))},
        {"sheet layout", QKeySequence("Ctrl+L"), -1, nullptr, Durum::fotograf, Durum::bos,
         pencere("vesikon::SayfaPenceresi|" + D("sayfa.baslik"))},
        {"save all", QKeySequence("Ctrl+Alt+S"), -1, nullptr, Durum::kuyruk_ilk, Durum::bos,
         // Checked first right after the key: the preparer is running.
         [](const QStringList&, AnaPencere& p) { return p._toplu_is != nullptr; }},
        {"exit", QKeySequence::Quit, 0, "Exit", Durum::bos, Durum::modal_ustte,
         [](const QStringList&, AnaPencere& p) { return !p.isVisible(); }},
        {"add custom size", YOK, 1, "Add custom size…", Durum::bos, Durum::modal_ustte,
         sinif("vesikon::OzelOlcuPenceresi")},
        {"delete custom size", YOK, 1, "Delete custom size…", Durum::ozel, Durum::ozel_degil,
         pencere(KUTU + D("ozel.sil.soru", {{"ad", "Kart"}}))},
        {"settings", YOK, 1, "Settings…", Durum::bos, Durum::modal_ustte,
         sinif("vesikon::AyarlarPenceresi")},
        {"help", QKeySequence::HelpContents, -1, nullptr, Durum::bos, Durum::modal_ustte,
         sinif("vesikon::YardimPenceresi")},
        {"next photo", QKeySequence("Ctrl+PgDown"), -1, nullptr, Durum::kuyruk_ilk,
         Durum::kuyruk_son, sira(1)},
        {"previous photo", QKeySequence("Ctrl+PgUp"), -1, nullptr, Durum::kuyruk_son,
         Durum::kuyruk_ilk, sira(0)},
    };

    for (const Satir& s : satirlar) {
        SCOPED_TRACE(s.ad);
        {
            SCOPED_TRACE("on");
            auto p = hazirla(s.acik);
            PencereGozcusu gozcu;
            bas(*p, s.tus, s.menu, s.girdi);
            EXPECT_TRUE(bekle([&] { return s.calisti(gozcu.gorulen, *p); }, 5000))
                << gozcu.gorulen.join(", ").toStdString();
            // Whatever it started is let finish.
            EXPECT_TRUE(bekle([&] { return !p->_is && !p->_toplu_is; }));
            biraz_bekle();
        }
        {
            SCOPED_TRACE("off");
            auto p = hazirla(s.kapali);
            QStringList gorulen;
            Hal once = hal(*p);
            const auto dene = [&] {
                PencereGozcusu gozcu;
                bas(*p, s.tus, s.menu, s.girdi);
                biraz_bekle();
                gorulen = gozcu.gorulen;
            };
            if (s.kapali == Durum::aciliyor) {
                p->ac(test::yuzsuz_foto(klasor));
                dene();
            } else if (s.kapali == Durum::modal_ustte) {
                test::modal_yanitla([&](QWidget* yardim) {
                    QApplication::setActiveWindow(yardim);
                    dene();
                    qobject_cast<QDialog*>(yardim)->reject();
                });
                yardim_ac("baslarken", p.get());
            } else {
                dene();
            }
            EXPECT_TRUE(bekle([&] { return !p->_is; }));
            EXPECT_TRUE(gorulen.isEmpty()) << gorulen.join(", ").toStdString();
            EXPECT_TRUE(hal(*p) == once);
        }
    }
}

// No key sequence belongs to two things in the window.
TEST_F(Kisayollar, CakismaYok) {
    auto p = pencere_yap();
    const auto k = kisayollar(*p);
    ASSERT_GE(k.size(), 10u);
    for (auto i = k.begin(); i != k.end(); i = k.upper_bound(i->first)) {
        const auto [bas, son] = k.equal_range(i->first);
        QStringList sahipler;
        for (auto j = bas; j != son; ++j) sahipler << j->second;
        EXPECT_EQ(sahipler.size(), 1)
            << i->first.toString().toStdString() << ": " << sahipler.join(", ").toStdString();
    }
}

}  // namespace
}  // namespace vesikon
