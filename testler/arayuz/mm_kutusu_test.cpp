// Every box for a length in millimetres reads a decimal point in every
// language, and the language's own decimal separator too; a text it cannot
// read as exactly one number is refused, never read as another number.
#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QLocale>
#include <QTest>
#include <QValidator>
#include <string>
#include <vector>

#include "arayuz/ozel_olcu_penceresi.h"
#include "arayuz/sayfa_penceresi.h"
#include "testler/arayuz/pencere_duzeni.h"

namespace vesikon {
namespace {

using MmKutusuTesti = test::PencereTesti;

struct Yazim {
    const char* dil;
    QString metin;
    QValidator::State durum;
    double deger = 0.0;  // for an accepted text
};

// Every millimetre box of the program: the custom size's four, the custom
// paper's two.
std::vector<QDoubleSpinBox*> kutular(OzelOlcuPenceresi& ozel, SayfaPenceresi& sayfa) {
    auto sonuc = ozel.findChildren<QDoubleSpinBox*>();
    sonuc += sayfa.findChildren<QDoubleSpinBox*>();
    return {sonuc.begin(), sonuc.end()};
}

TEST_F(MmKutusuTesti, NoktaVeDilinOndalikAyiraciOkunurKarisikMetinReddedilir) {
    using S = QValidator::State;
    const std::vector<Yazim> tablo{
        {"tr", "120.5", S::Acceptable, 120.5},
        {"tr", "120,5", S::Acceptable, 120.5},
        {"tr", "120", S::Acceptable, 120.0},
        {"tr", "120,", S::Acceptable, 120.0},
        {"tr", "1.000,5", S::Invalid},
        {"tr", "1,000.5", S::Invalid},
        {"tr", "120.5,5", S::Invalid},
        {"tr", "120,55", S::Invalid},
        {"tr", "12a", S::Invalid},
        {"tr", "", S::Intermediate},
        {"tr", ",", S::Intermediate},
        {"en", "120.5", S::Acceptable, 120.5},
        {"en", "120", S::Acceptable, 120.0},
        {"en", "120,5", S::Invalid},
        {"en", "1,000.5", S::Invalid},
        {"en", "1.000,5", S::Invalid},
        {"en", "120.55", S::Invalid},
        {"en", "", S::Intermediate},
    };
    for (const char* dil : {"tr", "en"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(dil)));
        OzelOlcuPenceresi ozel;
        Sepet sepet;
        SayfaPenceresi sayfa(sepet, 300);
        sayfa.kagit_sec("ozel");
        const auto hepsi = kutular(ozel, sayfa);
        ASSERT_EQ(hepsi.size(), 6u);
        for (QDoubleSpinBox* kutu : hepsi) {
            SCOPED_TRACE(std::string(dil) + ": " + kutu->accessibleName().toStdString());
            for (const Yazim& y : tablo) {
                if (std::string(y.dil) != dil) continue;
                SCOPED_TRACE("\"" + y.metin.toStdString() + "\"");
                QString metin = y.metin;
                int yer = static_cast<int>(metin.size());
                EXPECT_EQ(kutu->validate(metin, yer), y.durum);
                if (y.durum == S::Acceptable) {
                    EXPECT_EQ(metin, y.metin) << "an accepted text is taken as typed";
                    EXPECT_DOUBLE_EQ(kutu->valueFromText(y.metin), y.deger);
                }
            }
            kutu->setValue(120.5);
            EXPECT_EQ(kutu->text(), dil == std::string("tr") ? "120,5" : "120.5");
        }
    }
}

// A Turkish user's own roads: a point typed on the number pad, and the comma.
TEST_F(MmKutusuTesti, TurkceNoktaylaYazilanDegerAlinir) {
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    OzelOlcuPenceresi ozel;
    Sepet sepet;
    SayfaPenceresi sayfa(sepet, 300);
    sayfa.kagit_sec("ozel");
    struct Yol {
        QDoubleSpinBox* kutu;
        const char* yazilan;
        double deger;
        QString gosterilen;
    };
    const auto ilk = [](QWidget& p) { return p.findChildren<QDoubleSpinBox*>().front(); };
    for (const Yol& y :
         {Yol{ilk(ozel), "35.5", 35.5, "35,5"}, Yol{ilk(sayfa), "120.5", 120.5, "120,5"},
          Yol{ilk(sayfa), "120,5", 120.5, "120,5"}}) {
        SCOPED_TRACE(y.yazilan);
        y.kutu->selectAll();
        QTest::keyClicks(y.kutu, y.yazilan);
        EXPECT_DOUBLE_EQ(y.kutu->value(), y.deger);
        y.kutu->interpretText();
        y.kutu->setValue(y.kutu->value());
        EXPECT_EQ(y.kutu->text(), y.gosterilen);
    }
}

}  // namespace
}  // namespace vesikon
