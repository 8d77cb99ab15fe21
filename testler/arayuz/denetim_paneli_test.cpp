/*
 * Exercises a checklist that turns findings into sentences, rows and a scrolling area. A finding
 * carries a state, a text key and fields; bulgu_metni makes its sentence, DenetimPaneli makes one
 * row of icon and text from it, and DenetimAlani holds the panel as its liste and remembers a
 * height to ask for. The fixtures build on each other: Alan adds window helpers to Panel, which
 * adds English to the theme fixture. Interface language is shared state, so it is set before the
 * sentences are made.
 */
#include "arayuz/denetim_paneli.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QVBoxLayout>

#include "arayuz/orlavik_tema/simge.h"
#include "testler/arayuz/orlavik_tema/tema_duzeni.h"
#include "testler/arayuz/oturum_deneme.h"

namespace vesikon {
namespace {

using deneme::dil_kur;

// The defaults give a finding with a fixed sentence and no fields, so a test about states passes
// the state alone. The parameters are ordered by how often tests vary them; the braces follow the
// order of Bulgu, with kod first.
Bulgu bulgu(std::string durum, std::string anahtar = "denetim.kadraj.uygun",
            Json alanlar = Json::object(), std::string kod = "kadraj") {
    return {std::move(kod), std::move(durum), std::move(anahtar), std::move(alanlar)};
}

// The icon and sentence labels of the panel's row i.
std::pair<QLabel*, QLabel*> satir(const DenetimPaneli& p, int i) {
    // The index must be below the layout's count, as nothing here checks it. The static_cast
    // relies on the row having a horizontal layout with the icon first and the sentence second; a
    // widget there that is no label comes back as null.
    QWidget* w = p.duzen()->itemAt(i)->widget();
    auto* d = static_cast<QHBoxLayout*>(w->layout());
    return {qobject_cast<QLabel*>(d->itemAt(0)->widget()),
            qobject_cast<QLabel*>(d->itemAt(1)->widget())};
}

class DilDuzeni : public ::testing::Test {
protected:
    // A test may end in Turkish, and the language outlives it, so English is put back for the next
    // one.
    void TearDown() override { dil_kur("en"); }
};

using BulguMetni = DilDuzeni;

// What the user reads, numbers in the locale of the interface language.
TEST_F(BulguMetni, IngilizceVeTurkceCumleler) {
    struct Satir {
        Bulgu bulgu;
        const char* en;
        const char* tr;
    };
    // The rows mix integers and fractions on purpose. Measured values get one decimal (35.24 gives
    // 35.2, 35 gives 35.0), while limits drop needless zeros and keep at most two here (36.0 gives
    // 36, 31.456 gives 31.46). Pixel counts are grouped by language, 1,654 or 1.654. The last row
    // shows that tags and braces inside a field come through unchanged.
    const Satir satirlar[] = {
        {bulgu("aralik_disi", "denetim.bas.aralik_disi",
               {{"olculen", 35.24}, {"alt", 32}, {"ust", 36.0}}, "bas"),
         "Head height 35.2 mm, outside 32–36 mm. Zoom the frame in or out.",
         "Baş yüksekliği 35,2 mm, 32–36 mm aralığının dışında. Çerçeveyi yakınlaştırın ya da "
         "uzaklaştırın."},
        {bulgu("aralikta", "denetim.bas.aralikta",
               {{"olculen", 35}, {"alt", 31.456}, {"ust", 36.5}}, "bas"),
         "Head height 35.0 mm, within 31.46–36.5 mm.",
         "Baş yüksekliği 35,0 mm, 31,46–36,5 mm aralığında."},
        {bulgu("uyari", "denetim.egim.uyari", {{"egim", 1.96}}, "egim"),
         "The eye line is tilted by 2.0°. Turn the frame.",
         "Göz çizgisi 2,0° eğik. Çerçeveyi döndürün."},
        {bulgu("uyari", "denetim.cozunurluk.uyari",
               {{"gereken", 1654}, {"mevcut", 1200}, {"dpi", 600}}, "cozunurluk"),
         "Low resolution: the frame is only 1,200 px wide and 600 dpi needs 1,654 px; the print "
         "may look soft.",
         "Çözünürlük düşük: çerçeve yalnızca 1.200 piksel genişliğinde, 600 dpi için 1.654 piksel "
         "gerekiyor; baskı bulanık görünebilir."},
        {bulgu("uyari", "denetim.yuz.birden_cok", {{"sayi", 2}}, "yuz"),
         "2 faces were found; the frame follows the clearest one. An ID photo shows one person "
         "only.",
         "2 yüz bulundu; çerçeve en belirgin olanı izliyor. Vesikalıkta yalnızca bir kişi olmalı."},
        {bulgu("uygun"), "The frame lies inside the photo.", "Çerçeve fotoğrafın içinde."},
        // A size with its own summary of conditions, and one without.
        {bulgu("uyari", "denetim.kullanim", {{"alinti", "a | b"}, {"olcu", "tr_biyometrik"}},
               "kullanim"),
         "Conditions of this size: Colour photo under six months old, plain white background.",
         "Bu ölçünün koşulları: Altı aydan yeni renkli fotoğraf, beyaz desensiz fon."},
        {bulgu("bilgi", "denetim.kullanim", {{"alinti", "<b>1.</b> {x}"}, {"olcu", "icao_genel"}},
               "kullanim"),
         "Conditions of this size (icao_genel): <b>1.</b> {x}",
         "Bu ölçünün koşulları (icao_genel): <b>1.</b> {x}"},
    };
    for (const auto& s : satirlar) {
        SCOPED_TRACE(s.bulgu.anahtar);
        dil_kur("en");
        EXPECT_EQ(bulgu_metni(s.bulgu).toStdString(), s.en);
        // The same finding is read again after the switch: the sentence is made at the call, and
        // the finding holds only the key and the fields.
        dil_kur("tr");
        EXPECT_EQ(bulgu_metni(s.bulgu).toStdString(), s.tr);
    }
}

// Each state is named in English; one Turkish name is enough to show that the lookup follows the
// language.
TEST_F(BulguMetni, DurumAdlari) {
    dil_kur("en");
    const std::pair<const char*, const char*> satirlar[] = {{"aralikta", "Within range"},
                                                            {"aralik_disi", "Out of range"},
                                                            {"uygun", "OK"},
                                                            {"uyari", "Warning"},
                                                            {"bilgi", "Information"}};
    for (const auto& [durum, ad] : satirlar) EXPECT_EQ(durum_adi(durum).toStdString(), ad);
    dil_kur("tr");
    EXPECT_EQ(durum_adi("uyari").toStdString(), "Uyarı");
}

class Panel : public orlavik_tema::test::TemaTesti {
protected:
    void SetUp() override {
        // The theme fixture is set up before the language, and each test body then starts in
        // English.
        TemaTesti::SetUp();
        dil_kur("en");
    }
};

TEST_F(Panel, SatirlarSimgelerVeErisilebilirAdlar) {
    DenetimPaneli p;
    EXPECT_EQ(p.accessibleName(), "Checklist");
    // An empty list is valid input: no rows, no warnings, and null for the first warning's row,
    // which callers have to expect.
    p.goster({});
    EXPECT_EQ(p.duzen()->count(), 0);
    EXPECT_TRUE(p.satirlar().empty());
    EXPECT_TRUE(p.uyarilar().isEmpty());
    EXPECT_EQ(p.ilk_uyari_satiri(), nullptr);

    // The warning comes first so that the last check can expect row 0. Two states, uygun and
    // aralikta, share one icon.
    const std::pair<const char*, const char*> durumlar[] = {{"uyari", "warning"},
                                                            {"aralik_disi", "error_circle"},
                                                            {"uygun", "checkmark_circle"},
                                                            {"aralikta", "checkmark_circle"},
                                                            {"bilgi", "info"}};
    std::vector<Bulgu> bulgular;
    // All rows get the same default sentence, so a difference between them can come only from the
    // state.
    for (const auto& [durum, _] : durumlar) bulgular.push_back(bulgu(durum));
    p.goster(bulgular);
    ASSERT_EQ(p.duzen()->count(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(durumlar[i].first);
        const auto [isaret, metin] = satir(p, i);
        // The comparison goes through QImage because its equality compares the pixels, which
        // QPixmap does not offer.
        EXPECT_EQ(isaret->pixmap().toImage(),
                  orlavik_tema::simge(durumlar[i].second).pixmap(20, 20).toImage());
        // Top alignment keeps the icon beside the first line when the sentence wraps into several.
        EXPECT_EQ(isaret->alignment(), Qt::AlignTop);
        EXPECT_EQ(isaret->contentsMargins(), QMargins(0, 2, 0, 0));
        EXPECT_EQ(metin->text(), "The frame lies inside the photo.");
        // The state is otherwise shown only by the icon, so the accessible name puts it in words
        // before the sentence.
        EXPECT_EQ(metin->accessibleName(),
                  durum_adi(durumlar[i].first) + ": The frame lies inside the photo.");
        EXPECT_EQ(metin->textInteractionFlags(), Qt::TextSelectableByMouse);
        // Fields can bring text such as "<b>1.</b>" into a sentence; with Qt's default automatic
        // format it could be drawn as markup.
        EXPECT_EQ(metin->textFormat(), Qt::PlainText);
        EXPECT_TRUE(metin->wordWrap());
        EXPECT_EQ(p.satirlar()[i].first.toStdString(), durumlar[i].first);
    }
    EXPECT_EQ(p.ilk_uyari_satiri(), p.duzen()->itemAt(0)->widget());
}

TEST_F(Panel, UyarilarVeIlkUyariSatiri) {
    DenetimPaneli p;
    // Only uyari and aralik_disi count as warnings. Of the four rows, 0 to 3, the first is
    // information and is passed over, so the first warning is row 1 and the warning sentences are
    // those of rows 1 and 2, in order.
    p.goster({bulgu("bilgi", "denetim.fon.bilgi", {}, "fon"),
              bulgu("uyari", "denetim.kadraj.uyari"),
              bulgu("aralik_disi", "denetim.bas.aralik_disi",
                    {{"olculen", 30.0}, {"alt", 32}, {"ust", 36}}, "bas"),
              bulgu("uygun")});
    EXPECT_EQ(p.ilk_uyari_satiri(), p.duzen()->itemAt(1)->widget());
    EXPECT_EQ(p.uyarilar(),
              (QStringList{bulgu_metni(p.bulgular()[1]), bulgu_metni(p.bulgular()[2])}));
}

// The old rows leave the layout at once, before the event loop deletes them;
// a theme change rebuilds the same rows with icons in the new colour.
TEST_F(Panel, YenidenKurulum) {
    DenetimPaneli p;
    p.goster({bulgu("uyari"), bulgu("uygun"), bulgu("bilgi")});
    // QPointer turns null when the widget is destroyed, so the old row can be asked about later
    // without touching freed memory.
    QPointer<QWidget> eski = p.duzen()->itemAt(0)->widget();
    p.goster({bulgu("bilgi"), bulgu("uyari")});
    ASSERT_EQ(p.duzen()->count(), 2);
    EXPECT_NE(p.duzen()->itemAt(0)->widget(), eski);
    EXPECT_EQ(p.satirlar()[0].first, "bilgi");

    // Row 1 is the warning. Its picture is copied now because the theme change replaces the label.
    const QImage acik = satir(p, 1).first->pixmap().toImage();
    // No events are processed between this call and the checks, so the rebuild has to happen
    // within the call.
    orlavik_tema::SemaIpuclari::ornek()->renk_semasi_ayarla(orlavik_tema::RenkSemasi::Dark);
    ASSERT_EQ(p.duzen()->count(), 2);
    EXPECT_EQ(p.satirlar()[0].first, "bilgi");
    EXPECT_EQ(p.satirlar()[1].first, "uyari");
    EXPECT_NE(satir(p, 1).first->pixmap().toImage(), acik);
    // A deferred delete takes effect only when its event is delivered, and no event loop runs
    // here. The null receiver means the events of all objects.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(eski.isNull());
}

// A state without a known icon is refused with an exception rather than shown as a row.
TEST_F(Panel, BilinmeyenDurumReddedilir) {
    DenetimPaneli p;
    EXPECT_THROW(p.goster({bulgu("belirsiz")}), GecersizDeger);
}

// A build that fails part-way (an unknown state here, a missing icon file in
// the field) keeps the rows made before it, so the list can be shorter than
// the findings: going to the first warning then finds its row or nothing.
TEST_F(Panel, YarimKalanKurulumdaUyariyaGidilir) {
    // In the first case only row 0, uygun, exists when belirsiz throws, so both warnings lack a
    // row and the answer is null. In the second, row 0 is itself a warning and was made before the
    // throw, so it is found.
    const struct {
        const char* ne;
        std::vector<Bulgu> bulgular;
        int satir;  // the first warning's row, -1 for none
    } durumlar[] = {
        {"the warnings after the failure",
         {bulgu("uygun"), bulgu("belirsiz"), bulgu("uyari"), bulgu("aralik_disi")},
         -1},
        {"a warning before the failure", {bulgu("uyari"), bulgu("belirsiz"), bulgu("uyari")}, 0},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ne);
        DenetimAlani a;
        a.show();
        EXPECT_THROW(a.goster(d.bulgular), GecersizDeger);
        // Confirms that the list really stayed shorter than the findings, the situation the
        // following calls must cope with.
        ASSERT_LT(a.liste->duzen()->count(), static_cast<int>(d.bulgular.size()));
        EXPECT_EQ(a.liste->ilk_uyari_satiri(),
                  d.satir < 0 ? nullptr : a.liste->duzen()->itemAt(d.satir)->widget());
        // There is no result to compare: the call has to return normally even when the findings
        // hold warnings but no row does.
        a.uyariya_git();  // the warnings button
    }
}

class Alan : public Panel {
protected:
    // Findings whose rows wrap into several lines at a narrow width.
    static std::vector<Bulgu> bulgular(int adet) {
        std::vector<Bulgu> b;
        // Only the last finding is a warning, but every row uses the same sentence, so the needed
        // height grows with the count and not with the state.
        for (int i = 0; i < adet; ++i)
            b.push_back(bulgu(i == adet - 1 ? "uyari" : "uygun", "denetim.kadraj.uyari"));
        return b;
    }
    // A widget reports focus only while its window is active, and sizes settle only once the
    // events are processed, so tests of either go through here.
    void goster_ve_etkinlestir(QWidget& w) {
        w.show();
        QApplication::setActiveWindow(&w);
        QApplication::processEvents();
    }
};

TEST_F(Alan, KurulusVeEnAzYukseklik) {
    DenetimAlani a;
    EXPECT_EQ(a.widget(), a.liste);
    EXPECT_TRUE(a.widgetResizable());
    EXPECT_EQ(a.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(a.frameShape(), QFrame::NoFrame);
    EXPECT_EQ(a.frameWidth(), 0);
    EXPECT_EQ(a.accessibleName(), "Checklist");
    // The 48 px floor belongs to the size hints alone; istenen stays the bare need of the rows, 0
    // before the first findings.
    EXPECT_EQ(a.istenen(), 0);
    EXPECT_EQ(a.sizeHint().height(), 48);
    EXPECT_EQ(a.minimumSizeHint().height(), 48);
    a.goster({});
    EXPECT_EQ(a.sizeHint().height(), 48);
    a.goster({bulgu("uygun")});  // one short row needs less than 48 px
    EXPECT_GT(a.istenen(), 0);
    EXPECT_LT(a.istenen(), 48);
    EXPECT_EQ(a.sizeHint().height(), 48);
}

TEST_F(Alan, YukseklikBuyurAmaSifirlanincaKuculur) {
    DenetimAlani a;
    a.resize(300, 200);
    goster_ve_etkinlestir(a);
    a.goster(bulgular(6));
    const int cok = a.istenen();
    a.goster(bulgular(3));
    // Six rows set the height and three need less, yet the larger value stays, so the area does
    // not jump while findings change.
    EXPECT_EQ(a.istenen(), cok);
    EXPECT_EQ(a.sizeHint().height(), cok);
    // The list is measured at the full 300 px, as the area has no frame to subtract.
    const int gereken = a.liste->heightForWidth(300);
    ASSERT_LT(gereken, cok);
    a.sifirla();
    EXPECT_EQ(a.istenen(), gereken);

    // Another width measures afresh; a height change alone does not.
    a.goster(bulgular(6));
    const int dar = a.istenen();
    a.goster(bulgular(3));
    // The width stays 300, so the height remembered from six rows survives although three are
    // shown.
    a.resize(300, 120);
    QApplication::processEvents();
    EXPECT_EQ(a.istenen(), dar);
    a.resize(500, 120);
    QApplication::processEvents();
    // At 500 px the height is that of the three current rows; the larger one kept for the old
    // width is dropped.
    EXPECT_EQ(a.istenen(), a.liste->heightForWidth(500));
    EXPECT_LT(a.istenen(), dar);
}

TEST_F(Alan, IlkBoyutlandirmaGenislikDegisimiSayilir) {
    DenetimAlani a;
    a.goster(bulgular(4));  // measured at the hidden area's first width
    const int ilk = a.istenen();
    a.resize(700, 300);
    goster_ve_etkinlestir(a);
    EXPECT_EQ(a.istenen(), a.liste->heightForWidth(700));
    EXPECT_NE(a.istenen(), ilk);
}

TEST_F(Alan, KaydirmaCubuguSigipSigmamasinaGore) {
    DenetimAlani a;
    // The height is ample, so the measured need does not depend on a scroll bar.
    a.resize(300, 400);
    goster_ve_etkinlestir(a);
    a.goster(bulgular(5));
    const int gereken = a.istenen();
    // Ten pixels too few turn the bar on, ten to spare turn it off. Neither step may alter the
    // asked height, or the bar and the height could keep changing each other.
    a.resize(300, gereken - 10);
    QApplication::processEvents();
    EXPECT_EQ(a.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    a.resize(300, gereken + 10);
    QApplication::processEvents();
    EXPECT_EQ(a.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(a.istenen(), gereken);
}

TEST_F(Alan, UyariyaGit) {
    DenetimAlani a;
    a.resize(500, 120);
    goster_ve_etkinlestir(a);
    a.goster({bulgu("uygun"), bulgu("uygun")});
    // Focus is moved away first, so that finding it on the area afterwards proves the call brought
    // it.
    a.liste->setFocus();
    a.uyariya_git();  // no warning: nothing scrolls, the focus still comes
    EXPECT_TRUE(a.hasFocus());
    EXPECT_EQ(a.verticalScrollBar()->value(), 0);

    a.liste->setFocus();
    // Twelve rows come before the warning, at index 12, which puts it below a 120 px view; the row
    // after it leaves room for the margin underneath.
    std::vector<Bulgu> uzun(12, bulgu("uygun"));
    uzun.push_back(bulgu("uyari", "denetim.fon.bilgi", {}, "fon"));
    uzun.push_back(bulgu("uygun"));
    a.goster(uzun);
    // The rows need their final positions before the call can scroll to one of them.
    QApplication::processEvents();
    QWidget* uyari = a.liste->ilk_uyari_satiri();
    ASSERT_NE(uyari, nullptr);
    a.uyariya_git();
    EXPECT_TRUE(a.hasFocus());
    EXPECT_GT(a.verticalScrollBar()->value(), 0);
    // The row is taken in viewport coordinates, after scrolling. It must be wholly visible with 8
    // px free on both sides; QRect's bottom is the last pixel inside, hence the added 1.
    const QRect yer(uyari->mapTo(a.viewport(), QPoint(0, 0)), uyari->size());
    EXPECT_GE(yer.top() - 8, 0);
    EXPECT_LE(yer.bottom() + 1 + 8, a.viewport()->height());
}

// Held during a gesture, the asked height neither grows nor shrinks; let
// go, it grows once to what the rows need. A reset still measures afresh.
TEST_F(Alan, BekletilirkenBuyumezBirakilincaBirKezBuyur) {
    DenetimAlani a;
    a.resize(300, 200);
    goster_ve_etkinlestir(a);
    a.goster(bulgular(3));
    const int az = a.istenen();
    a.buyumeyi_beklet(true);
    // Eight rows and then six are shown while held, so the later growth can be told apart: it must
    // fit the six present rows, not the eight seen in between.
    a.goster(bulgular(8));
    a.goster(bulgular(6));
    EXPECT_EQ(a.istenen(), az);
    EXPECT_EQ(a.sizeHint().height(), az);
    const int gereken = a.liste->heightForWidth(300);
    ASSERT_GT(gereken, az);
    // Letting go measures by itself; no new findings are needed for the height to catch up.
    a.buyumeyi_beklet(false);
    EXPECT_EQ(a.istenen(), gereken);
    a.goster(bulgular(3));
    EXPECT_EQ(a.istenen(), gereken) << "it still never shrinks";

    a.buyumeyi_beklet(true);
    // Three rows are shown now, so the reset goes down to their height even while growth is held,
    // and letting go afterwards has nothing to add.
    a.sifirla();
    EXPECT_EQ(a.istenen(), az);
    a.buyumeyi_beklet(false);
    EXPECT_EQ(a.istenen(), az);
}

}  // namespace
}  // namespace vesikon
