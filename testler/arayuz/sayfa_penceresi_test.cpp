#include "arayuz/sayfa_penceresi.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "arayuz/orlavik_tema/orlavik_tema.h"
#include "cekirdek/birim.h"
#include "cekirdek/dosya_oku.h"
#include "kabuk/ceviri.h"
#include "sistem/goruntu.h"
#include "sistem/jpeg.h"
#include "sistem/sayfa_ciz.h"
#include "testler/arayuz/oturum_deneme.h"
#include "testler/arayuz/pdf_duzeni.h"
#include "testler/arayuz/pencere_duzeni.h"
#include "testler/arayuz/sepet_deneme.h"
#include "testler/ornekler.h"

namespace vesikon {
namespace {

namespace fs = std::filesystem;
using ceviri::D;

// Rows removed by a rebuild go at the next turn of the event loop.
void bekleyenleri_sil() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// The window's widgets, found by what a user of assistive technology hears,
// in the language in force.
struct Gorunum {
    explicit Gorunum(SayfaPenceresi& pencere) : p(&pencere) {
        bekleyenleri_sil();
        for (auto* k : p->findChildren<QComboBox*>())
            (k->accessibleName() == D("sayfa.kagit") ? kagit : dpi) = k;
        for (auto* k : p->findChildren<QDoubleSpinBox*>()) {
            if (k->accessibleName() == D("sayfa.kagit.en")) en = k;
            if (k->accessibleName() == D("sayfa.kagit.boy")) boy = k;
        }
        onizleme = p->findChild<QLabel*>("onizleme");
        durum = p->findChild<QLabel*>("durum");
        for (auto* k : p->findChildren<QGroupBox*>())
            if (k->title() == D("sayfa.icerik")) tepsi = k;
    }
    QPushButton* dugme(const QString& metin) const {
        for (auto* d : p->findChildren<QPushButton*>())
            if (d->text() == metin && !d->isHidden()) return d;
        return nullptr;
    }
    // The rows' layout, inside the tray's scrolling area.
    QLayout* satir_duzeni() const { return tepsi->findChild<QWidget*>("satirlar")->layout(); }
    // The rows' texts in order: the entry line of each row, or the empty note.
    QStringList satirlar() const {
        QStringList sonuc;
        for (int i = 0; i < satir_duzeni()->count(); ++i) {
            QWidget* w = satir_duzeni()->itemAt(i)->widget();
            auto* etiket = qobject_cast<QLabel*>(w);
            if (!etiket) etiket = w->findChild<QLabel*>();
            sonuc << etiket->text();
        }
        return sonuc;
    }
    std::vector<QDoubleSpinBox*> adetler() const {
        std::vector<QDoubleSpinBox*> sonuc;
        for (int i = 0; i < satir_duzeni()->count(); ++i)
            if (auto* k = satir_duzeni()->itemAt(i)->widget()->findChild<QDoubleSpinBox*>())
                sonuc.push_back(k);
        return sonuc;
    }
    std::vector<QPushButton*> kaldirlar() const {
        std::vector<QPushButton*> sonuc;
        for (int i = 0; i < satir_duzeni()->count(); ++i)
            if (auto* d = satir_duzeni()->itemAt(i)->widget()->findChild<QPushButton*>())
                sonuc.push_back(d);
        return sonuc;
    }

    SayfaPenceresi* p;
    QComboBox *kagit = nullptr, *dpi = nullptr;
    QDoubleSpinBox *en = nullptr, *boy = nullptr;
    QLabel *onizleme = nullptr, *durum = nullptr;
    QGroupBox* tepsi = nullptr;
};

void kagit_sec(Gorunum& g, const QString& kod) { g.kagit->setCurrentIndex(g.kagit->findData(kod)); }

using SayfaPenceresiTesti = test::PencereTesti;

TEST_F(SayfaPenceresiTesti, BosSepetleAcilis) {
    Sepet sepet;
    SayfaPenceresi p(sepet, 300);
    Gorunum g(p);
    ASSERT_TRUE(g.kagit && g.dpi && g.en && g.boy && g.onizleme && g.durum && g.tepsi);
    EXPECT_EQ(p.windowTitle(), "Sheet layout");
    EXPECT_FALSE(p.windowFlags() & Qt::WindowContextHelpButtonHint);
    EXPECT_EQ(g.onizleme->accessibleName(), "Sheet preview");
    EXPECT_EQ(g.onizleme->size(), QSize(ONIZLEME_KENARI, ONIZLEME_KENARI));

    const QStringList kodlar{"10x15", "13x18", "a4", "letter", "ozel"};
    const QStringList adlar{"10×15 cm", "13×18 cm", "A4", "Letter", "Custom size"};
    ASSERT_EQ(g.kagit->count(), kodlar.size());
    for (int i = 0; i < kodlar.size(); ++i) {
        EXPECT_EQ(g.kagit->itemData(i).toString(), kodlar[i]);
        EXPECT_EQ(g.kagit->itemText(i), adlar[i]);
    }
    EXPECT_EQ(g.kagit->currentIndex(), 0);
    EXPECT_EQ(p.kagit(), (Kagit{150.0, 100.0}));
    for (auto [kutu, deger] : {std::pair{g.en, 150.0}, std::pair{g.boy, 100.0}}) {
        EXPECT_EQ(kutu->value(), deger);
        EXPECT_FALSE(kutu->isEnabled());
        EXPECT_EQ(kutu->decimals(), 1);
        EXPECT_TRUE(kutu->suffix().isEmpty());
    }
    EXPECT_EQ(g.dpi->itemText(0), "300 dpi");
    EXPECT_EQ(g.dpi->itemText(1), "600 dpi");

    EXPECT_EQ(g.satirlar(),
              QStringList{"The tray is empty. Frame a photo in the main window and add "
                          "it with Add open photo."});
    EXPECT_TRUE(g.durum->text().isEmpty());
    EXPECT_TRUE(g.onizleme->pixmap().isNull());
    for (const char* ad : {"Add open photo", "Empty tray", "Save JPEG", "Save PDF"}) {
        ASSERT_TRUE(g.dugme(ad)) << ad;
        EXPECT_FALSE(g.dugme(ad)->isEnabled()) << ad;
    }
    EXPECT_TRUE(g.dugme("Close")->isEnabled());
    EXPECT_TRUE(qobject_cast<orlavik_tema::BirincilDugme*>(g.dugme("Save JPEG")));
    EXPECT_FALSE(p.yerlesim());
    EXPECT_FALSE(p.sayfa_goruntusu(300));
}

TEST_F(SayfaPenceresiTesti, CozunurlukAcilistaVerilenden) {
    Sepet sepet;
    for (const auto& [verilen, secilen] : {std::pair{300, 300}, {600, 600}, {450, 300}}) {
        SayfaPenceresi p(sepet, verilen);
        EXPECT_EQ(p.dpi(), secilen) << verilen;
    }
}

TEST_F(SayfaPenceresiTesti, OzelBoyutPencereAcikKenSaklanir) {
    Sepet sepet;
    {
        SayfaPenceresi p(sepet, 300);
        Gorunum g(p);
        kagit_sec(g, "ozel");
        EXPECT_TRUE(g.en->isEnabled() && g.boy->isEnabled());
        EXPECT_EQ(p.kagit(), (Kagit{100.0, 148.0}));
        g.en->setValue(120.0);
        g.boy->setValue(180.0);
        EXPECT_EQ(p.kagit(), (Kagit{120.0, 180.0}));
        kagit_sec(g, "a4");
        EXPECT_FALSE(g.en->isEnabled());
        EXPECT_EQ(g.en->value(), 210.0);
        EXPECT_EQ(p.kagit(), (Kagit{210.0, 297.0}));
        kagit_sec(g, "ozel");
        EXPECT_EQ(p.kagit(), (Kagit{120.0, 180.0}));

        // What the boxes take: the custom paper's bounds, one decimal.
        for (const auto& [verilen, alinan] :
             {std::pair{40.0, 50.0}, {600.0, 500.0}, {123.45, 123.5}, {50.0, 50.0}}) {
            g.boy->setValue(verilen);
            EXPECT_EQ(p.kagit().yukseklik_mm, alinan) << verilen;
        }
    }
    SayfaPenceresi p(sepet, 300);
    Gorunum g(p);
    kagit_sec(g, "ozel");
    EXPECT_EQ(p.kagit(), (Kagit{100.0, 148.0}));
}

TEST_F(SayfaPenceresiTesti, KagitSecKodVeBoyutla) {
    Sepet sepet;
    SayfaPenceresi p(sepet, 300);
    Gorunum g(p);
    p.kagit_sec("ozel", 120.0, 180.0);
    EXPECT_EQ(p.kagit(), (Kagit{120.0, 180.0}));
    p.kagit_sec("ozel", 40.0, 180.0);
    EXPECT_EQ(p.kagit(), (Kagit{50.0, 180.0}));

    // A named paper keeps its size; the values only stand in the boxes.
    p.kagit_sec("a4", 120.0, 180.0);
    EXPECT_EQ(p.kagit(), (Kagit{210.0, 297.0}));
    EXPECT_EQ(g.en->value(), 120.0);
    EXPECT_EQ(g.boy->value(), 180.0);
    EXPECT_FALSE(g.en->isEnabled());

    p.kagit_sec("letter");
    EXPECT_EQ(p.kagit(), (Kagit{215.9, 279.4}));
    EXPECT_THROW(p.kagit_sec("A5"), GecersizDeger);
    EXPECT_EQ(p.kagit(), (Kagit{215.9, 279.4}));
}

// The add button appends through the main window's callback; rows, status and
// preview follow, and the window works on the caller's own list.
TEST_F(SayfaPenceresiTesti, AcikFotografiEkle) {
    ORNEKLER_GEREKIR();
    Sepet sepet;
    int cagri = 0;
    SayfaPenceresi p(sepet, 300, [&] {
        ++cagri;
        sepet.push_back(deneme::sepet_ogesi());
    });
    Gorunum g(p);
    QPushButton* ekle = g.dugme("Add open photo");
    ASSERT_TRUE(ekle && ekle->isEnabled());
    ekle->click();
    ekle->click();
    g = Gorunum(p);
    EXPECT_EQ(cagri, 2);
    ASSERT_EQ(sepet.size(), 2u);
    EXPECT_NE(sepet[0], sepet[1]);
    EXPECT_EQ(g.satirlar(), (QStringList{"1. Test 35 × 45 mm", "2. Test 35 × 45 mm"}));
    const auto adetler = g.adetler();
    ASSERT_EQ(adetler.size(), 2u);
    EXPECT_EQ(adetler[0]->accessibleName(), "Copies of Test 35 × 45 mm");
    EXPECT_EQ(g.kaldirlar()[1]->accessibleName(), "Remove Test 35 × 45 mm");
    EXPECT_EQ(adetler[0]->maximum(), 4);

    adetler[1]->setValue(2);
    EXPECT_EQ(sepet[1]->adet, 2);
    EXPECT_EQ(sepet[0]->adet, 1);
    EXPECT_EQ(g.durum->text(), "Copies on the sheet: 3. Sheet size: 150 × 100 mm.");
    for (const char* ad : {"Empty tray", "Save JPEG", "Save PDF"})
        EXPECT_TRUE(g.dugme(ad)->isEnabled()) << ad;

    // The preview: the sheet fitted into the square, framed in the muted
    // text colour.
    const QImage resim = g.onizleme->pixmap().toImage();
    EXPECT_EQ(resim.size(), QSize(320, 213));
    const QColor cerceve(QString(orlavik_tema::etkin_belirtecler().metin_soluk));
    for (const QPoint nokta : {QPoint(0, 0), QPoint(319, 212), QPoint(200, 0), QPoint(0, 100)})
        EXPECT_EQ(resim.pixelColor(nokta), cerceve) << nokta.x() << "," << nokta.y();
    EXPECT_EQ(resim.pixelColor(3, 3), QColor(Qt::white));
}

TEST_F(SayfaPenceresiTesti, EklemeOlmadanDugmeKapali) {
    ORNEKLER_GEREKIR();
    Sepet sepet{deneme::sepet_ogesi()};
    SayfaPenceresi p(sepet, 300);
    Gorunum g(p);
    EXPECT_FALSE(g.dugme("Add open photo")->isEnabled());
    g.adetler()[0]->setValue(2);
    p.kagit_sec("a4");
    EXPECT_FALSE(g.dugme("Add open photo")->isEnabled());
}

TEST_F(SayfaPenceresiTesti, AdetAtaSatirAraligina) {
    ORNEKLER_GEREKIR();
    Sepet sepet{deneme::sepet_ogesi(), deneme::duz_oge(120, 120, "Large")};
    SayfaPenceresi p(sepet, 300);
    Gorunum g(p);
    struct Durum {
        int sira, verilen, kalan;
    };
    for (const Durum d : {Durum{0, 0, 1}, Durum{0, 1000, 4}, Durum{0, 3, 3}, Durum{1, 5, 1}}) {
        p.adet_ata(d.sira, d.verilen);
        EXPECT_EQ(sepet[static_cast<std::size_t>(d.sira)]->adet, d.kalan) << d.verilen;
    }
    // The large size fits 10x15 not even once: a box of 1 to 1, and no sheet.
    g = Gorunum(p);
    EXPECT_EQ(g.adetler()[1]->maximum(), 1);
    EXPECT_FALSE(p.yerlesim());
    EXPECT_EQ(g.durum->text(),
              "The photos do not fit on this paper. Lower a count or choose larger paper.");
    EXPECT_TRUE(g.onizleme->pixmap().isNull());
    EXPECT_FALSE(g.dugme("Save JPEG")->isEnabled());
    EXPECT_FALSE(g.dugme("Save PDF")->isEnabled());
    EXPECT_TRUE(g.dugme("Empty tray")->isEnabled());
}

// A paper change keeps each box's range until the rows are rebuilt; a count
// the new paper cannot hold stays, and the sheet is then reported as too full.
TEST_F(SayfaPenceresiTesti, KagitDegisinceAralikYenidenKurulanaDek) {
    ORNEKLER_GEREKIR();
    Sepet sepet{deneme::sepet_ogesi()};
    SayfaPenceresi p(sepet, 300, [&] { sepet.push_back(deneme::duz_oge(35, 45)); });
    Gorunum g(p);
    EXPECT_EQ(g.adetler()[0]->maximum(), 4);
    kagit_sec(g, "a4");
    EXPECT_EQ(g.adetler()[0]->maximum(), 4);
    g.dugme("Add open photo")->click();
    g = Gorunum(p);
    const int a4 = g.adetler()[0]->maximum();
    EXPECT_GT(a4, 4);
    g.adetler()[0]->setValue(6);
    ASSERT_TRUE(p.yerlesim());
    EXPECT_EQ(p.yerlesim()->kutular.size(), 7u);

    kagit_sec(g, "10x15");
    EXPECT_EQ(sepet[0]->adet, 6);
    EXPECT_FALSE(p.yerlesim());
    EXPECT_EQ(g.durum->text(),
              "The photos do not fit on this paper. Lower a count or choose larger paper.");
    EXPECT_FALSE(g.dugme("Save JPEG")->isEnabled());
    kagit_sec(g, "a4");
    EXPECT_TRUE(g.dugme("Save JPEG")->isEnabled());
}

TEST_F(SayfaPenceresiTesti, KaldirVeBosalt) {
    Sepet sepet{deneme::duz_oge(35, 45, "A"), deneme::duz_oge(35, 45, "B"),
                deneme::duz_oge(35, 45, "C")};
    const auto c = sepet[2];
    Sepet ana = sepet;  // what the main window would see of the entries
    SayfaPenceresi p(sepet, 300);
    Gorunum g(p);
    g.kaldirlar()[1]->click();
    g = Gorunum(p);
    EXPECT_EQ(g.satirlar(), (QStringList{"1. A", "2. C"}));
    ASSERT_EQ(sepet.size(), 2u);
    EXPECT_EQ(sepet[1], c);

    // Each remaining button removes the entry its row shows.
    g.kaldirlar()[1]->click();
    g = Gorunum(p);
    EXPECT_EQ(g.satirlar(), QStringList{"1. A"});
    g.kaldirlar()[0]->click();
    g = Gorunum(p);
    EXPECT_TRUE(sepet.empty());
    EXPECT_EQ(g.satirlar().size(), 1);
    EXPECT_TRUE(g.satirlar()[0].startsWith("The tray is empty"));
    EXPECT_TRUE(g.durum->text().isEmpty());
    EXPECT_FALSE(g.dugme("Empty tray")->isEnabled());

    sepet = ana;
    p.adet_ata(0, 2);  // any rebuild shows the list as it is now
    g = Gorunum(p);
    EXPECT_EQ(g.satirlar().size(), 3);
    g.dugme("Empty tray")->click();
    g = Gorunum(p);
    EXPECT_TRUE(sepet.empty());
    EXPECT_TRUE(g.satirlar()[0].startsWith("The tray is empty"));
    EXPECT_FALSE(g.dugme("Save JPEG")->isEnabled());
    p.bosalt();
    EXPECT_TRUE(Gorunum(p).satirlar()[0].startsWith("The tray is empty"));
}

// Counts survive the window: a reopened window shows them, lowered to what
// the 10x15 paper it opens with can hold.
TEST_F(SayfaPenceresiTesti, AdetlerPencereyiAsar) {
    Sepet sepet{deneme::duz_oge(35, 45, "A"), deneme::duz_oge(35, 45, "B")};
    {
        SayfaPenceresi p(sepet, 300);
        p.kagit_sec("a4");
        p.adet_ata(0, 8);
        p.adet_ata(1, 2);
        EXPECT_EQ(sepet[0]->adet, 8);
    }
    SayfaPenceresi p(sepet, 300);
    EXPECT_EQ(sepet[0]->adet, 4);
    EXPECT_EQ(sepet[1]->adet, 2);
    const auto adetler = Gorunum(p).adetler();
    EXPECT_EQ(adetler[0]->value(), 4);
    EXPECT_EQ(adetler[1]->value(), 2);
}

// Enter typed into a copies box must neither add nor remove an entry, nor
// start a save: no push button of the window answers it.
TEST_F(SayfaPenceresiTesti, AdetKutusundaEnterDugmeyeBasmaz) {
    ORNEKLER_GEREKIR();
    Sepet sepet{deneme::sepet_ogesi(), deneme::sepet_ogesi()};
    int ekleme = 0;
    SayfaPenceresi p(sepet, 300, [&] { ++ekleme; });
    p.show();
    Gorunum g(p);
    for (auto* d : p.findChildren<QPushButton*>()) {
        EXPECT_FALSE(d->isDefault()) << d->text().toStdString();
        EXPECT_FALSE(d->autoDefault()) << d->text().toStdString();
    }
    QDoubleSpinBox* kutu = g.adetler()[1];
    kutu->setFocus();
    for (const int tus : {Qt::Key_Return, Qt::Key_Enter}) {
        QKeyEvent basma(QEvent::KeyPress, tus, Qt::NoModifier);
        QKeyEvent birakma(QEvent::KeyRelease, tus, Qt::NoModifier);
        QApplication::sendEvent(kutu, &basma);
        QApplication::sendEvent(kutu, &birakma);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(sepet.size(), 2u);
    EXPECT_EQ(ekleme, 0);
    EXPECT_TRUE(p.isVisible());
    EXPECT_FALSE(QApplication::activeModalWidget() && QApplication::activeModalWidget() != &p);
}

// Layouts settle through a few rounds of posted requests.
void otursun() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    bekleyenleri_sil();
}

// One notch of the wheel over the middle of `w`, down for a negative count.
void teker(QWidget* w, int centik) {
    const QPointF yer(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent olay(yer, w->mapToGlobal(yer), QPoint(), QPoint(0, 120 * centik), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &olay);
}

// The wheel over a long tray scrolls it, also where a copies box lies under
// the pointer: no count changes and no box takes the focus. Only a box that
// has the keyboard focus takes the wheel.
TEST_F(SayfaPenceresiTesti, TekerlekTepsiyiKaydirirAdetleriDegistirmez) {
    Sepet sepet;
    for (int i = 0; i < 30; ++i) sepet.push_back(deneme::duz_oge(20, 25, "Test 20 × 25 mm"));
    SayfaPenceresi p(sepet, 300);
    p.show();
    p.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&p));
    otursun();
    Gorunum g(p);
    QScrollBar* cubuk = g.tepsi->findChild<QScrollArea*>()->verticalScrollBar();
    ASSERT_GT(cubuk->maximum(), 0) << "the tray must scroll for this test";
    const std::vector<QDoubleSpinBox*> kutular = g.adetler();
    ASSERT_EQ(kutular.size(), 30u);
    const auto adetler = [&] {
        std::vector<int> sonuc;
        for (const auto& oge : sepet) sonuc.push_back(oge->adet);
        return sonuc;
    };
    const std::vector<int> once = adetler();

    for (QDoubleSpinBox* kutu : {kutular[1], kutular[2], kutular[3]}) teker(kutu, -1);
    EXPECT_EQ(adetler(), once);
    for (QDoubleSpinBox* kutu : kutular) {
        EXPECT_EQ(kutu->value(), 1);
        EXPECT_FALSE(kutu->hasFocus());
    }
    EXPECT_GT(cubuk->value(), 0);
    teker(kutular[3], 3);
    EXPECT_EQ(cubuk->value(), 0);
    EXPECT_EQ(adetler(), once);

    kutular[2]->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(kutular[2]->hasFocus());
    teker(kutular[2], 1);
    EXPECT_EQ(kutular[2]->value(), 2);
    EXPECT_EQ(sepet[2]->adet, 2);
    EXPECT_EQ(cubuk->value(), 0);
}

// In a tray that scrolls, the control that Tab or Shift+Tab reaches, past
// either end of the rows too, is in view; so is one the program focuses.
TEST_F(SayfaPenceresiTesti, OdaklananTepsiDenetimiGorunur) {
    Sepet sepet;
    for (int i = 0; i < 30; ++i) sepet.push_back(deneme::duz_oge(20, 25, "Test 20 × 25 mm"));
    SayfaPenceresi p(sepet, 300);
    p.show();
    p.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&p));
    otursun();
    Gorunum g(p);
    ASSERT_GT(g.tepsi->findChild<QScrollArea*>()->verticalScrollBar()->maximum(), 0)
        << "the tray must scroll for this test";

    for (const bool ileri : {true, false}) {
        SCOPED_TRACE(ileri ? "Tab" : "Shift+Tab");
        g.kagit->setFocus(Qt::MouseFocusReason);
        // Twice round: 60 row controls and the window's own.
        for (int i = 0; i < 150; ++i) {
            QWidget* odak = test::sekme_bas(ileri);
            ASSERT_TRUE(odak);
            EXPECT_EQ(test::gizleyen_alan(odak), "")
                << "stop " << i << ": " << odak->metaObject()->className() << " "
                << odak->accessibleName().toStdString();
        }
    }

    for (QWidget* hedef : {static_cast<QWidget*>(g.kaldirlar().back()),
                           static_cast<QWidget*>(g.adetler().front())}) {
        hedef->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(test::gizleyen_alan(hedef), "") << hedef->accessibleName().toStdString();
    }

    // A row focused as soon as it is built, before the layout has placed it.
    sepet.push_back(deneme::duz_oge(20, 25, "New"));
    p.adet_ata(0, 1);
    QPushButton* yeni = Gorunum(p).kaldirlar().back();
    yeni->setFocus(Qt::OtherFocusReason);
    otursun();
    ASSERT_TRUE(yeni->hasFocus());
    EXPECT_EQ(test::gizleyen_alan(yeni), "");
}

// Removed entries give back the height the window took for them, down to
// its height with an empty tray, also after the tray had reached the
// screen's bottom.
TEST_F(SayfaPenceresiTesti, CikanOgelerBoyuGeriVerir) {
    Sepet sepet;
    SayfaPenceresi p(sepet, 300, [&] { sepet.push_back(deneme::duz_oge(20, 25, "Test")); });
    p.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
    otursun();
    const int bos = p.height();
    for (const int sayi : {6, 30}) {
        SCOPED_TRACE(sayi);
        Gorunum g(p);
        for (int i = 0; i < sayi; ++i) g.dugme("Add open photo")->click();
        otursun();
        const int dolu = p.height();
        ASSERT_GT(dolu, bos);
        for (int i = 0; i < sayi / 2; ++i) {
            Gorunum(p).kaldirlar().back()->click();
            otursun();
        }
        EXPECT_LT(p.height(), dolu);
        EXPECT_GT(p.height(), bos);
        g.dugme("Empty tray")->click();
        otursun();
        EXPECT_EQ(p.height(), bos);
        const QRect ekran = p.screen()->availableGeometry();
        EXPECT_TRUE(p.frameGeometry().top() >= ekran.top() &&
                    p.frameGeometry().bottom() <= ekran.bottom())
            << p.frameGeometry().y() << "+" << p.frameGeometry().height();
    }
}

// What a screen reader says for the control that has the keyboard focus:
// its accessible name, else its text (the focus may sit in a box's own field).
QString odaktaki() {
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (!w->accessibleName().isEmpty()) return w->accessibleName();
        if (auto* d = qobject_cast<QAbstractButton*>(w)) return d->text();
    }
    return {};
}

// One key to the focused control, as the keyboard gives it.
void tus(int tus_, Qt::KeyboardModifiers degistirici = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(tus_), degistirici);
    otursun();
}

// A window shown, active, its layouts settled.
void ac(SayfaPenceresi& p) {
    p.show();
    p.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&p));
    otursun();
}

// Tab walks the window as it reads: the paper group, each row's copies and
// remove, then the buttons under the rows, and round again; Shift+Tab back.
TEST_F(SayfaPenceresiTesti, SekmeOkumaSirasinda) {
    Sepet sepet{deneme::duz_oge(35, 45, "A"), deneme::duz_oge(35, 45, "B")};
    SayfaPenceresi p(sepet, 300, [&] { sepet.push_back(deneme::duz_oge(35, 45, "C")); });
    p.kagit_sec("ozel", 150.0, 100.0);
    ac(p);
    const QStringList ilk{"Paper",       "Width (mm)", "Height (mm)", "Print resolution",
                          "Copies of A", "Remove A",   "Copies of B", "Remove B"};
    const QStringList son{"Add open photo", "Empty tray", "Save JPEG", "Save PDF", "Close"};
    // Also after the rows are rebuilt for an added entry.
    for (const QStringList& satirlar : {QStringList{}, QStringList{"Copies of C", "Remove C"}}) {
        if (!satirlar.isEmpty()) {
            Gorunum(p).dugme("Add open photo")->click();
            otursun();
        }
        const QStringList beklenen = ilk + satirlar + son;
        Gorunum(p).kagit->setFocus(Qt::TabFocusReason);
        QStringList ileri{odaktaki()};
        for (int i = 0; i < beklenen.size(); ++i) {
            tus(Qt::Key_Tab);
            ileri << odaktaki();
        }
        EXPECT_EQ(ileri, beklenen + QStringList{"Paper"});
        QStringList geri{odaktaki()};
        for (int i = 0; i < beklenen.size(); ++i) {
            tus(Qt::Key_Backtab, Qt::ShiftModifier);
            geri.prepend(odaktaki());
        }
        EXPECT_EQ(geri, beklenen + QStringList{"Paper"});
    }
}

// Removing from the keyboard keeps the place: the focus goes to the remove
// button of the row that took the removed one's place, else of the row
// before, and with the tray empty to adding a photo, else to the paper:
// never to Close.
TEST_F(SayfaPenceresiTesti, KaldirincaOdakYerindeKalir) {
    for (const bool ekleme_var : {true, false}) {
        SCOPED_TRACE(ekleme_var);
        Sepet sepet{deneme::duz_oge(35, 45, "A"), deneme::duz_oge(35, 45, "B"),
                    deneme::duz_oge(35, 45, "C")};
        std::function<void()> ekle;
        if (ekleme_var) ekle = [] {};
        SayfaPenceresi p(sepet, 300, ekle);
        ac(p);
        Gorunum(p).kaldirlar()[1]->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(odaktaki(), "Remove B");
        for (const QString beklenen : {"Remove C", "Remove A"}) {
            tus(Qt::Key_Space);
            EXPECT_EQ(odaktaki(), beklenen);
        }
        tus(Qt::Key_Space);
        EXPECT_TRUE(sepet.empty());
        EXPECT_EQ(odaktaki(), ekleme_var ? "Add open photo" : "Paper");

        // From a copies box the focus stays on the copies of the same place.
        sepet = {deneme::duz_oge(35, 45, "A"), deneme::duz_oge(35, 45, "B")};
        p.adet_ata(0, 1);
        otursun();
        Gorunum(p).adetler()[1]->setFocus(Qt::TabFocusReason);
        p.kaldir(1);
        otursun();
        EXPECT_EQ(odaktaki(), "Copies of A");
        // Focus elsewhere stays where it is.
        Gorunum(p).kagit->setFocus(Qt::TabFocusReason);
        p.kaldir(0);
        otursun();
        EXPECT_EQ(odaktaki(), "Paper");
    }
}

// A status that wraps to a second line grows the window: the paper group's
// fields keep their height and the status shows whole. (The Turkish text
// for a sheet that does not fit is the one that wraps.)
TEST_F(SayfaPenceresiTesti, SaranDurumPencereyiBuyutur) {
    deneme::dil_kur("tr");
    Sepet sepet{deneme::duz_oge(35, 45, "A")};
    SayfaPenceresi p(sepet, 300);
    p.kagit_sec("ozel", 100.0, 148.0);
    ac(p);
    auto* durum = p.findChild<QLabel*>("durum");
    const Gorunum g(p);
    const std::vector<QWidget*> alanlar{g.kagit, g.dpi, g.en, g.boy};
    const auto tam_boyda = [&] {
        for (QWidget* w : alanlar)
            EXPECT_GE(w->height(), w->minimumSizeHint().height())
                << w->accessibleName().toStdString();
        EXPECT_GE(durum->height(), durum->heightForWidth(durum->width()));
    };
    const int satir = durum->fontMetrics().lineSpacing();
    ASSERT_LT(durum->heightForWidth(durum->width()), 2 * satir) << "one line at first";
    const int once = p.height();

    p.kagit_sec("ozel", 50.0, 50.0);  // 35 x 45 mm no longer fits
    otursun();
    ASSERT_FALSE(p.yerlesim());
    ASSERT_GE(durum->heightForWidth(durum->width()), 2 * satir)
        << "the status must wrap for this test";
    EXPECT_GT(p.height(), once);
    tam_boyda();
    const QRect ekran = p.screen()->availableGeometry();
    EXPECT_TRUE(p.frameGeometry().top() >= ekran.top() &&
                p.frameGeometry().bottom() <= ekran.bottom());

    // Made wider and back to its narrowest by the user, the window keeps
    // room for the lines the status needs at each width.
    for (const int genislik : {p.width() + 400, p.minimumWidth()}) {
        p.resize(genislik, p.height());
        otursun();
        tam_boyda();
    }
}

// The preview is drawn at the size it is shown, from the same layout as the
// sheet: never the whole sheet at print resolution shrunk afterwards.
TEST_F(SayfaPenceresiTesti, OnizlemeGosterildigiOlcudeCizilir) {
    ORNEKLER_GEREKIR();
    const auto ornek = deneme::sepet_ogesi();
    Sepet sepet;
    for (int i = 0; i < 20; ++i) sepet.push_back(std::make_shared<SepetOgesi>(*ornek));
    SayfaPenceresi p(sepet, 300);
    p.kagit_sec("ozel", 500.0, 400.0);
    const std::optional<Sayfa> sayfa = p.yerlesim();
    ASSERT_TRUE(sayfa);
    const QImage resim =
        Gorunum(p).onizleme->pixmap().toImage().convertToFormat(QImage::Format_RGB888);
    const cv::Mat beklenen = onizleme_ciz(sepet_fotolari(sepet, 300), *sayfa, ONIZLEME_KENARI);
    ASSERT_EQ(resim.size(), QSize(beklenen.cols, beklenen.rows));
    EXPECT_EQ(std::max(resim.width(), resim.height()), ONIZLEME_KENARI);
    // Every pixel inside the one-pixel frame is the drawing's.
    int farkli = 0;
    for (int y = 1; y + 1 < resim.height(); ++y)
        for (int x = 1; x + 1 < resim.width(); ++x) {
            const cv::Vec3b b = beklenen.at<cv::Vec3b>(y, x);
            farkli += resim.pixelColor(x, y) != QColor(b[2], b[1], b[0]);
        }
    EXPECT_EQ(farkli, 0);
}

bool reddedildi(const QWidget* kutu) { return kutu->property("reddedildi").toBool(); }

// The copies box of the entry named `ad`, by the name a screen reader says
// for it, whatever kind of spin box it is.
QAbstractSpinBox* adet_kutusu(const SayfaPenceresi& p, const QString& ad) {
    const QString aranan = D("sayfa.adet.ad", {{"ad", ad}});
    for (auto* kutu : p.findChildren<QAbstractSpinBox*>())
        if (kutu->accessibleName() == aranan && !kutu->isHidden()) return kutu;
    return nullptr;
}

// A count the row does not take stays as typed, marked, and the status line
// names the row's bounds in the user's language; the entry keeps the count
// it had before the typing (never the "1" on the way to "12") and the sheet
// waits. A count it takes is used.
TEST_F(SayfaPenceresiTesti, ReddedilenAdetYazildigiGibiKalirSiniriSoylenir) {
    struct Satir {
        const char* dil;
        const char* metin;
        std::optional<int> adet;  // the count used; none for a refusal
    };
    const Satir tablo[] = {
        {"en", "12", {}}, {"en", "5", {}}, {"en", "0", {}}, {"en", "2.5", {}}, {"en", "3", 3},
        {"tr", "12", {}}, {"tr", "5", {}}, {"tr", "0", {}}, {"tr", "2,5", {}}, {"tr", "3", 3},
    };
    const std::map<std::string, QString> sorun{
        {"en", "Photo 1 (Test 35 × 45 mm): the number of copies must be between 1 and 4."},
        {"tr", "Fotoğraf 1 (Test 35 × 45 mm): kopya sayısı 1 ile 4 arasında olmalı."}};
    for (const Satir& s : tablo) {
        for (const Qt::Key onay : {Qt::Key_Return, Qt::Key_Tab}) {
            SCOPED_TRACE(std::string(s.dil) + " \"" + s.metin + "\"" +
                         (onay == Qt::Key_Tab ? ", Tab" : ", Enter"));
            deneme::dil_kur(s.dil);
            Sepet sepet{deneme::duz_oge(35, 45, "Test 35 × 45 mm")};
            sepet[0]->adet = 2;
            SayfaPenceresi p(sepet, 300);
            Gorunum g(p);
            QAbstractSpinBox* kutu = adet_kutusu(p, "Test 35 × 45 mm");
            ASSERT_TRUE(kutu) << "no copies box of that name";
            ASSERT_EQ(kutu->property("maximum").toDouble(), 4);
            test::kutuya_yaz(p, kutu, QString::fromUtf8(s.metin), onay);
            if (s.adet) {
                EXPECT_EQ(sepet[0]->adet, *s.adet);
                EXPECT_FALSE(reddedildi(kutu));
                EXPECT_TRUE(p.yerlesim());
                continue;
            }
            EXPECT_EQ(kutu->text().toStdString(), s.metin) << "the text stays as typed";
            // Whole in view: the field's text area, inside its two-pixel
            // margins, holds it.
            const auto* alan = kutu->findChild<QLineEdit*>();
            EXPECT_GE(alan->contentsRect().width() - 4,
                      alan->fontMetrics().horizontalAdvance(kutu->text()));
            EXPECT_TRUE(reddedildi(kutu));
            EXPECT_EQ(sepet[0]->adet, 2) << "the count from before the typing";
            EXPECT_EQ(g.durum->text(), sorun.at(s.dil));
            EXPECT_FALSE(p.yerlesim());
            EXPECT_FALSE(g.dugme(D("sayfa.jpg"))->isEnabled());

            // Mended, the count is used and the sheet comes back.
            test::kutuya_yaz(p, kutu, "4", onay);
            EXPECT_FALSE(reddedildi(kutu));
            EXPECT_EQ(sepet[0]->adet, 4);
            EXPECT_TRUE(p.yerlesim());
            EXPECT_TRUE(g.dugme(D("sayfa.jpg"))->isEnabled());
        }
    }
}

// Typed in a tray that scrolls, a count the row refuses adds a line to the
// status, which takes that height from the tray: the box being typed in, its
// focus band with it, stays in view.
TEST_F(SayfaPenceresiTesti, YazilanAdetKutusuDurumUzayincaGorundeKalir) {
    const auto ad = [](std::size_t sira) {
        return QString("Test %1, passport and identity card, 35 × 45 mm").arg(sira);
    };
    Sepet sepet;
    const auto ekle = [&] { sepet.push_back(deneme::duz_oge(35, 45, ad(sepet.size() + 1))); };
    for (int i = 0; i < 9; ++i) ekle();
    SayfaPenceresi p(sepet, 300, ekle);
    ac(p);
    Gorunum g(p);
    auto* tepsi = g.tepsi->findChild<QScrollArea*>();
    // Nine fill the tray on a 600-pixel screen with a window manager's
    // frame; more where the screen leaves the window more room. The long
    // name wraps the status line that names the refused row.
    while (tepsi->verticalScrollBar()->maximum() == 0 && sepet.size() < 60) {
        g.dugme("Add open photo")->click();
        otursun();
    }
    ASSERT_GT(tepsi->verticalScrollBar()->maximum(), 0) << "the tray must scroll for this test";
    QAbstractSpinBox* kutu = adet_kutusu(p, ad(sepet.size()));
    ASSERT_TRUE(kutu) << "no copies box of that name";
    // Reached as Tab reaches it, and in view before the typing starts.
    kutu->setFocus(Qt::TabFocusReason);
    otursun();
    ASSERT_EQ(test::gizleyen_alan(kutu), "");
    const int durum = g.durum->height();

    test::kutuya_yaz(p, kutu, "20", std::nullopt);
    otursun();
    ASSERT_TRUE(reddedildi(kutu));
    ASSERT_GT(g.durum->height(), durum) << "the status must grow for this test";
    ASSERT_EQ(QApplication::focusWidget(), kutu);
    EXPECT_EQ(kutu->text(), "20");
    EXPECT_EQ(test::gizleyen_alan(kutu), "");
}

// A button that turns off while it has the focus hands it to the control
// that takes the next step, never on down the Tab chain to Close, so the next
// Space cannot close the window: emptying a full tray from the keyboard, and
// a click on a save button that confirms a number the box refuses.
TEST_F(SayfaPenceresiTesti, KapananDugmeOdagiSonrakiAdimaVerir) {
    for (const bool ekleme_var : {true, false}) {
        SCOPED_TRACE(ekleme_var ? "with a photo to add" : "without a photo to add");
        Sepet sepet;
        for (int i = 0; i < 9; ++i) sepet.push_back(deneme::duz_oge(35, 45, "A"));
        std::function<void()> ekle;
        if (ekleme_var) ekle = [&] { sepet.push_back(deneme::duz_oge(35, 45, "B")); };
        SayfaPenceresi p(sepet, 300, ekle);
        ac(p);
        Gorunum(p).dugme("Empty tray")->setFocus(Qt::TabFocusReason);
        tus(Qt::Key_Space);
        ASSERT_TRUE(sepet.empty());
        EXPECT_EQ(odaktaki(), ekleme_var ? "Add open photo" : "Paper");
        if (ekleme_var) {
            tus(Qt::Key_Space);
            EXPECT_EQ(sepet.size(), 1u);
        }
        EXPECT_TRUE(p.isVisible());
    }

    struct Satir {
        const char* dil;
        const char* kutu;  // a paper side's name, or none for the copies box
        const char* metin;
        const char* dugme;
    };
    const Satir tablo[] = {
        {"en", "sayfa.kagit.boy", "5", "sayfa.jpg"},
        {"tr", "sayfa.kagit.en", "40", "sayfa.pdf"},
        {"en", nullptr, "0", "sayfa.pdf"},
        {"tr", nullptr, "0", "sayfa.jpg"},
    };
    // The text cursor steady, not blinking, for the rest of the test.
    struct YanipSonmez {
        const int onceki = QApplication::cursorFlashTime();
        YanipSonmez() { QApplication::setCursorFlashTime(0); }
        ~YanipSonmez() { QApplication::setCursorFlashTime(onceki); }
    };
    const YanipSonmez yanip_sonmez;
    for (const Satir& s : tablo) {
        SCOPED_TRACE(std::string(s.dil) + " \"" + s.metin + "\" in " +
                     (s.kutu ? s.kutu : "the copies") + ", then " + s.dugme);
        deneme::dil_kur(s.dil);
        // With conditions to ask about, a save that starts shows a question.
        auto oge = deneme::duz_oge(35, 45, "A");
        oge->sart = {"• “rule”"};
        Sepet sepet{oge};
        SayfaPenceresi p(sepet, 300);
        p.kagit_sec("ozel");
        ac(p);
        Gorunum g(p);
        QAbstractSpinBox* kutu = !s.kutu                            ? g.adetler().at(0)
                                 : D(s.kutu) == D("sayfa.kagit.en") ? g.en
                                                                    : g.boy;
        // A number below the range, not yet confirmed: not yet refused.
        test::kutuya_yaz(p, kutu, QString::fromUtf8(s.metin), std::nullopt);
        ASSERT_FALSE(reddedildi(kutu));
        QPushButton* dugme = g.dugme(D(s.dugme));
        ASSERT_TRUE(dugme && dugme->isEnabled());
        test::KutuYakalayici kutular;
        QTest::mouseClick(dugme, Qt::LeftButton);
        otursun();
        EXPECT_TRUE(kutular.metinler.isEmpty()) << "a save began";
        EXPECT_TRUE(reddedildi(kutu));
        EXPECT_FALSE(dugme->isEnabled());
        ASSERT_EQ(QApplication::focusWidget(), kutu) << odaktaki().toStdString();
        // Its field has the focus whole: it shows the text cursor as it does
        // when the box is focused anew.
        auto* alan = kutu->findChild<QLineEdit*>();
        const QImage simdi = alan->grab().toImage();
        g.kagit->setFocus(Qt::OtherFocusReason);
        kutu->setFocus(Qt::OtherFocusReason);
        EXPECT_EQ(simdi, alan->grab().toImage()) << "no text cursor";
        tus(Qt::Key_Space);
        EXPECT_TRUE(p.isVisible());
    }

    // The program choosing a named paper while a custom side has the focus.
    deneme::dil_kur("en");
    Sepet sepet{deneme::duz_oge(35, 45, "A")};
    SayfaPenceresi p(sepet, 300);
    p.kagit_sec("ozel");
    ac(p);
    Gorunum(p).en->setFocus(Qt::TabFocusReason);
    p.kagit_sec("a4");
    otursun();
    EXPECT_EQ(odaktaki(), "Paper");
}

TEST_F(SayfaPenceresiTesti, DurumSayilariYerelAyarla) {
    deneme::dil_kur("tr");
    Sepet sepet{deneme::duz_oge(35, 45)};
    SayfaPenceresi p(sepet, 300);
    p.kagit_sec("letter");
    const QString durum = Gorunum(p).durum->text();
    EXPECT_TRUE(durum.contains("215,9 × 279,4")) << durum.toStdString();
}

// --- Saving -----------------------------------------------------------------

// Answers the modal windows of one save in order: each step is registered
// before the previous one acts, so it waits for the next window.
using Adim = std::function<void(QWidget*)>;
void sirayla(std::vector<Adim> adimlar, std::size_t i = 0) {
    if (i >= adimlar.size()) return;
    test::modal_yanitla([adimlar, i](QWidget* w) {
        sirayla(adimlar, i + 1);
        adimlar[i](w);
    });
}

// The warnings question: its sections are kept, then `dugme` is pressed
// ("Escape" presses the Escape key).
Adim soru(const QString& dugme, QString* bilgi = nullptr) {
    return [=](QWidget* w) {
        auto* kutu = qobject_cast<QMessageBox*>(w);
        if (!kutu) {
            ADD_FAILURE() << "expected the warnings question";
            qobject_cast<QDialog*>(w)->reject();
            return;
        }
        EXPECT_EQ(kutu->windowTitle(), "Vesikon");
        EXPECT_EQ(kutu->icon(), QMessageBox::Warning);
        EXPECT_EQ(kutu->text(), "Please check the following before saving.");
        EXPECT_EQ(kutu->defaultButton()->text(), "Back");
        EXPECT_EQ(kutu->escapeButton()->text(), "Back");
        if (bilgi) *bilgi = kutu->informativeText();
        // Template names may be the user's own: never markup.
        auto* bilgi_etiketi = kutu->findChild<QLabel*>("qt_msgbox_informativelabel");
        EXPECT_TRUE(bilgi_etiketi && bilgi_etiketi->textFormat() == Qt::PlainText);
        if (dugme == "Escape") {
            QKeyEvent tus(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(kutu, &tus);
        } else {
            test::dugmeye_bas(kutu, dugme);
        }
    };
}

struct DosyaSorusu {
    QString baslik, ad, suzgec;
};

// The file dialog: answered with `hedef`, or cancelled without one.
Adim dosya(std::optional<fs::path> hedef, DosyaSorusu* kayit = nullptr) {
    return [=](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        if (!d) {
            ADD_FAILURE() << "expected the file dialog";
            qobject_cast<QDialog*>(w)->reject();
            return;
        }
        if (kayit) {
            const fs::path secili = d->selectedFiles().value(0).toStdString();
            *kayit = {d->windowTitle(), QString::fromStdString(secili.filename().string()),
                      d->selectedNameFilter()};
        }
        if (!hedef) return d->reject();
        // Typed, as a user would: a selection in the list would race with
        // the folder's loading.
        d->findChild<QLineEdit*>("fileNameEdit")->setText(goruntu_ic::qt_yolu(*hedef));
        static_cast<QDialog*>(d)->accept();  // public as a dialog, protected here
    };
}

// The file dialog's own question before it replaces a file.
Adim degistir() {
    return [](QWidget* w) {
        auto* kutu = qobject_cast<QMessageBox*>(w);
        ASSERT_TRUE(kutu);
        kutu->button(QMessageBox::Yes)->click();
    };
}

// The warning box of a failed save.
Adim hata_kutusu(QString* metin) {
    return [=](QWidget* w) {
        auto* kutu = qobject_cast<QMessageBox*>(w);
        ASSERT_TRUE(kutu);
        EXPECT_EQ(kutu->windowTitle(), "Vesikon");
        EXPECT_EQ(kutu->buttons().size(), 1);
        *metin = kutu->text();
        kutu->buttons()[0]->click();
    };
}

std::vector<std::string> sayfa_satirlari() {
    std::vector<std::string> sonuc;
    for (const std::string& s : deneme::gunluk_satirlari())
        if (s.find("vesikon.arayuz.sayfa_penceresi") != std::string::npos) sonuc.push_back(s);
    return sonuc;
}

bool biter(const std::string& s, const std::string& son) {
    return s.size() >= son.size() && s.compare(s.size() - son.size(), son.size(), son) == 0;
}

// (density unit, x density, y density) of a JFIF file.
std::tuple<int, int, int> jfif_yogunlugu(const std::string& v) {
    EXPECT_EQ(v.substr(6, 5), std::string("JFIF\0", 5));
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(v[i]); };
    return {b(13), b(14) << 8 | b(15), b(16) << 8 | b(17)};
}

class SayfaKaydetTesti : public test::PencereTesti {
protected:
    void SetUp() override {
        PencereTesti::SetUp();
        deneme::gunluk_hazirla();
        klasor = deneme::test_klasoru();
    }
    fs::path klasor;
};

TEST_F(SayfaKaydetTesti, JpegSoruOlmadanVeCozunurlugunde) {
    ORNEKLER_GEREKIR();
    deneme::OgeTarifi buyuk;
    buyuk.olcu = deneme::boyut("buyuk", 50.0, 60.0);
    buyuk.ad = "Test 50 × 60 mm";
    Sepet sepet{deneme::sepet_ogesi(), deneme::sepet_ogesi(buyuk)};
    SayfaPenceresi p(sepet, 300);
    Gorunum g(p);
    p.kagit_sec("a4");
    p.adet_ata(0, 3);
    const Sayfa sayfa = *p.yerlesim();
    const QString durum = g.durum->text();
    const QSize onizleme = g.onizleme->pixmap().size();

    for (const int dpi : COZUNURLUKLER) {
        SCOPED_TRACE(dpi);
        g.dpi->setCurrentIndex(g.dpi->findData(dpi));
        const fs::path hedef = klasor / ("sayfa-" + std::to_string(dpi) + ".jpg");
        DosyaSorusu soru_;
        sirayla({dosya(hedef, &soru_)});
        g.dugme("Save JPEG")->click();
        EXPECT_EQ(soru_.baslik, "Save print sheet");
        EXPECT_EQ(soru_.ad, "vesikon-sayfa.jpg");
        EXPECT_EQ(soru_.suzgec, "JPEG images (*.jpg *.jpeg)");

        ASSERT_TRUE(fs::exists(hedef));
        const cv::Mat resim = oku(hedef);
        EXPECT_EQ(resim.cols, mm_px(sayfa.genislik_mm, dpi));
        EXPECT_EQ(resim.rows, mm_px(sayfa.yukseklik_mm, dpi));
        EXPECT_EQ(jfif_yogunlugu(dosya_oku(hedef)), std::make_tuple(1, dpi, dpi));
        ASSERT_FALSE(sayfa_satirlari().empty());
        EXPECT_TRUE(biter(sayfa_satirlari().back(),
                          "sayfa kaydedildi: jpg, 4 kutu, dpi=" + std::to_string(dpi)))
            << sayfa_satirlari().back();
        // Nothing else changes, and the preview stays drawn at 300 dpi.
        EXPECT_EQ(g.durum->text(), durum);
        EXPECT_EQ(g.onizleme->pixmap().size(), onizleme);
        EXPECT_EQ(sepet.size(), 2u);
    }
}

// One JPEG per entry, not per copy, at the chosen resolution; the page is
// the laid-out sheet in points.
TEST_F(SayfaKaydetTesti, PdfSayfaVeFotograflar) {
    ORNEKLER_GEREKIR();
    deneme::OgeTarifi buyuk;
    buyuk.olcu = deneme::boyut("buyuk", 50.0, 60.0);
    Sepet sepet{deneme::sepet_ogesi(), deneme::sepet_ogesi(buyuk)};
    SayfaPenceresi p(sepet, 600);
    p.kagit_sec("13x18");
    p.adet_ata(0, 2);
    const Sayfa sayfa = *p.yerlesim();
    const fs::path hedef = klasor / "sayfa.PDF";
    DosyaSorusu soru_;
    sirayla({dosya(hedef, &soru_)});
    p.pdf_kaydet();
    EXPECT_EQ(soru_.ad, "vesikon-sayfa.pdf");
    EXPECT_EQ(soru_.suzgec, "PDF documents (*.pdf)");
    ASSERT_TRUE(fs::exists(hedef));
    EXPECT_TRUE(biter(sayfa_satirlari().back(), "sayfa kaydedildi: pdf, 3 kutu, dpi=600"));

    const test::PdfBilgisi pdf = test::pdf_bilgisi(hedef);
    EXPECT_EQ(pdf.sayfa_sayisi, 1) << pdf.bilgi;
    EXPECT_NEAR(pdf.genislik_pt, sayfa.genislik_mm / 25.4 * 72.0, 0.01) << pdf.bilgi;
    EXPECT_NEAR(pdf.yukseklik_pt, sayfa.yukseklik_mm / 25.4 * 72.0, 0.01) << pdf.bilgi;

    // One line per box drawn; the two entries' images are two objects, each
    // the very JPEG a single save of that photo would write.
    std::set<std::pair<int, int>> olculer;
    std::set<std::string> nesneler;
    for (const test::PdfGorseli& g : pdf.gorseller) {
        EXPECT_EQ(g.kodlama, "jpeg");
        EXPECT_EQ(g.x_ppi + " " + g.y_ppi, "600 600");
        olculer.insert({g.genislik, g.yukseklik});
        nesneler.insert(g.nesne);
    }
    EXPECT_EQ(pdf.gorseller.size(), 3u);
    EXPECT_EQ(nesneler.size(), 2u);
    EXPECT_EQ(olculer, (std::set<std::pair<int, int>>{{mm_px(35, 600), mm_px(45, 600)},
                                                      {mm_px(50, 600), mm_px(60, 600)}}));
    test::komut("pdfimages -j '" + hedef.string() + "' '" + (klasor / "foto").string() + "'");
    std::set<std::string> gomulu;
    for (const auto& e : fs::directory_iterator(klasor))
        if (e.path().extension() == ".jpg") gomulu.insert(dosya_oku(e.path()));
    EXPECT_EQ(gomulu, (std::set<std::string>{jpg_kodla(sepet[0]->fotolar.at(600), 600),
                                             jpg_kodla(sepet[1]->fotolar.at(600), 600)}));
}

// Who is listed at which resolution, numbered by tray position; conditions
// once per template, from its last entry, after the people.
TEST_F(SayfaKaydetTesti, UyariSorusununBolumleri) {
    ORNEKLER_GEREKIR();
    deneme::OgeTarifi a, b, c;
    a.ad = "X photo";
    a.olcu = deneme::boyut("x", 35, 45);
    a.sart = {"X first says", "• “one”"};
    b.ad = "Y photo";
    b.olcu = deneme::boyut("y", 35, 45);
    b.uyarilar = {{300, {}}, {600, {"Too few pixels."}}};
    b.sart = {"• “Y rule”"};
    c.ad = "X <b>again</b>";
    c.olcu = deneme::boyut("x", 35, 45);
    c.sart = {"X last says", "• “two”"};
    Sepet sepet{deneme::sepet_ogesi(a), deneme::sepet_ogesi(b), deneme::sepet_ogesi(c)};
    SayfaPenceresi p(sepet, 600);
    p.kagit_sec("a4");

    QString bilgi;
    sirayla({soru("Save anyway", &bilgi), dosya(std::nullopt)});
    p.jpg_kaydet();
    EXPECT_EQ(bilgi,
              "Photo 2 (Y photo):\n• Too few pixels.\n\n"
              "Conditions of use of X <b>again</b>:\nX last says\n• “two”\n\n"
              "Conditions of use of Y photo:\n• “Y rule”");
    for (const auto& e : sepet) EXPECT_TRUE(e->sart_onayli);
    // Accepted conditions stay accepted after a cancelled file dialog; with
    // no warning at 300 dpi the file dialog comes at once.
    Gorunum g(p);
    g.dpi->setCurrentIndex(0);
    sirayla({dosya(std::nullopt)});
    p.jpg_kaydet();

    // At 600 dpi the person's warning asks again, with every condition.
    g.dpi->setCurrentIndex(1);
    sirayla({soru("Back", &bilgi)});
    p.pdf_kaydet();
    EXPECT_TRUE(bilgi.startsWith("Photo 2 (Y photo):"));
    EXPECT_TRUE(bilgi.contains("Conditions of use of Y photo"));
}

TEST_F(SayfaKaydetTesti, KosulluGirisYeniOgeyleYenidenSorulur) {
    ORNEKLER_GEREKIR();
    deneme::OgeTarifi x;
    x.olcu = deneme::boyut("x", 35, 45);
    x.ad = "X";
    x.sart = {"• “rule”"};
    Sepet sepet{deneme::sepet_ogesi(x), deneme::sepet_ogesi(x)};
    SayfaPenceresi p(sepet, 300, [&] { sepet.push_back(deneme::sepet_ogesi(x)); });
    const std::size_t satir_sayisi = sayfa_satirlari().size();

    // Back and Escape: nothing accepted, nothing written or logged.
    for (const char* yanit : {"Back", "Escape"}) {
        QString bilgi;
        sirayla({soru(yanit, &bilgi)});
        p.jpg_kaydet();
        EXPECT_EQ(bilgi, "Conditions of use of X:\n• “rule”") << yanit;
        EXPECT_FALSE(sepet[0]->sart_onayli || sepet[1]->sart_onayli) << yanit;
    }
    EXPECT_EQ(sayfa_satirlari().size(), satir_sayisi);
    EXPECT_TRUE(fs::is_empty(klasor));

    const fs::path hedef = klasor / "sayfa.jpg";
    sirayla({soru("Save anyway"), dosya(hedef)});
    p.jpg_kaydet();
    EXPECT_TRUE(sepet[0]->sart_onayli && sepet[1]->sart_onayli);
    EXPECT_TRUE(fs::exists(hedef));

    Gorunum(p).dugme("Add open photo")->click();
    ASSERT_EQ(sepet.size(), 3u);
    EXPECT_FALSE(sepet[2]->sart_onayli);
    sirayla({soru("Save anyway"), dosya(std::nullopt)});
    p.jpg_kaydet();
    for (const auto& e : sepet) EXPECT_TRUE(e->sart_onayli);
}

// A source photo is refused whatever its extension, before the extension
// test, and stays byte for byte as it was.
TEST_F(SayfaKaydetTesti, KaynakFotografinUzerineYazilmaz) {
    ORNEKLER_GEREKIR();
    const fs::path kaynak = klasor / "portrait.png";
    fs::copy_file(deneme::OBAMA, kaynak);
    const std::string once = dosya_oku(kaynak);
    deneme::OgeTarifi t;
    t.kaynak = kaynak;
    Sepet sepet{deneme::duz_oge(35, 45), deneme::sepet_ogesi(t)};
    SayfaPenceresi p(sepet, 300);

    for (auto yaz : {&SayfaPenceresi::jpg_yaz, &SayfaPenceresi::pdf_yaz}) {
        try {
            (p.*yaz)(kaynak);
            ADD_FAILURE() << "written over the source";
        } catch (const GoruntuHatasi& h) {
            EXPECT_EQ(h.kod(), "ozgun_dosya");
        }
    }
    // Through the window, as a user would: the dialog's replace question is
    // answered yes, and the save is still refused.
    QString metin;
    sirayla({dosya(kaynak), degistir(), hata_kutusu(&metin)});
    p.jpg_kaydet();
    EXPECT_EQ(metin, "An opened photo is never overwritten. Choose another file name.");
    EXPECT_TRUE(biter(sayfa_satirlari().back(), "sayfa kaydedilemedi: ozgun_dosya"));
    EXPECT_EQ(dosya_oku(kaynak), once);
    EXPECT_EQ(std::distance(fs::directory_iterator(klasor), fs::directory_iterator()), 1);
}

TEST_F(SayfaKaydetTesti, YazilamayanHedefler) {
    Sepet sepet{deneme::duz_oge(35, 45)};
    SayfaPenceresi p(sepet, 300);
    struct Durum {
        void (SayfaPenceresi::*kaydet)();
        const char* ad;
        std::string kod;
        QString metin;
    };
    for (const Durum& d : {Durum{&SayfaPenceresi::jpg_kaydet, "sayfa.png", "uzanti",
                                 "The file name must end in .jpg or .jpeg."},
                           Durum{&SayfaPenceresi::pdf_kaydet, "sayfa.jpg", "uzanti_pdf",
                                 "The file name must end in .pdf."}}) {
        SCOPED_TRACE(d.kod);
        QString metin;
        sirayla({dosya(klasor / d.ad), hata_kutusu(&metin)});
        (p.*d.kaydet)();
        EXPECT_EQ(metin, d.metin);
        EXPECT_TRUE(biter(sayfa_satirlari().back(), "sayfa kaydedilemedi: " + d.kod));
    }
    EXPECT_TRUE(fs::is_empty(klasor));

    // A folder in the target's place: the write fails and leaves no file,
    // finished or not, beside it or in it.
    for (const auto& [yaz, ad] : {std::pair{&SayfaPenceresi::jpg_yaz, "klasor.jpg"},
                                  std::pair{&SayfaPenceresi::pdf_yaz, "klasor.pdf"}}) {
        fs::create_directory(klasor / ad);
        try {
            (p.*yaz)(klasor / ad);
            ADD_FAILURE() << "written in place of a folder";
        } catch (const GoruntuHatasi& h) {
            EXPECT_EQ(h.kod(), "yazilamadi");
        }
        EXPECT_TRUE(fs::is_empty(klasor / ad));
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(klasor), fs::directory_iterator()), 2);
}

// A name typed without an extension gets the one of the button's file kind;
// the names with another extension above are still refused.
TEST_F(SayfaKaydetTesti, UzantisizAdDosyaTurununUzantisiniAlir) {
    Sepet sepet{deneme::duz_oge(35, 45)};
    SayfaPenceresi p(sepet, 300);
    const struct {
        void (SayfaPenceresi::*kaydet)();
        const char* dosya;
        std::string imza;
    } satirlar[] = {
        {&SayfaPenceresi::jpg_kaydet, "sayfa.jpg", "\xFF\xD8\xFF\xE0"},
        {&SayfaPenceresi::pdf_kaydet, "sayfa.pdf", "%PDF-"},
    };
    for (const auto& s : satirlar) {
        SCOPED_TRACE(s.dosya);
        test::KutuYakalayici kutular;
        sirayla({dosya(klasor / "sayfa")});
        (p.*s.kaydet)();
        EXPECT_TRUE(kutular.metinler.isEmpty()) << kutular.metinler.join('\n').toStdString();
        if (!fs::exists(klasor / s.dosya)) {
            ADD_FAILURE() << "not written";
            continue;
        }
        EXPECT_EQ(dosya_oku(klasor / s.dosya).substr(0, s.imza.size()), s.imza);
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(klasor), fs::directory_iterator()), 2);
}

std::string yazi(const QRect& r) {
    return std::to_string(r.width()) + "x" + std::to_string(r.height()) + " at " +
           std::to_string(r.x()) + "," + std::to_string(r.y());
}

// The default offscreen screen is narrower than this window: what matters
// here is the height.
bool dikeyde_icinde(const QRect& alan, const QRect& r) {
    return r.top() >= alan.top() && r.bottom() <= alan.bottom();
}

// Shown, inside its window and, top to bottom, on the screen.
bool gorunur(const QRect& ekran, const QWidget* w) {
    const QRect yer(w->mapToGlobal(QPoint(0, 0)), w->size());
    return w->isVisible() && w->window()->frameGeometry().contains(yer) &&
           dikeyde_icinde(ekran, yer);
}

// However full the tray, the window and its save question stay inside the
// screen with their buttons in view: the tray grows with its entries until
// the window would leave the screen, and scrolls from there on.
TEST_F(SayfaKaydetTesti, DoluSepetlePencereVeSorusuEkrandaKalir) {
    auto ornek = deneme::duz_oge(20, 25, "Test 20 × 25 mm");
    for (const int dpi : COZUNURLUKLER)
        ornek->uyarilar[dpi] = {"The head is too small in the frame.",
                                "The frame reaches beyond the photo."};
    const auto yeni = [&] { return std::make_shared<SepetOgesi>(*ornek); };
    Sepet sepet{yeni(), yeni()};
    SayfaPenceresi p(sepet, 300, [&] { sepet.push_back(yeni()); });
    p.kagit_sec("a4");
    p.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
    Gorunum g(p);
    const QRect ekran = p.screen()->availableGeometry();
    auto* tepsi = g.tepsi->findChild<QScrollArea*>();
    const QStringList dugmeler{"Add open photo", "Empty tray", "Save JPEG", "Save PDF", "Close"};
    const auto ekranda = [&](const char* ne) {
        SCOPED_TRACE(ne);
        // Layouts settle through a few rounds of posted requests.
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        EXPECT_TRUE(dikeyde_icinde(ekran, p.frameGeometry()))
            << "window " << yazi(p.frameGeometry()) << " on " << yazi(ekran);
        for (const QString& ad : dugmeler) {
            QPushButton* d = g.dugme(ad);
            ASSERT_TRUE(d) << ad.toStdString();
            EXPECT_TRUE(gorunur(ekran, d)) << ad.toStdString();
        }
    };
    ekranda("two entries");
    ASSERT_TRUE(tepsi);
    EXPECT_EQ(tepsi->verticalScrollBar()->maximum(), 0) << "a short tray shows whole";
    const int yukseklik = p.height();

    // Added on a paper they do not fit, so no sheet is drawn on the way.
    p.kagit_sec("10x15");
    for (int i = 0; i < 28; ++i) g.dugme("Add open photo")->click();
    p.kagit_sec("a4");
    bekleyenleri_sil();
    ASSERT_EQ(sepet.size(), 30u);
    ekranda("thirty entries");
    EXPECT_GT(p.height(), yukseklik) << "the tray grew first";
    EXPECT_GT(tepsi->verticalScrollBar()->maximum(), 0) << "then it scrolls";

    bool soruldu = false;
    sirayla({[&](QWidget* w) {
                 soruldu = true;
                 EXPECT_TRUE(dikeyde_icinde(ekran, w->frameGeometry()))
                     << "question " << yazi(w->frameGeometry()) << " on " << yazi(ekran);
                 for (const char* ad : {"Save anyway", "Back"}) {
                     QPushButton* d = nullptr;
                     for (auto* b : w->findChildren<QPushButton*>())
                         if (b->text() == ad) d = b;
                     ASSERT_TRUE(d) << ad;
                     EXPECT_TRUE(gorunur(ekran, d)) << ad;
                 }
                 test::dugmeye_bas(w, "Save anyway");
             },
             dosya(std::nullopt)});
    g.dugme("Save JPEG")->click();
    EXPECT_TRUE(soruldu);
}

}  // namespace
}  // namespace vesikon
