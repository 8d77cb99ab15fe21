#include "arayuz/ozel_olcu_penceresi.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <optional>

#include "arayuz/orlavik_tema/bilesenler.h"
#include "testler/arayuz/pencere_duzeni.h"

namespace vesikon {
namespace {

// The dialog's inputs, found as a user of assistive technology finds them.
struct Alanlar {
    explicit Alanlar(OzelOlcuPenceresi& p) {
        ad = p.findChild<QLineEdit*>();
        for (auto* k : p.findChildren<QDoubleSpinBox*>()) {
            const QString a = k->accessibleName();
            (a == "Width (mm)"                  ? en
             : a == "Height (mm)"               ? boy
             : a == "Smallest head height (mm)" ? alt
                                                : ust) = k;
        }
        bas_var = p.findChild<QCheckBox*>();
        tanim = p.findChild<QComboBox*>();
        sorun = p.findChild<QLabel*>("sorun");
        kaydet = p.findChild<orlavik_tema::BirincilDugme*>();
    }
    QLineEdit* ad;
    QDoubleSpinBox *en = nullptr, *boy = nullptr, *alt = nullptr, *ust = nullptr;
    QCheckBox* bas_var;
    QComboBox* tanim;
    QLabel* sorun;
    orlavik_tema::BirincilDugme* kaydet;
};

using OzelOlcuTesti = test::PencereTesti;

TEST_F(OzelOlcuTesti, BaslangicDurumu) {
    OzelOlcuPenceresi p;
    Alanlar a(p);
    ASSERT_TRUE(a.ad && a.en && a.boy && a.alt && a.ust && a.bas_var && a.tanim && a.sorun &&
                a.kaydet);
    EXPECT_EQ(p.windowTitle(), "Add a custom size");
    EXPECT_EQ(a.ad->maxLength(), 40);
    EXPECT_EQ(a.ad->accessibleName(), "Name");
    EXPECT_EQ(a.tanim->accessibleName(), "Head height is measured");
    struct Kutu {
        QDoubleSpinBox* k;
        double deger, en_az;
    };
    for (const auto& k :
         {Kutu{a.en, 35, 10}, Kutu{a.boy, 45, 10}, Kutu{a.alt, 32, 1}, Kutu{a.ust, 36, 1}}) {
        SCOPED_TRACE(k.k->accessibleName().toStdString());
        EXPECT_EQ(k.k->value(), k.deger);
        EXPECT_EQ(k.k->minimum(), k.en_az);
        EXPECT_EQ(k.k->maximum(), 200.0);
        EXPECT_EQ(k.k->decimals(), 1);
        EXPECT_TRUE(k.k->suffix().isEmpty());
    }
    ASSERT_EQ(a.tanim->count(), 3);
    EXPECT_EQ(a.tanim->itemData(0), "tepe");
    EXPECT_EQ(a.tanim->itemData(1), "tepe_sac_haric");
    EXPECT_EQ(a.tanim->itemData(2), "sac_bitimi_cene");
    EXPECT_EQ(a.tanim->itemText(2), "From the chin to the hairline");
    EXPECT_EQ(a.tanim->currentIndex(), 0);
    EXPECT_FALSE(a.bas_var->isChecked());
    EXPECT_TRUE(a.sorun->text().isEmpty());
    EXPECT_TRUE(a.kaydet->isDefault());
    EXPECT_EQ(p.kayit(), (Json{{"ad", ""}, {"genislik_mm", 35.0}, {"yukseklik_mm", 45.0}}));

    for (const bool acik : {false, true, false}) {
        a.bas_var->setChecked(acik);
        EXPECT_EQ(a.alt->isEnabled(), acik);
        EXPECT_EQ(a.ust->isEnabled(), acik);
        EXPECT_EQ(a.tanim->isEnabled(), acik);
    }

    // The boxes stop at their limits; the name field at 40 characters.
    a.en->setValue(5);
    a.boy->setValue(250);
    a.alt->setValue(0.2);
    a.ust->setValue(36.04);
    EXPECT_EQ(a.en->value(), 10.0);
    EXPECT_EQ(a.boy->value(), 200.0);
    EXPECT_EQ(a.alt->value(), 1.0);
    EXPECT_EQ(a.ust->value(), 36.0);
    a.ad->setText(QString(41, u'ş'));
    EXPECT_EQ(a.ad->text(), QString(40, u'ş'));
}

TEST_F(OzelOlcuTesti, KaydetGecerliyseKabulEderDegilseSorunuYazar) {
    struct Bas {
        double alt, ust;
        int tanim;
    };
    struct Durum {
        const char* ad;
        double en, boy;
        std::optional<Bas> bas;
        const char* sorun;  // nullptr: accepted
    };
    const std::string kirk(40, 'a');
    const Durum durumlar[] = {
        {"", 35, 45, {}, "Enter a name (at most 40 characters)."},
        {"   ", 35, 45, {}, "Enter a name (at most 40 characters)."},
        {kirk.c_str(), 35, 45, {}, nullptr},
        {"Kulüp kartı", 35, 45, Bas{32, 36, 0}, nullptr},
        {"Kulüp kartı", 35, 45, Bas{36, 36, 0}, "The smallest head height must be below"},
        {"Kulüp kartı", 35, 45, Bas{32, 45, 0}, "The smallest head height must be below"},
        {"Kulüp kartı", 35, 45, Bas{40, 32, 1}, "The smallest head height must be below"},
        {"Küçük", 10, 10, {}, nullptr},
        {"Büyük", 200, 200, Bas{100, 150, 2}, nullptr},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(std::string(d.ad) + (d.bas ? " with head" : ""));
        OzelOlcuPenceresi p;
        Alanlar a(p);
        a.ad->setText(QString::fromUtf8(d.ad));
        a.en->setValue(d.en);
        a.boy->setValue(d.boy);
        if (d.bas) {
            a.bas_var->setChecked(true);
            a.alt->setValue(d.bas->alt);
            a.ust->setValue(d.bas->ust);
            a.tanim->setCurrentIndex(d.bas->tanim);
        }
        a.kaydet->click();
        if (d.sorun) {
            EXPECT_NE(p.result(), QDialog::Accepted);
            EXPECT_TRUE(a.sorun->text().startsWith(d.sorun)) << a.sorun->text().toStdString();
            EXPECT_EQ(a.ad->text(), QString::fromUtf8(d.ad)) << "the entry stays as typed";
            continue;
        }
        EXPECT_EQ(p.result(), QDialog::Accepted);
        EXPECT_TRUE(a.sorun->text().isEmpty());
        Json beklenen{{"ad", d.ad}, {"genislik_mm", d.en}, {"yukseklik_mm", d.boy}};
        if (d.bas) {
            const char* tanimlar[] = {"tepe", "tepe_sac_haric", "sac_bitimi_cene"};
            beklenen["bas_mm"] = {d.bas->alt, d.bas->ust};
            beklenen["bas_tanimi"] = tanimlar[d.bas->tanim];
        }
        EXPECT_EQ(p.kayit(), beklenen);
        EXPECT_EQ(p.kayit().dump(), beklenen.dump()) << "keys in their order";
    }
}

TEST_F(OzelOlcuTesti, BasAraligiKapatilincaSorunSonrakiKayitaKadarKalir) {
    OzelOlcuPenceresi p;
    Alanlar a(p);
    a.ad->setText("Üye kartı");
    a.bas_var->setChecked(true);
    a.alt->setValue(36);
    p.dene();
    const QString sorun = a.sorun->text();
    EXPECT_FALSE(sorun.isEmpty());
    a.bas_var->setChecked(false);
    a.ad->setText("Üye kartı 2");
    EXPECT_EQ(a.sorun->text(), sorun) << "editing does not clear the problem";
    EXPECT_FALSE(a.alt->isEnabled());
    EXPECT_EQ(a.alt->value(), 36.0) << "disabled fields keep their values";
    p.dene();
    EXPECT_EQ(p.result(), QDialog::Accepted);
    EXPECT_EQ(p.kayit(),
              (Json{{"ad", "Üye kartı 2"}, {"genislik_mm", 35.0}, {"yukseklik_mm", 45.0}}));
}

TEST_F(OzelOlcuTesti, SorunSayilariArayuzYereliyle) {
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    OzelOlcuPenceresi p;
    Alanlar a(p);
    p.dene();
    const QString kirk = QLocale().toString(40);
    EXPECT_NE(kirk, "40") << "a locale with digits of its own";
    EXPECT_EQ(a.sorun->text(), "Enter a name (at most " + kirk + " characters).");
}

TEST_F(OzelOlcuTesti, IptalReddeder) {
    OzelOlcuPenceresi p;
    test::dugmeye_bas(&p, "Cancel");
    EXPECT_EQ(p.result(), QDialog::Rejected);
}

}  // namespace
}  // namespace vesikon
