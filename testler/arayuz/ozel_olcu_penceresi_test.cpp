/*
 * Drives the dialog for a custom photo size through its widgets and checks either the record it
 * hands over or the line that tells the problem. Alanlar collects the inputs of an open dialog;
 * the tests fill them by value or by keystroke, trigger a save, then look at result, kayit and the
 * problem label. A save that passes accepts the dialog and fills the record; one that fails leaves
 * it open with an empty record. The language and the default locale are global state and have to
 * be set before the dialog is built, since the labels, the number format and the lookup by name
 * depend on them.
 */
#include "arayuz/ozel_olcu_penceresi.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <QValidator>
#include <array>
#include <optional>
#include <string>
#include <utility>

#include "arayuz/orlavik_tema/bilesenler.h"
#include "kabuk/ceviri.h"
#include "testler/arayuz/oturum_deneme.h"
#include "testler/arayuz/pencere_duzeni.h"

namespace vesikon {
namespace {

// The dialog's inputs, found as a user of assistive technology finds them.
struct Alanlar {
    // Build this after the dialog and in the same language, because the boxes are told apart by
    // their translated names. The pointers belong to the dialog's widgets and are valid only while
    // it lives.
    explicit Alanlar(OzelOlcuPenceresi& p) {
        // A spin box carries a QLineEdit of its own. findChild prefers the match closest to the
        // dialog, so the name field must not sit deeper than those inner editors.
        ad = p.findChild<QLineEdit*>();
        // A box whose name matches none of the first three lands in ust. If a name is wrong, its
        // own pointer therefore stays null, which the first test asserts against.
        for (auto* k : p.findChildren<QDoubleSpinBox*>()) {
            const QString a = k->accessibleName();
            (a == ceviri::D("ozel.en")    ? en
             : a == ceviri::D("ozel.boy") ? boy
             : a == ceviri::D("ozel.alt") ? alt
                                          : ust) = k;
        }
        bas_var = p.findChild<QCheckBox*>();
        tanim = p.findChild<QComboBox*>();
        // Looked up by object name, since the type alone would not tell it from the dialog's other
        // labels.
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

// The literal texts here are the English ones, so this test relies on English being the language
// in force.
TEST_F(OzelOlcuTesti, BaslangicDurumu) {
    OzelOlcuPenceresi p;
    Alanlar a(p);
    // Must be fatal: the checks below dereference all of these pointers.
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
    // The starting values form a valid entry, a 35 x 45 photo with a head of 32 to 36. The tests
    // below count on them for boxes they leave alone.
    for (const auto& k :
         {Kutu{a.en, 35, 10}, Kutu{a.boy, 45, 10}, Kutu{a.alt, 32, 0.1}, Kutu{a.ust, 36, 0.1}}) {
        SCOPED_TRACE(k.k->accessibleName().toStdString());
        EXPECT_EQ(k.k->value(), k.deger);
        EXPECT_EQ(k.k->minimum(), k.en_az);
        EXPECT_EQ(k.k->maximum(), 200.0);
        EXPECT_EQ(k.k->decimals(), 1);
        EXPECT_TRUE(k.k->suffix().isEmpty());
    }
    ASSERT_EQ(a.tanim->count(), 3);
    // The item data are the codes written to the record; the item texts are translated and serve
    // only for display.
    EXPECT_EQ(a.tanim->itemData(0), "tepe");
    EXPECT_EQ(a.tanim->itemData(1), "tepe_sac_haric");
    EXPECT_EQ(a.tanim->itemData(2), "sac_bitimi_cene");
    EXPECT_EQ(a.tanim->itemText(2), "From the chin to the hairline");
    EXPECT_EQ(a.tanim->currentIndex(), 0);
    EXPECT_FALSE(a.bas_var->isChecked());
    EXPECT_TRUE(a.sorun->text().isEmpty());
    EXPECT_TRUE(a.kaydet->isDefault());
    EXPECT_TRUE(p.kayit().is_null()) << "nothing is handed over before a save";

    // The first pass sets the tick to what it already is, which emits no signal, so it checks the
    // state the dialog was built with. The other two passes check both directions of the change.
    for (const bool acik : {false, true, false}) {
        a.bas_var->setChecked(acik);
        EXPECT_EQ(a.alt->isEnabled(), acik);
        EXPECT_EQ(a.ust->isEnabled(), acik);
        EXPECT_EQ(a.tanim->isEnabled(), acik);
    }

    // The boxes stop at their limits; the name field at 40 characters.
    a.en->setValue(5);
    a.boy->setValue(250);
    a.alt->setValue(0.04);
    a.ust->setValue(36.04);
    EXPECT_EQ(a.en->value(), 10.0);
    EXPECT_EQ(a.boy->value(), 200.0);
    EXPECT_EQ(a.alt->value(), 0.1);
    EXPECT_EQ(a.ust->value(), 36.0);
    // The limit counts UTF-16 units, and this letter is one unit though it takes two bytes in
    // UTF-8.
    a.ad->setText(QString(41, u'ş'));
    EXPECT_EQ(a.ad->text(), QString(40, u'ş'));
}

TEST_F(OzelOlcuTesti, KaydetGecerliyseKabulEderDegilseSorunuYazar) {
    struct Bas {
        double alt, ust;
        // Index in the list of definitions, in the order the first test fixes.
        int tanim;
    };
    struct Durum {
        const char* ad;
        double en, boy;
        std::optional<Bas> bas;
        const char* sorun;  // nullptr: accepted
    };
    // Exactly the longest name allowed. It is a named string because the table keeps a pointer
    // into it.
    const std::string kirk(40, 'a');
    // Names that are empty or all blanks are refused. A head range needs its smallest strictly
    // below its largest and its largest strictly below the photo's height, hence the refused 36 to
    // 36 and 32 to 45 on a photo of 45. The 10 x 10 and 200 x 200 rows show that the limits of the
    // size itself are allowed.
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
        // A new dialog for each row, so that no result, record or problem line is carried over
        // from the row before.
        OzelOlcuPenceresi p;
        Alanlar a(p);
        a.ad->setText(QString::fromUtf8(d.ad));
        a.en->setValue(d.en);
        a.boy->setValue(d.boy);
        if (d.bas) {
            // Ticked before the values are set, as a user would have to do it: the head fields are
            // disabled until then.
            a.bas_var->setChecked(true);
            a.alt->setValue(d.bas->alt);
            a.ust->setValue(d.bas->ust);
            a.tanim->setCurrentIndex(d.bas->tanim);
        }
        a.kaydet->click();
        if (d.sorun) {
            EXPECT_NE(p.result(), QDialog::Accepted);
            // Only the start is compared, because the message about head heights goes on after the
            // part quoted in the table.
            EXPECT_TRUE(a.sorun->text().startsWith(d.sorun)) << a.sorun->text().toStdString();
            EXPECT_EQ(a.ad->text(), QString::fromUtf8(d.ad)) << "the entry stays as typed";
            continue;
        }
        EXPECT_EQ(p.result(), QDialog::Accepted);
        EXPECT_TRUE(a.sorun->text().isEmpty());
        Json beklenen{{"ad", d.ad}, {"genislik_mm", d.en}, {"yukseklik_mm", d.boy}};
        // The two head keys belong in the record only when the head range is ticked; otherwise
        // they are left out, not written as null.
        if (d.bas) {
            const char* tanimlar[] = {"tepe", "tepe_sac_haric", "sac_bitimi_cene"};
            beklenen["bas_mm"] = {d.bas->alt, d.bas->ust};
            beklenen["bas_tanimi"] = tanimlar[d.bas->tanim];
        }
        EXPECT_EQ(p.kayit(), beklenen);
        EXPECT_EQ(p.kayit().dump(), beklenen.dump()) << "keys in their order";
    }
}

// Shows the dialog active and types `metin` over what the box shows,
// keystroke by keystroke; an empty text clears it.
void yaz(OzelOlcuPenceresi& p, QDoubleSpinBox* kutu, const char* metin) {
    test::kutuya_yaz(p, kutu, QString::fromUtf8(metin), std::nullopt);
    // An empty text has no keystroke that could replace the old one, so Delete has to remove it.
    if (!*metin) QTest::keyClick(kutu, Qt::Key_Delete);
}

// What each box shows when Enter is pressed is what is saved, or the save
// stops with a line that names the fault the box found: a number out of its
// bounds, one of more decimals than it takes, or no number as this language
// writes one. The record handed over is the one checked, also
// once the dialog has closed and its boxes have put their old values back.
TEST_F(OzelOlcuTesti, YazilanKaydedilirYaDaKutununAldigiSoylenir) {
    struct Satir {
        const char* dil;
        // The text typed in each box, in this order; none: left as it was.
        // A head bound typed ticks the head range.
        std::array<const char*, 4> metinler;
        const char* sorun;  // nullptr: saved
        // The values expected in the record. The defaults repeat what the dialog starts with, so
        // an accepted row spells out a value where it types a different one.
        double en = 35, boy = 45;
        std::pair<double, double> bas{32, 36};
    };
    // Stands for a box that is left alone, which differs from "", a box that is emptied.
    const char* E = nullptr;
    // The rows also fix which fault is told. A number out of range gets the range message even if
    // it has too many decimals, so "0.05" is out of range while "45.55" has too many decimals. The
    // photo's size comes before the head: "5" with a head bound of "0" reports the width. In
    // Turkish "1.000,5" is read with its group sign as 1000.5 and is out of range, but "36.555" is
    // read with a decimal point, not as 36555. An emptied box counts as out of range.
    const Satir tablo[] = {
        {"en", {"35.5", "45", "0.5", "40"}, nullptr, 35.5, 45, {0.5, 40}},
        {"en", {E, E, "0.5", "20"}, nullptr, 35, 45, {0.5, 20}},
        {"en", {E, E, "0.1", "44.9"}, nullptr, 35, 45, {0.1, 44.9}},
        {"en", {E, E, "0", E}, "Head heights must be between 0.1 and 200 mm."},
        {"en", {E, E, E, "250"}, "Head heights must be between 0.1 and 200 mm."},
        {"en", {E, E, "", E}, "Head heights must be between 0.1 and 200 mm."},
        {"en",
         {"35,5", E, E, E},
         "Width (mm): “35,5” is not a number as English writes it; write it like 35.5, with at "
         "most one decimal."},
        {"en",
         {E, E, "32,5", E},
         "Smallest head height (mm): “32,5” is not a number as English writes it; write it "
         "like 35.5, with at most one decimal."},
        {"en",
         {E, "45.55", E, E},
         "Height (mm): “45.55” has more decimals than the box takes; write it like 35.5, with "
         "at most one decimal."},
        {"en", {"5", E, E, E}, "Width and height must be between 10 and 200 mm."},
        {"en", {"", E, E, E}, "Width and height must be between 10 and 200 mm."},
        // Numbers as the language writes them, out of the box's range.
        {"en", {"-5", E, E, E}, "Width and height must be between 10 and 200 mm."},
        {"en", {"0.05", E, E, E}, "Width and height must be between 10 and 200 mm."},
        {"en", {E, E, "0.05", E}, "Head heights must be between 0.1 and 200 mm."},
        {"en", {"5", E, "0", E}, "Width and height must be between 10 and 200 mm."},
        // A point is the decimal sign in every language; a plus or an
        // exponent makes no number of the language's form, a minus one below
        // the bounds.
        {"en",
         {"45.55", E, E, E},
         "Width (mm): “45.55” has more decimals than the box takes; write it like 35.5, with at "
         "most one decimal."},
        {"en",
         {E, E, "45.55", E},
         "Smallest head height (mm): “45.55” has more decimals than the box takes; write it like "
         "35.5, with at most one decimal."},
        {"en",
         {E, E, E, "45.55"},
         "Largest head height (mm): “45.55” has more decimals than the box takes; write it like "
         "35.5, with at most one decimal."},
        {"en",
         {"36.555", E, E, E},
         "Width (mm): “36.555” has more decimals than the box takes; write it like 35.5, with at "
         "most one decimal."},
        {"en",
         {E, "36.555", E, E},
         "Height (mm): “36.555” has more decimals than the box takes; write it like 35.5, with at "
         "most one decimal."},
        {"en",
         {E, E, "36.555", E},
         "Smallest head height (mm): “36.555” has more decimals than the box takes; write it like "
         "35.5, with at most one decimal."},
        {"en",
         {E, E, E, "36.555"},
         "Largest head height (mm): “36.555” has more decimals than the box takes; write it like "
         "35.5, with at most one decimal."},
        {"en",
         {"+35", E, E, E},
         "Width (mm): “+35” is not a number as English writes it; write it like 35.5, with at most "
         "one decimal."},
        {"en",
         {E, "+35", E, E},
         "Height (mm): “+35” is not a number as English writes it; write it like 35.5, with at "
         "most one decimal."},
        {"en",
         {E, E, "+35", E},
         "Smallest head height (mm): “+35” is not a number as English writes it; write it like "
         "35.5, with at most one decimal."},
        {"en",
         {E, E, E, "+35"},
         "Largest head height (mm): “+35” is not a number as English writes it; write it like "
         "35.5, with at most one decimal."},
        {"en",
         {"3.5e1", E, E, E},
         "Width (mm): “3.5e1” is not a number as English writes it; write it like 35.5, with at "
         "most one decimal."},
        {"en",
         {E, "3.5e1", E, E},
         "Height (mm): “3.5e1” is not a number as English writes it; write it like 35.5, with at "
         "most one decimal."},
        {"en",
         {E, E, "3.5e1", E},
         "Smallest head height (mm): “3.5e1” is not a number as English writes it; write it like "
         "35.5, with at most one decimal."},
        {"en",
         {E, E, E, "3.5e1"},
         "Largest head height (mm): “3.5e1” is not a number as English writes it; write it like "
         "35.5, with at most one decimal."},
        {"en",
         {"0,05", E, E, E},
         "Width (mm): “0,05” is not a number as English writes it; write it like 35.5, with at "
         "most one decimal."},
        {"en",
         {E, "0,05", E, E},
         "Height (mm): “0,05” is not a number as English writes it; write it like 35.5, with at "
         "most one decimal."},
        {"en",
         {E, E, "0,05", E},
         "Smallest head height (mm): “0,05” is not a number as English writes it; write it like "
         "35.5, with at most one decimal."},
        {"en",
         {E, E, E, "0,05"},
         "Largest head height (mm): “0,05” is not a number as English writes it; write it like "
         "35.5, with at most one decimal."},
        {"en", {E, "-5", E, E}, "Width and height must be between 10 and 200 mm."},
        {"en", {E, E, "-5", E}, "Head heights must be between 0.1 and 200 mm."},
        {"en", {E, E, E, "-5"}, "Head heights must be between 0.1 and 200 mm."},
        {"en",
         {E, E, "40", "36"},
         "The smallest head height must be below the largest, and the largest below the "
         "photo's height."},
        {"tr", {"35,5", "45", "0,5", "40"}, nullptr, 35.5, 45, {0.5, 40}},
        {"tr", {"35.5", E, "0,5", "20"}, nullptr, 35.5, 45, {0.5, 20}},
        {"tr", {E, E, "0", E}, "Baş yükseklikleri 0,1 ile 200 mm arasında olmalı."},
        {"tr", {E, E, E, "999"}, "Baş yükseklikleri 0,1 ile 200 mm arasında olmalı."},
        {"tr", {"1.000,5", E, E, E}, "Genişlik ve yükseklik 10 ile 200 mm arasında olmalı."},
        {"tr", {"0,05", E, E, E}, "Genişlik ve yükseklik 10 ile 200 mm arasında olmalı."},
        {"tr", {E, E, "0,05", E}, "Baş yükseklikleri 0,1 ile 200 mm arasında olmalı."},
        {"tr",
         {"1,0,5", E, E, E},
         "Genişlik (mm): “1,0,5” Türkçe yazılışta bir sayı değil; 35,5 gibi, en çok bir "
         "ondalıkla yazın."},
        {"tr",
         {E, E, E, "36,55"},
         "En çok baş yüksekliği (mm): “36,55” kutunun aldığından çok ondalık içeriyor; 35,5 "
         "gibi, en çok bir ondalıkla yazın."},
        {"tr", {E, "5", E, E}, "Genişlik ve yükseklik 10 ile 200 mm arasında olmalı."},
        {"tr",
         {"45.55", E, E, E},
         "Genişlik (mm): “45.55” kutunun aldığından çok ondalık içeriyor; 35,5 gibi, en çok bir "
         "ondalıkla yazın."},
        {"tr",
         {E, "45.55", E, E},
         "Yükseklik (mm): “45.55” kutunun aldığından çok ondalık içeriyor; 35,5 gibi, en çok bir "
         "ondalıkla yazın."},
        {"tr",
         {E, E, "45.55", E},
         "En az baş yüksekliği (mm): “45.55” kutunun aldığından çok ondalık içeriyor; 35,5 gibi, "
         "en çok bir ondalıkla yazın."},
        {"tr",
         {E, E, E, "45.55"},
         "En çok baş yüksekliği (mm): “45.55” kutunun aldığından çok ondalık içeriyor; 35,5 gibi, "
         "en çok bir ondalıkla yazın."},
        {"tr",
         {"36.555", E, E, E},
         "Genişlik (mm): “36.555” kutunun aldığından çok ondalık içeriyor; 35,5 gibi, en çok bir "
         "ondalıkla yazın."},
        {"tr",
         {E, "36.555", E, E},
         "Yükseklik (mm): “36.555” kutunun aldığından çok ondalık içeriyor; 35,5 gibi, en çok bir "
         "ondalıkla yazın."},
        {"tr",
         {E, E, "36.555", E},
         "En az baş yüksekliği (mm): “36.555” kutunun aldığından çok ondalık içeriyor; 35,5 gibi, "
         "en çok bir ondalıkla yazın."},
        {"tr",
         {E, E, E, "36.555"},
         "En çok baş yüksekliği (mm): “36.555” kutunun aldığından çok ondalık içeriyor; 35,5 gibi, "
         "en çok bir ondalıkla yazın."},
        {"tr",
         {"+35", E, E, E},
         "Genişlik (mm): “+35” Türkçe yazılışta bir sayı değil; 35,5 gibi, en çok bir ondalıkla "
         "yazın."},
        {"tr",
         {E, "+35", E, E},
         "Yükseklik (mm): “+35” Türkçe yazılışta bir sayı değil; 35,5 gibi, en çok bir ondalıkla "
         "yazın."},
        {"tr",
         {E, E, "+35", E},
         "En az baş yüksekliği (mm): “+35” Türkçe yazılışta bir sayı değil; 35,5 gibi, en çok bir "
         "ondalıkla yazın."},
        {"tr",
         {E, E, E, "+35"},
         "En çok baş yüksekliği (mm): “+35” Türkçe yazılışta bir sayı değil; 35,5 gibi, en çok bir "
         "ondalıkla yazın."},
        {"tr",
         {"3.5e1", E, E, E},
         "Genişlik (mm): “3.5e1” Türkçe yazılışta bir sayı değil; 35,5 gibi, en çok bir ondalıkla "
         "yazın."},
        {"tr",
         {E, "3.5e1", E, E},
         "Yükseklik (mm): “3.5e1” Türkçe yazılışta bir sayı değil; 35,5 gibi, en çok bir ondalıkla "
         "yazın."},
        {"tr",
         {E, E, "3.5e1", E},
         "En az baş yüksekliği (mm): “3.5e1” Türkçe yazılışta bir sayı değil; 35,5 gibi, en çok "
         "bir ondalıkla yazın."},
        {"tr",
         {E, E, E, "3.5e1"},
         "En çok baş yüksekliği (mm): “3.5e1” Türkçe yazılışta bir sayı değil; 35,5 gibi, en çok "
         "bir ondalıkla yazın."},
        {"tr", {E, "0,05", E, E}, "Genişlik ve yükseklik 10 ile 200 mm arasında olmalı."},
        {"tr", {E, E, E, "0,05"}, "Baş yükseklikleri 0,1 ile 200 mm arasında olmalı."},
        {"tr", {"-5", E, E, E}, "Genişlik ve yükseklik 10 ile 200 mm arasında olmalı."},
        {"tr", {E, "-5", E, E}, "Genişlik ve yükseklik 10 ile 200 mm arasında olmalı."},
        {"tr", {E, E, "-5", E}, "Baş yükseklikleri 0,1 ile 200 mm arasında olmalı."},
        {"tr", {E, E, E, "-5"}, "Baş yükseklikleri 0,1 ile 200 mm arasında olmalı."},
    };
    for (const Satir& s : tablo) {
        // Names the row in a failure message: the language, then each text in quotes or a dash for
        // a box left alone, such as en - - "0.5" "20".
        std::string iz = s.dil;
        for (const char* m : s.metinler) iz += m ? " \"" + std::string(m) + "\"" : " -";
        SCOPED_TRACE(iz);
        // Comes before the dialog is built, so that its labels, its number format and the names
        // Alanlar looks for are all in one language.
        deneme::dil_kur(s.dil);
        OzelOlcuPenceresi p;
        Alanlar a(p);
        a.ad->setText("X");
        // The range is ticked before any typing, because a disabled box takes no keystrokes. One
        // typed bound is enough; the other then keeps its starting value.
        const bool bas = s.metinler[2] || s.metinler[3];
        a.bas_var->setChecked(bas);
        // In the same order as metinler, so that one index serves both.
        const std::array kutular{a.en, a.boy, a.alt, a.ust};
        // A fatal failure inside yaz would end only that helper. The macro carries it over here,
        // so Enter is not pressed on a half-filled dialog.
        for (std::size_t i = 0; i < kutular.size(); ++i)
            if (s.metinler[i]) ASSERT_NO_FATAL_FAILURE(yaz(p, kutular[i], s.metinler[i]));
        // Enter goes to the box typed in last, which still has the focus, so its text has not been
        // settled by a change of focus as the earlier ones have. The save has to deal with both
        // cases. Each row types in at least one box, so there is a focused widget to send the key
        // to.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        if (s.sorun) {
            EXPECT_TRUE(p.isVisible()) << "the dialog stays open";
            EXPECT_NE(p.result(), QDialog::Accepted);
            // Compared in full, so the name of the box, the quoted text and the sample number are
            // all checked in the row's language.
            EXPECT_EQ(a.sorun->text().toStdString(), s.sorun);
            // Only a text a box took may come back in the box's own form.
            for (std::size_t i = 0; i < kutular.size(); ++i) {
                const char* m = s.metinler[i];
                // Nothing to check for a box left alone or one that still shows exactly what was
                // typed.
                if (!m || kutular[i]->text() == m) continue;
                // validate takes its text and position by reference and may change them, so it
                // gets a copy.
                QString metin = QString::fromUtf8(m);
                int yer = 0;
                // A changed text is allowed only if the box accepts what was typed. In the row
                // with "40" and "36" both boxes do, since the fault lies between them, and may
                // show the value in their own form. A refused text such as "35,5" in English has
                // to stay, or the message would quote something no longer in the box.
                ASSERT_EQ(kutular[i]->validate(metin, yer), QValidator::Acceptable)
                    << m << " stays as typed";
                EXPECT_EQ(kutular[i]->text(),
                          kutular[i]->textFromValue(kutular[i]->valueFromText(metin)));
            }
            EXPECT_TRUE(p.kayit().is_null());
            continue;
        }
        // Fatal, with the problem line as the explanation, since the record means nothing if the
        // save was refused.
        ASSERT_EQ(p.result(), QDialog::Accepted) << a.sorun->text().toStdString();
        EXPECT_FALSE(p.isVisible());
        Json beklenen{{"ad", "X"}, {"genislik_mm", s.en}, {"yukseklik_mm", s.boy}};
        if (bas) {
            beklenen["bas_mm"] = {s.bas.first, s.bas.second};
            // The list of definitions is not touched in this test, so its first entry applies.
            beklenen["bas_tanimi"] = "tepe";
        }
        // Read after the dialog has closed, when the boxes may show other values again. The record
        // has to be the one that was checked, not one put together anew from the boxes.
        EXPECT_EQ(p.kayit(), beklenen);
    }
}

// However long a text a box refuses, the line that quotes it wraps within
// the dialog: the dialog, and its buttons, stay where they were.
TEST_F(OzelOlcuTesti, UzunMetinPencereyiGenisletmez) {
    for (const char* dil : {"en", "tr"}) {
        SCOPED_TRACE(dil);
        deneme::dil_kur(dil);
        OzelOlcuPenceresi p;
        Alanlar a(p);
        a.ad->setText("X");
        // 300 letters without a space offer no place to break between words, which makes this the
        // hardest text to wrap.
        ASSERT_NO_FATAL_FAILURE(yaz(p, a.en, std::string(300, 'x').c_str()));
        // Measured once the dialog is shown and the text is typed, but before the problem line
        // appears, so that line is all that could change the width.
        const int genislik = p.width();
        QTest::keyClick(a.en, Qt::Key_Return);
        EXPECT_TRUE(a.sorun->text().startsWith(ceviri::D("ozel.en") + ": “x"))
            << a.sorun->text().toStdString();
        // A label that does not wrap would raise the dialog's minimum width, and the layout would
        // then widen the window. This catches it at the cause.
        EXPECT_LE(p.minimumSizeHint().width(), genislik);
        // Layout changes are handled through posted events. Without this the width would be
        // compared before the dialog had a chance to grow.
        QApplication::processEvents();
        EXPECT_EQ(p.width(), genislik);
    }
}

TEST_F(OzelOlcuTesti, BasAraligiKapatilincaSorunSonrakiKayitaKadarKalir) {
    OzelOlcuPenceresi p;
    Alanlar a(p);
    a.ad->setText("Üye kartı");
    a.bas_var->setChecked(true);
    // Equal to the starting value of the largest head height, 36, which breaks the rule that the
    // smallest must be below it.
    a.alt->setValue(36);
    p.dene();
    const QString sorun = a.sorun->text();
    EXPECT_FALSE(sorun.isEmpty());
    // Unticking takes the faulty range out of the entry, yet the message stays, because it reports
    // on the last save and not on the present fields.
    a.bas_var->setChecked(false);
    a.ad->setText("Üye kartı 2");
    EXPECT_EQ(a.sorun->text(), sorun) << "editing does not clear the problem";
    EXPECT_FALSE(a.alt->isEnabled());
    EXPECT_EQ(a.alt->value(), 36.0) << "disabled fields keep their values";
    // The second save passes although the smallest head height is still 36: with the range
    // unticked its values are neither checked nor recorded.
    p.dene();
    EXPECT_EQ(p.result(), QDialog::Accepted);
    // The parentheses around the record are needed, because the preprocessor would split the
    // macro's arguments at the commas inside the braces.
    EXPECT_EQ(p.kayit(),
              (Json{{"ad", "Üye kartı 2"}, {"genislik_mm", 35.0}, {"yukseklik_mm", 45.0}}));
}

TEST_F(OzelOlcuTesti, SorunSayilariArayuzYereliyle) {
    // Changes only the default locale, not the translation, so the sentence stays English while
    // its number has to follow the locale. It is set before the dialog is built.
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    OzelOlcuPenceresi p;
    Alanlar a(p);
    // The name is still empty, which is the quickest way to a message that contains a number.
    p.dene();
    const QString kirk = QLocale().toString(40);
    // Guards the test itself: if this locale wrote 40 with the usual digits, the comparison below
    // could not tell the two ways of writing it apart.
    EXPECT_NE(kirk, "40") << "a locale with digits of its own";
    EXPECT_EQ(a.sorun->text(), "Enter a name (at most " + kirk + " characters).");
}

TEST_F(OzelOlcuTesti, IptalReddeder) {
    OzelOlcuPenceresi p;
    // The button is named by its English text, so this test too relies on English being in force.
    test::dugmeye_bas(&p, "Cancel");
    EXPECT_EQ(p.result(), QDialog::Rejected);
}

}  // namespace
}  // namespace vesikon
