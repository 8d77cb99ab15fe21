/*
 * Checks the application's style and palettes mostly by measuring pixels: widgets are built under
 * a forced scheme, grabbed into images, and the contrast between chosen points is held to a limit.
 * Palette tables and the choice of style name are compared directly, without widgets. Small
 * helpers do the measuring, finding a region's background, the strongest contrast along a line, or
 * the number of pixels that changed clearly between two images. The scheme is set on one shared
 * object, so it must be set before a widget is grabbed, and a loop over both looks builds its
 * widgets anew in each round.
 */
#include "arayuz/orlavik_tema/stil.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QStyleOption>
#include <QTest>
#include <QTextBrowser>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>

#include "arayuz/orlavik_tema/bilesenler.h"
#include "tema_duzeni.h"

namespace vesikon::orlavik_tema {
namespace {

using test::goreli_parlaklik;
using test::karsitlik;
using test::SinyalSayaci;
using test::TemaTesti;

TEST(StilAdi, YalnizcaWindows11DerlemesiVeTamAdliStilWindows11Verir) {
    const QStringList tam{"windows11", "windowsvista", "Windows", "Fusion"};
    struct Satir {
        int derleme;
        const char* sistem;
        QStringList stiller;
        const char* beklenen;
        const char* neden;
    };
    // The rows pin the build limit from both sides, 21999 and 22000, then break one condition at a
    // time: the system, its spelling, the missing style and the style's case. Each broken
    // condition alone must lead to Fusion.
    const Satir satirlar[] = {
        {22000, "Windows", tam, "windows11", "first Windows 11 build"},
        {26100, "Windows", tam, "windows11", "later build"},
        {21999, "Windows", tam, "Fusion", "Windows 10 lists the style too"},
        {30000, "Linux", tam, "Fusion", "not Windows"},
        {22000, "windows", tam, "Fusion", "system name compared exactly"},
        {22000, "Windows", {"windowsvista", "Fusion"}, "Fusion", "style not offered"},
        {22000, "Windows", {"Windows11", "Fusion"}, "Fusion", "key compared with its case"},
    };
    for (const Satir& s : satirlar)
        EXPECT_EQ(_stil_adi(s.derleme, s.sistem, s.stiller), s.beklenen) << s.neden;
    EXPECT_EQ(secilecek_stil(), "Fusion");
}

// One role: its colour when enabled (Active and Inactive) and when disabled,
// in light and in dark.
struct RolSatiri {
    // The colours are kept as text, so a failing row can be compared with the design table by eye.
    // Each is turned into a QColor at the comparison.
    QPalette::ColorRole rol;
    const char* acik;
    const char* acik_pasif;
    const char* koyu;
    const char* koyu_pasif;
};

TEST(PaletKur, HerRolTabloyaGoreVeGrubunaGore) {
    // Only the Disabled group has columns of its own. Highlight shows why: in light it is #2B62D9
    // for an active window and for an inactive one, but falls back to the surface colour #F5F7FA
    // when disabled.
    const RolSatiri satirlar[] = {
        {QPalette::Window, "#FFFFFF", "#FFFFFF", "#0B1017", "#0B1017"},
        {QPalette::WindowText, "#0F141B", "#566171", "#EEF2F7", "#9AA7B6"},
        {QPalette::Base, "#FFFFFF", "#FFFFFF", "#121923", "#0B1017"},
        {QPalette::AlternateBase, "#F5F7FA", "#F5F7FA", "#121923", "#121923"},
        {QPalette::ToolTipBase, "#F5F7FA", "#F5F7FA", "#121923", "#121923"},
        {QPalette::ToolTipText, "#0F141B", "#0F141B", "#EEF2F7", "#EEF2F7"},
        {QPalette::Text, "#0F141B", "#566171", "#EEF2F7", "#9AA7B6"},
        {QPalette::PlaceholderText, "#566171", "#566171", "#9AA7B6", "#9AA7B6"},
        {QPalette::Button, "#F5F7FA", "#F5F7FA", "#121923", "#121923"},
        {QPalette::ButtonText, "#0F141B", "#566171", "#EEF2F7", "#9AA7B6"},
        {QPalette::BrightText, "#B4232A", "#B4232A", "#FF7B80", "#FF7B80"},
        {QPalette::Link, "#2B62D9", "#2B62D9", "#8AB4FF", "#8AB4FF"},
        {QPalette::LinkVisited, "#2B62D9", "#2B62D9", "#8AB4FF", "#8AB4FF"},
        {QPalette::Highlight, "#2B62D9", "#F5F7FA", "#8AB4FF", "#121923"},
        {QPalette::HighlightedText, "#FFFFFF", "#566171", "#0B1017", "#9AA7B6"},
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
        {QPalette::Accent, "#3A7BFD", "#3A7BFD", "#8AB4FF", "#8AB4FF"},
#endif
    };
    const QPalette acik = _palet_kur(RenkSemasi::Light);
    const QPalette koyu = _palet_kur(RenkSemasi::Dark);
    // Unknown has no column in the table; it is held to the light one, so a platform that reports
    // no scheme gets a complete palette.
    const QPalette bilinmeyen = _palet_kur(RenkSemasi::Unknown);
    for (const RolSatiri& s : satirlar) {
        // The role goes into the trace as its enum number, since the colours alone would not tell
        // which row failed.
        SCOPED_TRACE(static_cast<int>(s.rol));
        for (QPalette::ColorGroup grup : {QPalette::Active, QPalette::Inactive}) {
            EXPECT_EQ(acik.color(grup, s.rol), QColor(s.acik));
            EXPECT_EQ(koyu.color(grup, s.rol), QColor(s.koyu));
            EXPECT_EQ(bilinmeyen.color(grup, s.rol), QColor(s.acik));
        }
        EXPECT_EQ(acik.color(QPalette::Disabled, s.rol), QColor(s.acik_pasif));
        EXPECT_EQ(koyu.color(QPalette::Disabled, s.rol), QColor(s.koyu_pasif));
    }
}

// The two looks that the measuring tests run through. Unknown is left out because it gives the
// light palette.
const RenkSemasi GORUNUMLER[] = {RenkSemasi::Light, RenkSemasi::Dark};

TEST(PaletKur, SecimHerZemindenAyrilirUzerindekiMetinOkunur) {
    // 3:1 for what shows state, 4.5:1 for text.
    struct Cift {
        QPalette::ColorRole on;
        QPalette::ColorRole arka;
        double en_az;
        const char* nerede;
    };
    const Cift ciftler[] = {
        {QPalette::Highlight, QPalette::Base, 3.0, "selected rows, progress fill in its groove"},
        {QPalette::Highlight, QPalette::AlternateBase, 3.0, "selected alternate rows"},
        {QPalette::Highlight, QPalette::Window, 3.0, "current menu entry"},
        {QPalette::Highlight, QPalette::Button, 3.0, "current item of a combo box"},
        {QPalette::HighlightedText, QPalette::Highlight, 4.5, "text on the selection"},
    };
    for (RenkSemasi sema : GORUNUMLER) {
        const QPalette palet = _palet_kur(sema);
        // Disabled is not held to these limits and could not meet them: there Highlight equals
        // AlternateBase, #F5F7FA in light and #121923 in dark, which is no contrast at all.
        for (QPalette::ColorGroup grup : {QPalette::Active, QPalette::Inactive})
            for (const Cift& c : ciftler)
                EXPECT_GE(karsitlik(palet.color(grup, c.on), palet.color(grup, c.arka)), c.en_az)
                    << c.nerede << (sema == RenkSemasi::Dark ? ", dark" : ", light") << ", group "
                    << grup;
    }
}

TEST_F(TemaTesti, UygulaFusionUzerineKendiStiliniVeAcikPaletiKurar) {
    EXPECT_NE(qobject_cast<OrlavikStili*>(QApplication::style()), nullptr);
    // The offscreen platform has a light palette.
    EXPECT_EQ(etkin_belirtecler(), ACIK);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor("#FFFFFF"));
    EXPECT_EQ(QApplication::palette().color(QPalette::Highlight), QColor("#2B62D9"));
}

TEST_F(TemaTesti, ZorlananKoyuSemaPaletiDegistirirVeBirKezBildirir) {
    // Counts from here on, so changes made while the fixture was set up do not enter the numbers
    // below.
    SinyalSayaci degisti(tema_degisti_sinyali(), &TemaSinyalleri::degisti);
    SemaIpuclari::ornek()->renk_semasi_ayarla(RenkSemasi::Dark);

    EXPECT_EQ(degisti.sayi(), 1);
    EXPECT_EQ(etkin_belirtecler(), KOYU);
    const QPalette palet = QApplication::palette();
    // Window is the same in all three groups, while Base differs: the two lines after the loop
    // would fail if the Disabled group were filled with the active colours.
    for (QPalette::ColorGroup grup : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        EXPECT_EQ(palet.color(grup, QPalette::Window), QColor("#0B1017"));
    EXPECT_EQ(palet.color(QPalette::Active, QPalette::Base), QColor("#121923"));
    EXPECT_EQ(palet.color(QPalette::Disabled, QPalette::Base), QColor("#0B1017"));

    SemaIpuclari::ornek()->renk_semasi_ayarla(RenkSemasi::Dark);
    EXPECT_EQ(degisti.sayi(), 1) << "the scheme in force did not change";

    // Unknown ends the force and the platform's light palette decides again. That is a real
    // change, so the count goes from 1 to 2.
    SemaIpuclari::ornek()->renk_semasi_ayarla(RenkSemasi::Unknown);
    EXPECT_EQ(degisti.sayi(), 2);
    EXPECT_EQ(etkin_belirtecler(), ACIK);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor("#FFFFFF"));
}

TEST_F(TemaTesti, HerSemaBildirimiPaletiYenidenKurarAyniSemadaBile) {
    SinyalSayaci degisti(tema_degisti_sinyali(), &TemaSinyalleri::degisti);
    // The handler reads the scheme itself, whatever the notification says.
    emit SemaIpuclari::ornek()->renk_semasi_degisti(RenkSemasi::Dark);
    emit SemaIpuclari::ornek()->renk_semasi_degisti(RenkSemasi::Dark);
    EXPECT_EQ(degisti.sayi(), 2);
    EXPECT_EQ(etkin_belirtecler(), ACIK);
}

// A base style that draws nothing, so that only the outline lands on the image.
class BosStil : public QProxyStyle {
public:
    // drawPrimitive is const, so the counter has to be mutable. It shows that the style under test
    // still calls its base exactly once.
    mutable int cagri = 0;
    void drawPrimitive(PrimitiveElement, const QStyleOption*, QPainter*,
                       const QWidget*) const override {
        ++cagri;
    }
};

// The image with what was drawn on it, and how often the base style was called for it.
struct Cizim {
    QImage resim;
    int taban_cagrisi;
};

// Draws one primitive through the style under test onto a blank image. It also checks that the
// painter comes back as it was handed in, because Qt goes on using the same painter for the rest
// of the widget.
Cizim ciz(QStyle::PrimitiveElement oge, bool etkin) {
    auto* taban = new BosStil;
    OrlavikStili stil(taban);
    // Two pixels larger than the option's rectangle in both directions, so a line that runs past
    // the rectangle lands on the image and can be found. The transparent fill lets alpha alone
    // tell drawn from untouched.
    QImage resim(16, 16, QImage::Format_ARGB32);
    resim.fill(Qt::transparent);
    QStyleOptionButton secenek;
    secenek.rect = QRect(0, 0, 14, 14);
    // A State_None option stands for a disabled control; the enabled bit is the only state the
    // tests vary.
    secenek.state = etkin ? QStyle::State_Enabled : QStyle::State_None;
    QPainter boyaci(&resim);
    // A red pen three pixels wide is unlike the outline's own, so a style that forgets to restore
    // the painter fails the comparison below.
    const QPen kalem(Qt::red, 3);
    boyaci.setPen(kalem);
    stil.drawPrimitive(oge, &secenek, &boyaci, nullptr);
    EXPECT_EQ(boyaci.pen(), kalem) << "painter restored";
    EXPECT_FALSE(boyaci.testRenderHint(QPainter::Antialiasing));
    boyaci.end();
    // The base style is never deleted here, and its counter is read while the style built on it
    // still exists.
    return {resim, taban->cagri};
}

TEST_F(TemaTesti, IsaretKutusuVeSecimDugmesiCerceveleriSolukMetinRengiyle) {
    const QColor soluk("#566171");
    for (auto oge : {QStyle::PE_IndicatorCheckBox, QStyle::PE_IndicatorItemViewItemCheck}) {
        const Cizim c = ciz(oge, true);
        EXPECT_EQ(c.taban_cagrisi, 1);
        // A rectangle one pixel smaller than the option's: 0..13 on both axes.
        EXPECT_EQ(c.resim.pixelColor(0, 0), soluk);
        EXPECT_EQ(c.resim.pixelColor(13, 13), soluk);
        EXPECT_EQ(c.resim.pixelColor(0, 7), soluk);
        // Column 14 is the first one outside the option's rectangle, which covers 0 to 13.
        EXPECT_EQ(c.resim.pixelColor(14, 7).alpha(), 0);
        EXPECT_EQ(c.resim.pixelColor(7, 7).alpha(), 0) << "no fill";
    }

    // A disabled box keeps the muted colour but is drawn at alpha 110 of 255. The left edge is
    // sampled at mid-height, where the enabled outline was found opaque.
    const Cizim pasif = ciz(QStyle::PE_IndicatorCheckBox, false);
    const QColor yari = pasif.resim.pixelColor(0, 7);
    EXPECT_EQ(yari.alpha(), 110);
    // Stored premultiplied: a channel may come back one off.
    EXPECT_NEAR(yari.red(), soluk.red(), 1);
    EXPECT_NEAR(yari.green(), soluk.green(), 1);
    EXPECT_NEAR(yari.blue(), soluk.blue(), 1);

    // An antialiased ellipse: the corners stay empty, the left edge is drawn
    // with partly covered pixels.
    const Cizim yuvarlak = ciz(QStyle::PE_IndicatorRadioButton, true);
    EXPECT_EQ(yuvarlak.resim.pixelColor(0, 0).alpha(), 0);
    EXPECT_GT(yuvarlak.resim.pixelColor(0, 7).alpha(), 0);
    // One pixel that is neither empty nor opaque is enough to prove antialiasing; a plain line
    // would only give alpha 0 or 255.
    bool yari_saydam = false;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const int a = yuvarlak.resim.pixelColor(x, y).alpha();
            yari_saydam |= a > 0 && a < 255;
        }
    EXPECT_TRUE(yari_saydam);

    const Cizim dugme = ciz(QStyle::PE_PanelButtonCommand, true);
    EXPECT_EQ(dugme.taban_cagrisi, 1);
    // The base style draws nothing, so an image that is still blank means that no outline was
    // added to an ordinary button.
    EXPECT_EQ(dugme.resim, [] {
        QImage bos(16, 16, QImage::Format_ARGB32);
        bos.fill(Qt::transparent);
        return bos;
    }()) << "other primitives are the base style's alone";
}

TEST_F(TemaTesti, KoyuyaGecistenSonraCerceveYeniRenkle) {
    SemaIpuclari::ornek()->renk_semasi_ayarla(RenkSemasi::Dark);
    // The outline colour follows the scheme in force when it is drawn: the same point that gave
    // #566171 in light gives the dark look's muted text colour.
    EXPECT_EQ(ciz(QStyle::PE_IndicatorCheckBox, true).resim.pixelColor(0, 7), QColor("#9AA7B6"));
}

// The colour a region shows most: its background.
QColor en_cok_gorulen(const QImage& resim, const QRect& bolge) {
    QMap<QRgb, int> sayilar;
    // QRect's bottom and right are the last row and column inside it, hence the inclusive limits.
    for (int y = bolge.top(); y <= bolge.bottom(); ++y)
        for (int x = bolge.left(); x <= bolge.right(); ++x) ++sayilar[resim.pixel(x, y)];
    // Dereferencing a QMap iterator gives the value, so the largest count is sought; key() then
    // turns the result back into a colour.
    const auto en_cok = std::max_element(sayilar.cbegin(), sayilar.cend());
    return QColor(en_cok.key());
}

TEST_F(TemaTesti, PasifMenuGirdisiGolgesizDuzMetin) {
    // The style hint is what tells Qt to draw disabled text twice with an offset. The pixel check
    // below proves the effect, not just the answer.
    EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_EtchDisabledText), 0);
    for (RenkSemasi sema : GORUNUMLER) {
        SemaIpuclari::ornek()->renk_semasi_ayarla(sema);
        SCOPED_TRACE(sema == RenkSemasi::Dark ? "dark" : "light");
        QMenu menu;
        QAction* pasif = menu.addAction(QStringLiteral("Kaydet"));
        pasif->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
        pasif->setEnabled(false);
        // The menu is never opened, so it has to be given its natural size by hand before the
        // grab.
        menu.resize(menu.sizeHint());
        const QImage resim = menu.grab().toImage();
        const QRect satir = menu.actionGeometry(pasif);
        const QColor arka = en_cok_gorulen(resim, satir);
        const QColor metin(etkin_belirtecler().metin_soluk);
        // Flat text only blends the background with the text colour; a
        // shadow in another colour leaves that range.
        const double alt = std::min(goreli_parlaklik(arka), goreli_parlaklik(metin));
        const double ust = std::max(goreli_parlaklik(arka), goreli_parlaklik(metin));
        int disari = 0;
        for (int y = satir.top(); y <= satir.bottom(); ++y)
            for (int x = satir.left(); x <= satir.right(); ++x) {
                const double l = goreli_parlaklik(resim.pixelColor(x, y));
                // The margin of 0.01 on both sides absorbs the rounding of blended pixels. The
                // comparison adds 1 for a pixel outside the range and 0 otherwise.
                disari += l < alt - 0.01 || l > ust + 0.01;
            }
        EXPECT_EQ(disari, 0);
    }
}

TEST_F(TemaTesti, KaydirmaTutamagiOlugundanBelirginHerIkiGorunumde) {
    for (RenkSemasi sema : GORUNUMLER) {
        SemaIpuclari::ornek()->renk_semasi_ayarla(sema);
        SCOPED_TRACE(sema == RenkSemasi::Dark ? "dark" : "light");
        QScrollArea alan;
        auto* icerik = new QWidget;
        // 600 pixels of content in an area 300 high need a vertical bar whose handle takes roughly
        // half the groove, while 100 pixels of width in 200 need no horizontal one.
        icerik->setFixedSize(100, 600);
        alan.setWidget(icerik);
        alan.resize(200, 300);
        alan.show();
        QScrollBar* cubuk = alan.verticalScrollBar();
        ASSERT_TRUE(cubuk->isVisible());
        // The sample points below are right only at the top position; scrolled to the end, the
        // lower one would hit the handle.
        ASSERT_EQ(cubuk->value(), 0);
        // At the top the handle covers about the upper half of the groove.
        const auto tutamak_ve_oluk = [cubuk] {
            // Each call grabs the bar afresh, so the same lambda serves the enabled and the
            // disabled state. A quarter of the way down is inside the handle, four fifths down is
            // inside the free groove.
            const QImage resim = cubuk->grab().toImage();
            const int x = resim.width() / 2;
            return std::pair(resim.pixelColor(x, resim.height() / 4),
                             resim.pixelColor(x, resim.height() * 4 / 5));
        };
        const auto [tutamak, oluk] = tutamak_ve_oluk();
        const QColor zemin = alan.palette().color(QPalette::Base);
        EXPECT_GE(karsitlik(tutamak, oluk), 3.0)
            << tutamak.name().toStdString() << " on " << oluk.name().toStdString();
        // Contrast between the two is not enough: a dark groove with a pale handle would pass the
        // check above while the groove looked like the handle.
        EXPECT_GT(karsitlik(tutamak, zemin), karsitlik(oluk, zemin))
            << "the handle, not the groove, stands out from the background";
        if (sema == RenkSemasi::Light) {
            // Only light fixes the direction, with the handle darker than its groove.
            EXPECT_LT(goreli_parlaklik(tutamak), goreli_parlaklik(oluk));
        }

        // Disabled: fainter, still the part that stands out.
        alan.setEnabled(false);
        // zemin is still the colour taken while the area was enabled, so both states are measured
        // against the same background.
        const auto [pasif_tutamak, pasif_oluk] = tutamak_ve_oluk();
        EXPECT_LT(karsitlik(pasif_tutamak, pasif_oluk), karsitlik(tutamak, oluk));
        EXPECT_GT(karsitlik(pasif_tutamak, zemin), karsitlik(pasif_oluk, zemin));
    }
}

// The strongest contrast against `arka` along the pixels of `cizgi`.
double en_belirgin(const QImage& resim, const QLine& cizgi, const QColor& arka) {
    // 1.0 is the contrast of a colour with itself, the lowest there can be, so a line of pure
    // background returns 1.0.
    double en = 1.0;
    // The longer of the two extents gives the step count, so no pixel along a straight line is
    // skipped. From (8,20) to (10,20) it is 2, and the loop reads x = 8, 9 and 10.
    const int adim = std::max(std::abs(cizgi.dx()), std::abs(cizgi.dy()));
    for (int i = 0; i <= adim; ++i) {
        // A line of a single point has no steps; the empty offset avoids a division by zero and
        // that one pixel is still read.
        const QPoint p = cizgi.p1() + (adim ? (cizgi.p2() - cizgi.p1()) * i / adim : QPoint());
        en = std::max(en, karsitlik(resim.pixelColor(p), arka));
    }
    return en;
}

TEST_F(TemaTesti, AlanVeDugmeKenarlariPencereZemininden3e1Ayrilir) {
    // Factories and not finished widgets, because every look needs its own copy: the window that
    // takes a control in deletes it at the end of the round.
    const std::pair<const char*, std::function<QWidget*()>> denetimler[] = {
        {"line edit", [] { return new QLineEdit(QStringLiteral("35")); }},
        {"spin box", [] { return new QSpinBox; }},
        {"push button", [] { return new QPushButton(QStringLiteral("Add")); }},
        {"primary button", [] { return new BirincilDugme(QStringLiteral("Save")); }},
        {"combo box",
         [] {
             auto* k = new QComboBox;
             k->addItem(QStringLiteral("A4"));
             return k;
         }},
    };
    for (RenkSemasi sema : GORUNUMLER) {
        SemaIpuclari::ornek()->renk_semasi_ayarla(sema);
        for (const auto& [ad, yap] : denetimler) {
            SCOPED_TRACE(std::string(ad) + (sema == RenkSemasi::Dark ? ", dark" : ", light"));
            QWidget pencere;
            auto* duzen = new QHBoxLayout(&pencere);
            duzen->setContentsMargins(8, 8, 8, 8);
            QWidget* denetim = yap();
            duzen->addWidget(denetim);
            pencere.resize(pencere.sizeHint());
            pencere.show();
            const QImage resim = pencere.grab().toImage();
            const QRect yer = denetim->geometry();
            // Four pixels left of the control is inside the layout's margin of eight, so the
            // sample is bare window. The assertion after it stops the test if something else is
            // drawn there, as the contrast would then be measured against the wrong colour.
            const QColor zemin = resim.pixelColor(yer.left() - 4, yer.center().y());
            ASSERT_EQ(zemin, pencere.palette().color(QPalette::Window));
            // The left edge, a pixel or two in, at mid-height.
            const double kenar = en_belirgin(
                resim, QLine(yer.left(), yer.center().y(), yer.left() + 2, yer.center().y()),
                zemin);
            EXPECT_GE(kenar, 3.0);
        }
    }
}

// How far a menu's separator stands from the menu, in the look in force.
double menu_ayiricisi() {
    QMenu menu;
    menu.addAction(QStringLiteral("Open"));
    QAction* ayirici = menu.addSeparator();
    menu.addAction(QStringLiteral("Quit"));
    menu.resize(menu.sizeHint());
    const QImage resim = menu.grab().toImage();
    const QRect yer = menu.actionGeometry(ayirici);
    return en_belirgin(resim, QLine(yer.center().x(), yer.top(), yer.center().x(), yer.bottom()),
                       en_cok_gorulen(resim, yer));
}

TEST_F(TemaTesti, AyiricilarKoyudaEnAzAcikGorunumdekiKadarBelirgin) {
    // Menus and the drop-down list of a combo box draw their separators alike.
    const auto liste_ayiricisi = [] {
        QComboBox kutu;
        kutu.addItems({QStringLiteral("Passport"), QStringLiteral("General")});
        // Row 1 puts the separator between the two entries, and the same row is asked for below.
        kutu.insertSeparator(1);
        // The list's own painter, as the open list calls it for the row.
        QAbstractItemView* liste = kutu.view();
        const QModelIndex satir = kutu.model()->index(1, 0);
        QStyleOptionViewItem secenek;
        secenek.initFrom(liste);
        secenek.widget = liste;
        // The height of 1 is a placeholder: the delegate is asked for the row's real height with
        // this option and the rectangle is then set to it.
        secenek.rect = QRect(0, 0, 200, 1);
        secenek.rect.setHeight(liste->itemDelegate()->sizeHint(secenek, satir).height());
        QImage resim(secenek.rect.size(), QImage::Format_ARGB32);
        // The delegate is called outside the view, so the background the view would have painted
        // has to be there first.
        resim.fill(liste->palette().color(QPalette::Base));
        QPainter boyaci(&resim);
        liste->itemDelegate()->paint(&boyaci, secenek, satir);
        boyaci.end();
        const QRect yer = secenek.rect;
        return en_belirgin(resim,
                           QLine(yer.center().x(), yer.top(), yer.center().x(), yer.bottom()),
                           en_cok_gorulen(resim, yer));
    };
    // Both measuring functions build their widgets when called, so each call sees the scheme set
    // just before it.
    for (const auto& [ad, olc] :
         {std::pair<const char*, std::function<double()>>{"menu", menu_ayiricisi},
          {"template list", liste_ayiricisi}}) {
        SCOPED_TRACE(ad);
        // Light is measured first because its result is the limit for dark: a separator at 1.9:1
        // in light has to reach at least 1.9:1 in dark.
        SemaIpuclari::ornek()->renk_semasi_ayarla(RenkSemasi::Light);
        const double acik = olc();
        SemaIpuclari::ornek()->renk_semasi_ayarla(RenkSemasi::Dark);
        const double koyu = olc();
        // Fusion's own separator reaches about 1.8:1 in light.
        EXPECT_GE(acik, 1.75);
        EXPECT_GE(koyu, acik);
    }
}

TEST_F(TemaTesti, IlerlemeCubugununBoyuVeDolanKismiHerIkiGorunumdeSecilir) {
    for (RenkSemasi sema : GORUNUMLER) {
        SemaIpuclari::ornek()->renk_semasi_ayarla(sema);
        SCOPED_TRACE(sema == RenkSemasi::Dark ? "dark" : "light");
        QWidget pencere;
        auto* duzen = new QHBoxLayout(&pencere);
        duzen->setContentsMargins(8, 8, 8, 8);
        auto* cubuk = new QProgressBar;
        // The fixed minimum width keeps the sample points at one eighth and seven eighths well
        // away from the text in the middle.
        cubuk->setMinimumWidth(320);
        cubuk->setRange(0, 10);
        // 3 of 10 fills 30 percent of the bar: the sample at 12.5 percent falls in the filled
        // part, the one at 87.5 percent in the empty part.
        cubuk->setValue(3);
        duzen->addWidget(cubuk);
        pencere.resize(pencere.sizeHint());
        pencere.show();
        const QImage resim = pencere.grab().toImage();
        const QColor zemin = pencere.palette().color(QPalette::Window);
        const QRect yer = cubuk->geometry();
        // Every column shows where the bar runs, past the rounded corners,
        // by a top or bottom edge a pixel or two in.
        double en_zayif = 21.0;
        for (int x = yer.left() + 3; x <= yer.right() - 3; ++x)
            en_zayif = std::min(
                en_zayif,
                std::max(en_belirgin(resim, QLine(x, yer.top(), x, yer.top() + 2), zemin),
                         en_belirgin(resim, QLine(x, yer.bottom() - 2, x, yer.bottom()), zemin)));
        EXPECT_GE(en_zayif, 3.0);
        // The percentage sits in the middle; filled and empty part beside it.
        const int y = yer.center().y();
        const QColor dolu = resim.pixelColor(yer.left() + yer.width() / 8, y);
        const QColor bos = resim.pixelColor(yer.right() - yer.width() / 8, y);
        EXPECT_GE(karsitlik(dolu, bos), 3.0)
            << dolu.name().toStdString() << " beside " << bos.name().toStdString();
    }
}

TEST_F(TemaTesti, GrupKutusuCercevesiAyiricilarKadarBelirgin) {
    for (RenkSemasi sema : GORUNUMLER) {
        SemaIpuclari::ornek()->renk_semasi_ayarla(sema);
        SCOPED_TRACE(sema == RenkSemasi::Dark ? "dark" : "light");
        QWidget pencere;
        auto* duzen = new QHBoxLayout(&pencere);
        duzen->setContentsMargins(8, 8, 8, 8);
        auto* kutu = new QGroupBox(QStringLiteral("Paper"));
        auto* alan = new QLineEdit;
        (new QHBoxLayout(kutu))->addWidget(alan);
        duzen->addWidget(kutu);
        pencere.resize(pencere.sizeHint());
        pencere.show();
        const QImage resim = pencere.grab().toImage();
        const QColor zemin = pencere.palette().color(QPalette::Window);
        const QRect k = kutu->geometry();
        // The field's geometry is relative to the group box, its parent, while the image shows the
        // window, so the box's position is added.
        const QRect a = alan->geometry().translated(k.topLeft());
        // Each side, crossed between the box's edge and the field inside.
        const QLine kesitler[] = {
            {k.left(), a.center().y(), a.left() - 1, a.center().y()},
            {a.right() + 1, a.center().y(), k.right(), a.center().y()},
            {a.center().x(), k.top(), a.center().x(), a.top() - 1},
            {a.center().x(), a.bottom() + 1, a.center().x(), k.bottom()},
        };
        // Measured in the look set at the top of the loop, so the frame is compared with the
        // separator of the same scheme.
        const double ayirici = menu_ayiricisi();
        for (const QLine& kesit : kesitler)
            EXPECT_GE(en_belirgin(resim, kesit, zemin), ayirici)
                << kesit.x1() << "," << kesit.y1() << " to " << kesit.x2() << "," << kesit.y2();
    }
}

// Pixels of `yer` whose colour changes by 3:1 or more from `once` to `sonra`.
int belirgin_degisen(const QImage& once, const QImage& sonra, const QRect& yer) {
    int sayi = 0;
    for (int y = yer.top(); y <= yer.bottom(); ++y)
        for (int x = yer.left(); x <= yer.right(); ++x)
            sayi += karsitlik(once.pixelColor(x, y), sonra.pixelColor(x, y)) >= 3.0;
    return sayi;
}

TEST_F(TemaTesti, KlavyeOdagiDenetiminCevresinde3e1HalkaOlarakGorunur) {
    const std::pair<const char*, std::function<QWidget*()>> denetimler[] = {
        {"push button", [] { return new QPushButton(QStringLiteral("Add")); }},
        {"primary button", [] { return new BirincilDugme(QStringLiteral("Save")); }},
        {"combo box",
         [] {
             auto* k = new QComboBox;
             k->addItem(QStringLiteral("A4"));
             return k;
         }},
        {"spin box", [] { return new QSpinBox; }},
        {"line edit", [] { return new QLineEdit; }},
        {"check box",
         [] {
             auto* k = new QCheckBox(QStringLiteral("Keep the ratio"));
             // Checked, so the ring has to show beside a box that is already filled in.
             k->setChecked(true);
             return k;
         }},
        // The help's topic list: its selected row is in the accent fill too.
        {"list",
         [] {
             auto* l = new QListWidget;
             l->addItems({QStringLiteral("Getting started"), QStringLiteral("Print sheets")});
             l->setCurrentRow(0);
             return l;
         }},
        {"text pane", [] { return new QTextBrowser; }},
        {"read-only text box",
         [] {
             auto* k = new QPlainTextEdit(QStringLiteral("1. photo.jpg"));
             k->setReadOnly(true);
             return k;
         }},
    };
    for (RenkSemasi sema : GORUNUMLER) {
        SemaIpuclari::ornek()->renk_semasi_ayarla(sema);
        for (const auto& [ad, yap] : denetimler) {
            SCOPED_TRACE(std::string(ad) + (sema == RenkSemasi::Dark ? ", dark" : ", light"));
            QWidget pencere;
            auto* duzen = new QHBoxLayout(&pencere);
            duzen->setContentsMargins(8, 8, 8, 8);
            // This button holds the focus for the first image and is the place Tab starts from. It
            // loses its own ring in the second image, which does not count because only the
            // control's rectangle is compared.
            auto* onceki = new QPushButton(QStringLiteral("Before"));
            duzen->addWidget(onceki);
            QWidget* denetim = yap();
            duzen->addWidget(denetim);
            pencere.resize(pencere.sizeHint());
            pencere.show();
            QApplication::setActiveWindow(&pencere);
            // Focus is only shown in an active window. If activation fails, the test stops here
            // instead of reporting a missing ring.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&pencere));
            onceki->setFocus();
            const QImage once = pencere.grab().toImage();

            // A real Tab press moves the focus, so the control receives it with the keyboard as
            // the reason, which setFocus without arguments would not give.
            QTest::keyClick(onceki, Qt::Key_Tab);
            ASSERT_TRUE(denetim->hasFocus());
            // Tab selects a field's text; the selection is not the ring.
            for (auto* alan : denetim->findChildren<QLineEdit*>()) alan->deselect();
            if (auto* alan = qobject_cast<QLineEdit*>(denetim)) alan->deselect();
            const QImage sonra = pencere.grab().toImage();

            const QRect yer = denetim->geometry();
            // The outline measured as twice the width plus twice the height. For a control of 100
            // by 30 this is 260, while a closed ring one pixel wide has only 256 pixels, so the
            // ring has to be thicker than that.
            const int cevre = 2 * yer.width() + 2 * yer.height();
            const int degisen = belirgin_degisen(once, sonra, yer);
            EXPECT_GE(degisen, cevre);
        }
    }
}

// The focused current row of a list, as in the help's topic list, is marked
// by a line that stands 3:1 from the row, selected or not.
TEST_F(TemaTesti, OdakliSatirCizgisiSatirdan3e1Ayrilir) {
    for (RenkSemasi sema : GORUNUMLER) {
        SemaIpuclari::ornek()->renk_semasi_ayarla(sema);
        for (const bool secili : {true, false}) {
            SCOPED_TRACE(std::string(secili ? "selected" : "not selected") +
                         (sema == RenkSemasi::Dark ? ", dark" : ", light"));
            QWidget pencere;
            auto* duzen = new QHBoxLayout(&pencere);
            auto* liste = new QListWidget;
            liste->addItems({QStringLiteral("Getting started"), QStringLiteral("Print sheets"),
                             QStringLiteral("Privacy")});
            duzen->addWidget(liste);
            pencere.show();
            QApplication::setActiveWindow(&pencere);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&pencere));
            // The reason is given as Tab, so the list treats the focus as coming from the
            // keyboard.
            liste->setFocus(Qt::TabFocusReason);
            // Both commands make row 1 current. ClearAndSelect also selects it, while Clear leaves
            // nothing selected, so the line must show without the selection fill.
            liste->setCurrentRow(
                1, secili ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Clear);
            // visualItemRect answers in the viewport's coordinates, so the viewport is grabbed and
            // not the list, whose frame would shift the points.
            QWidget* ic = liste->viewport();
            const QImage resim = ic->grab().toImage();
            const QRect satir = liste->visualItemRect(liste->item(1));
            // The row's face, taken halfway between its top and its text.
            const QColor yuz = resim.pixelColor(satir.center().x(), satir.top() + 2);
            // Two sides are checked, the left within three columns and the top within two rows.
            // The upper cut ends at top + 1, just short of the row where the face colour was
            // sampled.
            EXPECT_GE(en_belirgin(resim,
                                  QLine(satir.left(), satir.center().y(), satir.left() + 2,
                                        satir.center().y()),
                                  yuz),
                      3.0);
            EXPECT_GE(en_belirgin(resim,
                                  QLine(satir.center().x(), satir.top(), satir.center().x(),
                                        satir.top() + 1),
                                  yuz),
                      3.0);
        }
    }
}

// The first and last column of a button's image that hold ink: a pixel 2:1
// or more from the face, in the rows clear of the outline's rounded corners.
std::pair<int, int> murekkep_sutunlari(const QImage& resim) {
    const QRect ic = resim.rect().adjusted(1, 3, -1, -3);
    // The face is taken from the image itself, so the function needs no knowledge of the scheme or
    // the button's colours.
    const QColor yuz = en_cok_gorulen(resim, ic);
    int sol = resim.width();
    int sag = -1;
    for (int y = ic.top(); y <= ic.bottom(); ++y)
        for (int x = ic.left(); x <= ic.right(); ++x)
            if (karsitlik(resim.pixelColor(x, y), yuz) >= 2.0) {
                sol = std::min(sol, x);
                sag = std::max(sag, x);
            }
    return {sol, sag};
}

// A button whose text fills it still keeps the band clear of its letters:
// at least BOSLUK_8 free columns between the band (the second and third
// column in from the edge) and the first and last inked column.
TEST_F(TemaTesti, OdakBandiUzunDugmeMetnineDegmez) {
    const char* const metinler[] = {"Açık fotoğrafı ekle", "Sepeti boşalt", "Günlük klasörünü aç",
                                    "Yalnızca uyarısız 12 fotoğrafı kaydet", "Add"};
    for (const char* metin : metinler) {
        SCOPED_TRACE(metin);
        QWidget pencere;
        auto* duzen = new QHBoxLayout(&pencere);
        auto* dugme = new QPushButton(QString::fromUtf8(metin));
        duzen->addWidget(dugme);
        // The stretch takes the width the window has to spare. Without it the button would grow,
        // and the gap would look large enough whatever the style reserves.
        duzen->addStretch();
        pencere.show();
        // At exactly its preferred width the text has no more room than the style asks for, which
        // is the tightest case.
        ASSERT_EQ(dugme->width(), dugme->sizeHint().width());
        const auto [sol, sag] = murekkep_sutunlari(dugme->grab().toImage());
        ASSERT_LE(sol, sag) << "no text found";
        constexpr int BANT_SONU = 3;  // the first column inside the band
        // The band's end is itself a free column: with the first ink in column 11, columns 3 to 10
        // are free and 11 - 3 gives 8.
        EXPECT_GE(sol - BANT_SONU, BOSLUK_8);
        // The same count mirrored. In a button 100 wide the last free column is 96; with the last
        // ink in column 88, columns 89 to 96 are free, again 8.
        EXPECT_GE(dugme->width() - 1 - BANT_SONU - sag, BOSLUK_8);
    }
}

// A window that a key or a shortcut opens shows its focus at once: the
// control that has it looks different from the same control without it, by
// 3:1 all round. A window that a click opens waits for the keyboard, as Qt
// has it.
TEST_F(TemaTesti, KlavyeyleAcilanPencereOdaginiHemenGosterir) {
    // The three ways to open the window: a key pressed on the focused button, a shortcut, and a
    // mouse click.
    enum class Yol { Tus, Kisayol, Tik };
    const std::pair<const char*, std::function<QDialog*(QWidget*)>> pencereler[] = {
        {"dialog",
         [](QWidget* ust) {
             auto* d = new QDialog(ust);
             auto* duzen = new QHBoxLayout(d);
             auto* ilk = new QPushButton(QStringLiteral("Language"));
             duzen->addWidget(ilk);
             duzen->addWidget(new QPushButton(QStringLiteral("Close")));
             // Set before the dialog is shown, so this button receives the focus when the window
             // becomes active, without a key being pressed inside it.
             ilk->setFocus();
             return d;
         }},
        {"message box",
         [](QWidget* ust) {
             auto* k = new QMessageBox(QMessageBox::Question, QStringLiteral("Vesikon"),
                                       QStringLiteral("Save anyway?"),
                                       QMessageBox::Save | QMessageBox::Cancel, ust);
             // The default button is the one expected to hold the focus when the box opens.
             k->setDefaultButton(QMessageBox::Cancel);
             return k;
         }},
    };
    for (RenkSemasi sema : GORUNUMLER) {
        SemaIpuclari::ornek()->renk_semasi_ayarla(sema);
        for (const auto& [ad, yap] : pencereler)
            for (const Yol yol : {Yol::Tus, Yol::Kisayol, Yol::Tik}) {
                const bool klavyeyle = yol != Yol::Tik;
                SCOPED_TRACE(std::string(ad) +
                             (yol == Yol::Tus       ? ", by key"
                              : yol == Yol::Kisayol ? ", by shortcut"
                                                    : ", by click") +
                             (sema == RenkSemasi::Dark ? ", dark" : ", light"));
                QWidget ana;
                auto* duzen = new QHBoxLayout(&ana);
                auto* ac = new QPushButton(QStringLiteral("Settings"));
                duzen->addWidget(ac);
                // Declared after the main window and so destroyed before it. The dialog is also a
                // child of that window, which would delete it a second time if it went first.
                std::unique_ptr<QDialog> acilan;
                // The factory is copied in under its own name because a structured binding cannot
                // be captured by reference in C++17; everything else is used by reference and
                // lives until the end of the round.
                const auto aci = [&, yap = yap] {
                    acilan.reset(yap(&ana));
                    acilan->show();
                };
                QObject::connect(ac, &QPushButton::clicked, aci);
                // As Ctrl+L opens the sheet window: the key itself reaches no
                // widget.
                auto* kisayol = new QShortcut(QKeySequence(QStringLiteral("Ctrl+L")), &ana);
                QObject::connect(kisayol, &QShortcut::activated, aci);
                ana.show();
                QApplication::setActiveWindow(&ana);
                ASSERT_TRUE(QTest::qWaitForWindowActive(&ana));
                // Focus is given for a neutral reason, so a ring seen later comes from the way the
                // window was opened and not from this call.
                ac->setFocus(Qt::OtherFocusReason);
                if (yol == Yol::Tus)
                    QTest::keyClick(ac, Qt::Key_Space);
                else if (yol == Yol::Kisayol)
                    QTest::keyClick(ac, Qt::Key_L, Qt::ControlModifier);
                else
                    QTest::mouseClick(ac, Qt::LeftButton);
                // The slot has run by now, since the simulated input is handled before the call
                // returns. An empty pointer means that the input did not reach the button or the
                // shortcut.
                ASSERT_TRUE(acilan);
                QApplication::setActiveWindow(acilan.get());
                ASSERT_TRUE(QTest::qWaitForWindowActive(acilan.get()));
                QWidget* odak = acilan->focusWidget();
                ASSERT_TRUE(odak);
                ASSERT_TRUE(odak->hasFocus());
                const QImage odakli = acilan->grab().toImage();
                // Here the focused image comes first and the plain one is made by taking the focus
                // away, because the dialog already has its focus when it appears.
                odak->clearFocus();
                const QImage odaksiz = acilan->grab().toImage();

                // The control may sit several levels deep, as a message box's buttons do, so its
                // corner is mapped to the window and not read from geometry().
                const QRect yer(odak->mapTo(acilan.get(), QPoint(0, 0)), odak->size());
                const int cevre = 2 * yer.width() + 2 * yer.height();
                const int degisen = belirgin_degisen(odaksiz, odakli, yer);
                // By keyboard the ring must cover at least the outline; by click not one pixel may
                // change by 3:1, though fainter changes are allowed.
                if (klavyeyle)
                    EXPECT_GE(degisen, cevre);
                else
                    EXPECT_EQ(degisen, 0);
            }
    }
}

}  // namespace
}  // namespace vesikon::orlavik_tema
