/*
 * Checks the theme's widgets by their exact style sheets, layouts and fonts, first in the light
 * look and then across a change of scheme. The scheme is set on one shared object, and live
 * widgets must carry their new sheets as soon as that call returns, since no events are processed
 * in between. Sheets are compared as whole strings, so even a changed space fails.
 */
#include "arayuz/orlavik_tema/bilesenler.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QVBoxLayout>

#include "tema_duzeni.h"

namespace vesikon::orlavik_tema {
namespace {

using test::TemaTesti;

const QString ACIK_KART =
    "QFrame#OrlavikKart { background-color: #F5F7FA; border: 1px solid #E2E7EE; "
    "border-radius: 8px; }";
const QString KOYU_KART =
    "QFrame#OrlavikKart { background-color: #121923; border: 1px solid #253041; "
    "border-radius: 8px; }";
// The disabled rule replaces only the three colours; border width, radius, padding and weight
// carry over from the first rule.
const QString ACIK_DUGME =
    "QPushButton#OrlavikBirincilDugme { color: #FFFFFF; background-color: #2B62D9; "
    "border: 1px solid #2B62D9; border-radius: 4px; padding: 4px 12px; font-weight: 600; }"
    "QPushButton#OrlavikBirincilDugme:disabled { color: #566171; background-color: #F5F7FA; "
    "border-color: #E2E7EE; }";
const QString KOYU_DUGME =
    "QPushButton#OrlavikBirincilDugme { color: #0B1017; background-color: #8AB4FF; "
    "border: 1px solid #8AB4FF; border-radius: 4px; padding: 4px 12px; font-weight: 600; }"
    "QPushButton#OrlavikBirincilDugme:disabled { color: #9AA7B6; background-color: #121923; "
    "border-color: #253041; }";

TEST_F(TemaTesti, KartBasliksizVeBaslikli) {
    // A null and an empty string differ in Qt, yet both must give a card with no title.
    for (const QString& baslik : {QString(), QString("")}) {
        Kart kart(baslik);
        EXPECT_EQ(kart.objectName(), "OrlavikKart");
        EXPECT_EQ(kart.styleSheet(), ACIK_KART);
        EXPECT_EQ(kart.baslik_etiketi(), nullptr);
        // A title set later on such a card creates no label, and the layout stays empty.
        kart.baslik_ayarla("Yeni");
        EXPECT_EQ(kart.baslik_etiketi(), nullptr);
        EXPECT_EQ(kart.duzen()->count(), 0);
        EXPECT_EQ(kart.duzen()->contentsMargins(), QMargins(16, 16, 16, 16));
        EXPECT_EQ(kart.duzen()->spacing(), 8);
    }

    Kart kart("Ozet");
    ASSERT_NE(kart.baslik_etiketi(), nullptr);
    // The title holds index 0, so content added afterwards stands below it.
    EXPECT_EQ(kart.duzen()->itemAt(0)->widget(), kart.baslik_etiketi());
    EXPECT_EQ(kart.baslik_etiketi()->font().pointSize(), 11);
    EXPECT_TRUE(kart.baslik_etiketi()->font().bold());
    kart.baslik_ayarla("Toplam");
    EXPECT_EQ(kart.baslik_etiketi()->text(), "Toplam");
}

TEST_F(TemaTesti, KarttakiEtiketUygulamaGorunumundeKalir) {
    // A QLabel is a QFrame too: only the card's own name may take the border.
    Kart kart;
    auto* etiket = new QLabel("metin");
    kart.duzen()->addWidget(etiket);
    kart.show();
    // Polishing applies the style sheet to the label; measured earlier, it could pass only because
    // no rule had reached it yet.
    etiket->ensurePolished();
    EXPECT_EQ(etiket->contentsRect(), etiket->rect());
    // Shows that the border does take space on the card, so the label's equality above means
    // something.
    EXPECT_NE(kart.contentsRect(), kart.rect());
}

// The box wears the card's name and sheet but has no title label: its layout starts with the
// value, and the caption follows.
TEST_F(TemaTesti, IstatistikKutusu) {
    IstatistikKutusu kutu("Fotograf");
    EXPECT_EQ(kutu.objectName(), "OrlavikKart");
    EXPECT_EQ(kutu.styleSheet(), ACIK_KART);
    EXPECT_EQ(kutu.baslik_etiketi(), nullptr);
    EXPECT_EQ(kutu.deger()->text(), "--");
    EXPECT_EQ(kutu.deger()->font().pointSize(), 14);
    EXPECT_EQ(kutu.deger()->font().weight(), QFont::Bold);
    EXPECT_EQ(kutu.aciklama()->text(), "Fotograf");
    EXPECT_EQ(kutu.aciklama()->styleSheet(), "color: #566171;");
    EXPECT_EQ(kutu.duzen()->spacing(), 4);
    EXPECT_EQ(kutu.duzen()->contentsMargins(), QMargins(16, 16, 16, 16));
    EXPECT_EQ(kutu.duzen()->itemAt(0)->widget(), kutu.deger());
    EXPECT_EQ(kutu.duzen()->itemAt(1)->widget(), kutu.aciklama());

    kutu.ayarla("12", "on iki fotograf");
    EXPECT_EQ(kutu.deger()->text(), "12");
    EXPECT_EQ(kutu.toolTip(), "on iki fotograf");
    EXPECT_TRUE(kutu.deger()->toolTip().isEmpty()) << "the tooltip is the whole box's";
    // Leaving out the second argument clears the tooltip, so the text for 12 doesn't linger over
    // 13.
    kutu.ayarla("13");
    EXPECT_TRUE(kutu.toolTip().isEmpty());
    kutu.aciklama_ayarla("Hazir");
    EXPECT_EQ(kutu.aciklama()->text(), "Hazir");
}

TEST_F(TemaTesti, BirincilDugmeSayfasi) {
    BirincilDugme dugme("Kaydet");
    EXPECT_EQ(dugme.objectName(), "OrlavikBirincilDugme");
    EXPECT_EQ(dugme.text(), "Kaydet");
    EXPECT_EQ(dugme.styleSheet(), ACIK_DUGME);
    EXPECT_FALSE(dugme.isDefault());
}

TEST_F(TemaTesti, KoyuyaGecisteCanliBilesenlerYenidenBoyanir) {
    Kart kart("Baslik");
    IstatistikKutusu kutu("Aciklama");
    BirincilDugme dugme("Kaydet");
    dugme.setEnabled(false);
    // The fixed size places the pixel read below: x = 4 is inside the 1px border and left of the
    // text, which the 12px padding holds back, and y = 16 is half the height of 32.
    dugme.resize(120, 32);

    SemaIpuclari::ornek()->renk_semasi_ayarla(RenkSemasi::Dark);
    EXPECT_EQ(kart.styleSheet(), KOYU_KART);
    EXPECT_EQ(kutu.styleSheet(), KOYU_KART);
    EXPECT_EQ(kutu.aciklama()->styleSheet(), "color: #9AA7B6;");
    EXPECT_EQ(dugme.styleSheet(), KOYU_DUGME);
    // The disabled button shows the dark disabled fill.
    EXPECT_EQ(dugme.grab().toImage().pixelColor(4, 16), QColor("#121923"));

    BirincilDugme yeni;
    EXPECT_EQ(yeni.styleSheet(), KOYU_DUGME) << "a widget made later starts dark";

    // Unknown must lead back to the light sheets, not keep the dark ones set before.
    SemaIpuclari::ornek()->renk_semasi_ayarla(RenkSemasi::Unknown);
    EXPECT_EQ(dugme.styleSheet(), ACIK_DUGME);
    EXPECT_EQ(kutu.aciklama()->styleSheet(), "color: #566171;");
}

TEST_F(TemaTesti, YaziYardimcilariKaynagaDokunmaz) {
    QLabel kaynak;
    QFont ozgun = kaynak.font();
    ozgun.setPointSize(9);
    ozgun.setBold(true);
    kaynak.setFont(ozgun);

    // The body size is an empty optional, so the widget's own 9 points stay, while false turns its
    // bold off.
    const QFont govde = _yazi(&kaynak, PUNTO_GOVDE, false);
    EXPECT_EQ(govde.pointSize(), 9);
    EXPECT_EQ(govde.weight(), QFont::Normal);

    // Here the size is given, so 14 replaces the widget's 9.
    const QFont baslik = baslik_yazisi(&kaynak);
    EXPECT_EQ(baslik.pointSize(), 14);
    EXPECT_EQ(baslik.weight(), QFont::Bold) << "Bold (700), not DemiBold";
    const QFont alt = alt_baslik_yazisi(&kaynak);
    EXPECT_EQ(alt.pointSize(), 11);
    EXPECT_EQ(alt.weight(), QFont::Bold);

    // The helpers hand back changed copies; the label itself must still have 9 points and bold.
    EXPECT_EQ(kaynak.font(), ozgun);
}

}  // namespace
}  // namespace vesikon::orlavik_tema
