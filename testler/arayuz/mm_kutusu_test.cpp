// Every box for a length in millimetres reads a decimal point in every
// language, and the language's own decimal separator too; a text it cannot
// read as exactly one number is refused, never read as another number.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QColor>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <QValidator>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "arayuz/orlavik_tema/orlavik_tema.h"
#include "arayuz/ozel_olcu_penceresi.h"
#include "arayuz/sayfa_penceresi.h"
#include "kabuk/ceviri.h"
#include "testler/arayuz/pencere_duzeni.h"
#include "testler/arayuz/sepet_deneme.h"
#include "testler/ornekler.h"

namespace vesikon {
namespace {

using ceviri::D;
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
        {"tr", "1.000,5", S::Intermediate},
        {"tr", "1,000.5", S::Intermediate},
        {"tr", "120.5,5", S::Intermediate},
        {"tr", "120,55", S::Intermediate},
        {"tr", "12a", S::Intermediate},
        {"tr", "", S::Intermediate},
        {"tr", ",", S::Intermediate},
        {"en", "120.5", S::Acceptable, 120.5},
        {"en", "120", S::Acceptable, 120.0},
        {"en", "120,5", S::Intermediate},
        {"en", "1,000.5", S::Intermediate},
        {"en", "1.000,5", S::Intermediate},
        {"en", "120.55", S::Intermediate},
        {"en", "", S::Intermediate},
        // Decimal digits of any script are digits (Arabic-Indic, full
        // width); a superscript or circled figure writes no digit.
        {"tr", "\u0661\u0662\u0660", S::Acceptable, 120.0},
        {"en", "\uff11\uff12\uff10", S::Acceptable, 120.0},
        {"tr", "1\u00b20", S::Intermediate},
        {"en", "\u2460\u2461\u24ea", S::Intermediate},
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

enum class Onay { enter, tab };

// Each of the six boxes as a user reaches it: the window it stands in, made
// ready to take a value of the box's range, and what that window does with
// the confirmed text.
struct Kutu {
    const char* ad;  // the key of its accessible name
    enum { boyut, bas, kagit } tur;
    const char* anahtar;  // the dialog record's key
    int sira = 0;         // within "bas_mm"
};

const Kutu KUTULAR[] = {
    {"ozel.en", Kutu::boyut, "genislik_mm"},  {"ozel.boy", Kutu::boyut, "yukseklik_mm"},
    {"ozel.alt", Kutu::bas, "bas_mm", 0},     {"ozel.ust", Kutu::bas, "bas_mm", 1},
    {"sayfa.kagit.en", Kutu::kagit, nullptr}, {"sayfa.kagit.boy", Kutu::kagit, nullptr},
};

QDoubleSpinBox* bul(QWidget& pencere, const QString& ad) {
    for (auto* k : pencere.findChildren<QDoubleSpinBox*>())
        if (k->accessibleName() == ad) return k;
    return nullptr;
}

bool reddedildi(const QDoubleSpinBox* kutu) { return kutu->property("reddedildi").toBool(); }

// Types `metin` over what the box shows, keystroke by keystroke, then
// confirms it.
void yaz(QWidget& pencere, QDoubleSpinBox* kutu, const char* metin, Onay onay) {
    test::kutuya_yaz(pencere, kutu, QString::fromUtf8(metin),
                     onay == Onay::enter ? Qt::Key_Return : Qt::Key_Tab);
}

// What is typed is what is used, or the box keeps it as typed, marked, and
// the window says what is wrong in the language the program runs in: no
// keystroke is dropped and no other number is put in its place. In the
// custom size dialog Enter reaches the save button, which is pressed after
// Tab; the sheet window uses its paper at once.
TEST_F(MmKutusuTesti, OnaylananMetinKullanilirYaDaSorunuSoylenir) {
    ORNEKLER_GEREKIR();
    struct Satir {
        const char* dil;
        const char* metin;
        // Per box kind, the value used, or the line of its refusal; "%1"
        // stands for the box's name.
        std::variant<double, const char*> boyut, bas, kagit;
    };
    const char* TR_BOYUT = "Genişlik ve yükseklik 10 ile 200 mm arasında olmalı.";
    const char* TR_BAS = "Baş yükseklikleri 0,1 ile 200 mm arasında olmalı.";
    const char* TR_KAGIT = "Genişlik ve yükseklik 50 ile 500 mm arasında olmalı.";
    const char* EN_BOYUT = "Width and height must be between 10 and 200 mm.";
    const char* EN_BAS = "Head heights must be between 0.1 and 200 mm.";
    const char* EN_KAGIT = "Width and height must be between 50 and 500 mm.";
    const Satir tablo[] = {
        {"tr", "5", TR_BOYUT, 5.0, TR_KAGIT},
        {"tr", "999", TR_BOYUT, TR_BAS, TR_KAGIT},
        {"tr", "600", TR_BOYUT, TR_BAS, TR_KAGIT},
        {"tr", "1,000.5",
         "%1: “1,000.5” Türkçe yazılışta bir sayı değil; 35,5 gibi, en çok bir ondalıkla yazın.",
         "%1: “1,000.5” Türkçe yazılışta bir sayı değil; 35,5 gibi, en çok bir ondalıkla yazın.",
         TR_KAGIT},
        {"tr", "35,5", 35.5, 35.5, TR_KAGIT},
        {"tr", "120.5", 120.5, 120.5, 120.5},
        {"en", "5", EN_BOYUT, 5.0, EN_KAGIT},
        {"en", "999", EN_BOYUT, EN_BAS, EN_KAGIT},
        {"en", "600", EN_BOYUT, EN_BAS, EN_KAGIT},
        {"en", "1,000.5", EN_BOYUT, EN_BAS, EN_KAGIT},
        {"en", "35,5",
         "%1: “35,5” is not a number as English writes it; write it like 35.5, with at most one "
         "decimal.",
         "%1: “35,5” is not a number as English writes it; write it like 35.5, with at most one "
         "decimal.",
         EN_KAGIT},
        {"en", "120.5", 120.5, 120.5, 120.5},
    };

    for (const Satir& s : tablo) {
        deneme::dil_kur(s.dil);
        for (const Kutu& k : KUTULAR) {
            for (const Onay onay : {Onay::enter, Onay::tab}) {
                SCOPED_TRACE(std::string(s.dil) + " \"" + s.metin + "\" in " + k.ad +
                             (onay == Onay::enter ? ", Enter" : ", Tab"));
                const auto& beklenen = k.tur == Kutu::boyut ? s.boyut
                                       : k.tur == Kutu::bas ? s.bas
                                                            : s.kagit;
                const double* deger = std::get_if<double>(&beklenen);
                if (k.tur == Kutu::kagit) {
                    // Typed over an empty tray, which the window need not draw
                    // at each keystroke; the entry comes before the paper is read.
                    Sepet sepet;
                    SayfaPenceresi p(sepet, 300);
                    p.kagit_sec("ozel");
                    QDoubleSpinBox* kutu = bul(p, D(k.ad));
                    ASSERT_TRUE(kutu);
                    yaz(p, kutu, s.metin, onay);
                    sepet.push_back(deneme::sepet_ogesi());
                    auto* durum = p.findChild<QLabel*>("durum");
                    if (deger) {
                        const Kagit kagit = p.kagit();
                        EXPECT_DOUBLE_EQ(std::string(k.ad) == "sayfa.kagit.en" ? kagit.genislik_mm
                                                                               : kagit.yukseklik_mm,
                                         *deger);
                        EXPECT_FALSE(reddedildi(kutu));
                        EXPECT_TRUE(p.yerlesim());
                    } else {
                        EXPECT_EQ(kutu->text().toStdString(), s.metin) << "the text stays as typed";
                        EXPECT_TRUE(reddedildi(kutu));
                        EXPECT_EQ(durum->text().toStdString(), std::get<const char*>(beklenen));
                        EXPECT_FALSE(p.yerlesim()) << "a refused side is not used";
                        EXPECT_FALSE(p.sayfa_goruntusu(300));
                    }
                    continue;
                }
                OzelOlcuPenceresi p;
                p.findChild<QLineEdit*>()->setText("Test");
                if (k.tur == Kutu::bas) {
                    // Room for any head bound of the box's range.
                    p.findChild<QCheckBox*>()->setChecked(true);
                    bul(p, D("ozel.boy"))->setValue(200.0);
                    bul(p, D("ozel.alt"))->setValue(1.0);
                    bul(p, D("ozel.ust"))->setValue(199.0);
                }
                QDoubleSpinBox* kutu = bul(p, D(k.ad));
                ASSERT_TRUE(kutu);
                yaz(p, kutu, s.metin, onay);
                if (onay == Onay::tab && p.isVisible())
                    p.findChild<orlavik_tema::BirincilDugme*>()->click();
                if (deger) {
                    EXPECT_EQ(p.result(), QDialog::Accepted);
                    const Json kayit = p.kayit();
                    const Json& kaydedilen =
                        k.tur == Kutu::boyut ? kayit.at(k.anahtar) : kayit.at(k.anahtar).at(k.sira);
                    EXPECT_DOUBLE_EQ(kaydedilen.get<double>(), *deger);
                } else {
                    EXPECT_TRUE(p.isVisible()) << "the dialog stays open";
                    EXPECT_NE(p.result(), QDialog::Accepted);
                    EXPECT_EQ(kutu->text().toStdString(), s.metin) << "the text stays as typed";
                    EXPECT_TRUE(reddedildi(kutu));
                    EXPECT_EQ(p.findChild<QLabel*>("sorun")->text(),
                              QString::fromUtf8(std::get<const char*>(beklenen)).arg(D(k.ad)));
                }
            }
        }
    }
}

// The refused mark stands 3:1 from the field in both looks and follows a
// change of look; on the focused box the focus band stays in view inside it.
// Once the text is one the box takes, the mark goes.
TEST_F(MmKutusuTesti, RetIsaretiIkiGorunumdeBelli) {
    using namespace orlavik_tema;
    OzelOlcuPenceresi p;
    QDoubleSpinBox* kutu = bul(p, "Width (mm)");
    ASSERT_TRUE(kutu);
    yaz(p, kutu, "5", Onay::enter);
    ASSERT_TRUE(reddedildi(kutu));
    ASSERT_TRUE(kutu->hasFocus());
    const auto renk = [](QLatin1StringView belirtec) { return QColor(QString(belirtec)); };
    for (const RenkSemasi sema : {RenkSemasi::Light, RenkSemasi::Dark}) {
        SemaIpuclari::ornek()->renk_semasi_ayarla(sema);
        // The new palette reaches the widgets by posted events.
        QCoreApplication::processEvents();
        SCOPED_TRACE(sema == RenkSemasi::Dark ? "dark" : "light");
        const Belirtecler& b = etkin_belirtecler();
        const QColor isaret = renk(b.olumsuz);
        EXPECT_GE(orlavik_tema::test::karsitlik(isaret, kutu->palette().color(QPalette::Base)),
                  3.0);
        EXPECT_EQ(kutu->palette().color(QPalette::Text), isaret) << "the text itself";

        kutu->setFocus();
        QImage resim = kutu->grab().toImage();
        const int y = resim.height() / 2;
        EXPECT_EQ(resim.pixelColor(0, y), isaret);
        EXPECT_EQ(resim.pixelColor(1, y), renk(b.vurgu_dolgu)) << "the focus band";

        p.findChild<QLineEdit*>()->setFocus();
        ASSERT_FALSE(kutu->hasFocus());
        resim = kutu->grab().toImage();
        for (int x = 0; x < 3; ++x) EXPECT_EQ(resim.pixelColor(x, y), isaret) << x;
    }
    kutu->setFocus();
    kutu->selectAll();
    QTest::keyClicks(kutu, "50");
    EXPECT_FALSE(reddedildi(kutu));
    EXPECT_EQ(kutu->palette().color(QPalette::Text), QColor(QString(etkin_belirtecler().metin)));
}

// A text no further typing can mend is marked at the keystroke; a number
// below the range may still grow and is marked only when confirmed. A step
// from a number out of the range lands on the nearest bound, not back on the
// value the box had; from a text that is no number, on that value.
TEST_F(MmKutusuTesti, OnarilamayanMetinHemenIsaretlenirAdimSinira) {
    struct Yol {
        const char* metin;
        bool hemen;    // marked before it is confirmed
        int adim;      // then one step up (1) or down (-1)
        double sonra;  // the value after the step
    };
    QLocale::setDefault(QLocale(QLocale::English));
    for (const Yol& y :
         {Yol{"999", true, -1, 200.0}, Yol{"35,5", true, 1, 35.0}, Yol{"5", false, 1, 10.0}}) {
        SCOPED_TRACE(y.metin);
        OzelOlcuPenceresi p;
        QDoubleSpinBox* kutu = bul(p, "Width (mm)");
        ASSERT_NO_FATAL_FAILURE(test::kutuya_yaz(p, kutu, y.metin, std::nullopt));
        EXPECT_EQ(kutu->text().toStdString(), y.metin);
        EXPECT_EQ(reddedildi(kutu), y.hemen);
        QTest::keyClick(kutu, y.adim > 0 ? Qt::Key_Up : Qt::Key_Down);
        EXPECT_DOUBLE_EQ(kutu->value(), y.sonra);
        EXPECT_FALSE(reddedildi(kutu));
    }
}

// Another paper puts its own size into the boxes: a side refused before no
// longer holds the sheet back, there or back on the custom paper, where a
// number typed anew is again marked only when confirmed.
TEST_F(MmKutusuTesti, BaskaKagitRetIsaretiniKaldirir) {
    ORNEKLER_GEREKIR();
    Sepet sepet{deneme::sepet_ogesi()};
    SayfaPenceresi p(sepet, 300);
    p.kagit_sec("ozel");
    QDoubleSpinBox* boy = bul(p, "Height (mm)");
    yaz(p, boy, "600", Onay::tab);
    ASSERT_TRUE(reddedildi(boy));
    ASSERT_FALSE(p.yerlesim());
    for (const char* kod : {"a4", "ozel"}) {
        SCOPED_TRACE(kod);
        p.kagit_sec(kod);
        EXPECT_FALSE(reddedildi(boy));
        EXPECT_TRUE(p.yerlesim());
        EXPECT_TRUE(p.findChild<QLabel*>("durum")->text().startsWith("Copies on the sheet"));
    }
    // Nothing of the old refusal is left to mark a number on its way.
    boy->setFocus();
    boy->selectAll();
    QTest::keyClicks(boy, "7");
    EXPECT_FALSE(reddedildi(boy));
}

// A side refused on the custom paper puts no number of its own in force: the
// paper in use, the copies' bounds of rows built meanwhile and the size kept
// for coming back to the custom paper hold the side last confirmed, never
// one a part of the refused text gave on the way ("60" on the way to "600").
TEST_F(MmKutusuTesti, ReddedilenKenarYerineOnaylananKalir) {
    struct Satir {
        const char* dil;
        const char* kutu;        // the side's name
        const char* onceki;      // a number confirmed first, if any
        const char* metin;       // then typed, and refused
        double kalan;            // the side in force
        const char* gosterilen;  // back on the custom paper
    };
    const Satir tablo[] = {
        {"tr", "sayfa.kagit.boy", nullptr, "600", 148.0, "148,0"},
        {"en", "sayfa.kagit.boy", nullptr, "600", 148.0, "148.0"},
        {"tr", "sayfa.kagit.en", "150", "1200", 150.0, "150,0"},
        {"en", "sayfa.kagit.en", "80", "75.55", 80.0, "80.0"},
        {"tr", "sayfa.kagit.boy", "300", "5", 300.0, "300,0"},
    };
    for (const Satir& s : tablo) {
        SCOPED_TRACE(std::string(s.dil) + " " + s.kutu + " \"" + s.metin + "\"");
        deneme::dil_kur(s.dil);
        Sepet sepet{deneme::duz_oge(35, 45, "A")};
        SayfaPenceresi p(sepet, 300);
        p.kagit_sec("ozel");
        QDoubleSpinBox* kutu = bul(p, D(s.kutu));
        ASSERT_TRUE(kutu);
        Kagit beklenen{100.0, 148.0};
        (kutu == bul(p, D("sayfa.kagit.en")) ? beklenen.genislik_mm : beklenen.yukseklik_mm) =
            s.kalan;
        if (s.onceki) {
            yaz(p, kutu, s.onceki, Onay::tab);
            ASSERT_FALSE(reddedildi(kutu));
        }
        yaz(p, kutu, s.metin, Onay::tab);
        ASSERT_TRUE(reddedildi(kutu));
        EXPECT_EQ(kutu->text().toStdString(), s.metin);
        EXPECT_DOUBLE_EQ(kutu->value(), s.kalan);
        EXPECT_EQ(p.kagit(), beklenen);
        p.adet_ata(0, 1000);
        EXPECT_EQ(sepet[0]->adet, adet_siniri(*sepet[0], beklenen));

        p.kagit_sec("letter");
        p.kagit_sec("ozel");
        EXPECT_EQ(kutu->text().toStdString(), s.gosterilen);
        EXPECT_FALSE(reddedildi(kutu));
        EXPECT_EQ(p.kagit(), beklenen);
        EXPECT_TRUE(p.yerlesim());
    }
}

}  // namespace
}  // namespace vesikon
