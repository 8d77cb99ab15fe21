/*
 * Checks the settings dialog by driving its two combo boxes and its buttons, then comparing what
 * ends up in three places: the settings store, the application's colour scheme and the settings
 * file. Tests put values into the store before they build a window, since the rows it opens with
 * are compared against them. The colour scheme belongs to one shared object, so tests that check
 * it first force a known starting scheme. Two tests look at the value mapping and the window size
 * instead of the button paths.
 */
#include "arayuz/ayarlar_penceresi.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <filesystem>

#include "arayuz/orlavik_tema/renk_semasi.h"
#include "cekirdek/json_dosya.h"
#include "kabuk/ayarlar.h"
#include "kabuk/yollar.h"
#include "testler/arayuz/pencere_duzeni.h"

namespace vesikon {
namespace {

using orlavik_tema::RenkSemasi;
using orlavik_tema::SemaIpuclari;

class AyarlarPenceresiTesti : public test::PencereTesti {
protected:
    void SetUp() override {
        PencereTesti::SetUp();
        // The cancel test asserts that no file exists at its end, so a file left by an earlier run
        // has to go first. Removing a missing file is not an error.
        std::filesystem::remove(yollar::ayarlar_dosyasi());
    }

    // Looks the box up by its accessible name, so changing that name in the dialog breaks these
    // tests even if the visible label stays.
    static QComboBox* kutu(QWidget& pencere, const QString& ad) {
        for (auto* k : pencere.findChildren<QComboBox*>())
            if (k->accessibleName() == ad) return k;
        // A fatal ASSERT cannot be used in a function that returns a value, hence the recorded
        // failure and the null result.
        ADD_FAILURE() << "no combo " << ad.toStdString();
        return nullptr;
    }
    static QComboBox* dil(QWidget& p) { return kutu(p, "Interface language"); }
    static QComboBox* tema(QWidget& p) { return kutu(p, "Appearance"); }

    // Pairs the visible text of each row with the value behind it, in row order, so one comparison
    // covers wording, data and order.
    static std::vector<std::pair<QString, QString>> ogeler(QComboBox* k) {
        std::vector<std::pair<QString, QString>> sonuc;
        for (int i = 0; i < k->count(); ++i)
            sonuc.emplace_back(k->itemText(i), k->itemData(i).toString());
        return sonuc;
    }

    // Goes back to the disk on each call, so the check does not rest on the values held by the
    // store.
    static Json yazilan() { return json_dosyasi_oku(yollar::ayarlar_dosyasi()); }

    static RenkSemasi sema() { return SemaIpuclari::ornek()->renk_semasi(); }
};

TEST_F(AyarlarPenceresiTesti, TemaUygulaDegeriRenkSemasinaCevirir) {
    SemaIpuclari::ornek()->renk_semasi_ayarla(RenkSemasi::Unknown);
    // Read back at run time because the scheme that results without a forced one depends on the
    // machine.
    const RenkSemasi sistem = sema();
    struct Durum {
        Json deger;
        RenkSemasi beklenen;
    };
    // Matching is exact: "koyu" gives Dark, while "KOYU", unknown words, a number and null all
    // fall back to the system scheme.
    const Durum durumlar[] = {
        {"acik", RenkSemasi::Light},
        {"koyu", RenkSemasi::Dark},
        {"sistem", sistem},
        {"", sistem},
        {"KOYU", sistem},
        {"mavi", sistem},
        {Json(2), sistem},
        {Json(), sistem},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.deger.dump());
        // From either forced scheme, so that a value left without effect shows.
        for (const RenkSemasi once : {RenkSemasi::Dark, RenkSemasi::Light}) {
            SemaIpuclari::ornek()->renk_semasi_ayarla(once);
            tema_uygula(d.deger);
            EXPECT_EQ(sema(), d.beklenen);
        }
    }
}

TEST_F(AyarlarPenceresiTesti, KutularVeKayitliDegerler) {
    // Known codes are shown under the language's own name; an unknown code comes back unchanged.
    EXPECT_EQ(ic::dil_etiketi("tr"), "Türkçe");
    EXPECT_EQ(ic::dil_etiketi("en"), "English");
    EXPECT_EQ(ic::dil_etiketi("fr"), "fr");

    {
        // This test has stored nothing yet, so both boxes must open on row 0, the "sistem" entry.
        AyarlarPenceresi pencere;
        EXPECT_EQ(pencere.windowTitle(), "Settings");
        using Ogeler = std::vector<std::pair<QString, QString>>;
        EXPECT_EQ(ogeler(dil(pencere)),
                  (Ogeler{{"System language", "sistem"}, {"English", "en"}, {"Türkçe", "tr"}}));
        EXPECT_EQ(ogeler(tema(pencere)),
                  (Ogeler{{"Same as the system", "sistem"}, {"Light", "acik"}, {"Dark", "koyu"}}));
        EXPECT_EQ(dil(pencere)->currentIndex(), 0);
        EXPECT_EQ(tema(pencere)->currentIndex(), 0);
    }

    struct Durum {
        Json dil, tema;
        // Rows count from 0 in the lists checked above, so "tr" and "koyu" are both row 2.
        int dil_sirasi, tema_sirasi;
    };
    const Durum durumlar[] = {
        {"tr", "koyu", 2, 2},
        {"en", "acik", 1, 1},
        {"de", "mor", 0, 0},  // values no item carries select the first
        {Json(5), Json::array(), 0, 0},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.dil.dump() + " " + d.tema.dump());
        ayarlar::ata("dil", d.dil);
        ayarlar::ata("tema", d.tema);
        AyarlarPenceresi pencere;
        EXPECT_EQ(dil(pencere)->currentIndex(), d.dil_sirasi);
        EXPECT_EQ(tema(pencere)->currentIndex(), d.tema_sirasi);
    }
}

TEST_F(AyarlarPenceresiTesti, TamamSaklarUygularYazar) {
    struct Durum {
        const char* ad;
        // Json rather than text, so that a case can store a number as the language.
        Json eski_dil;
        int yeni_dil;  // combo row chosen, -1 for none
        int yeni_tema;
        const char* beklenen_dil;
        const char* beklenen_tema;
        RenkSemasi beklenen_sema;
        bool uyari;
    };
    SemaIpuclari::ornek()->renk_semasi_ayarla(RenkSemasi::Unknown);
    const RenkSemasi sistem = sema();
    // The notice depends on the stored value, not on whether the user touched the box. With "de"
    // stored the box opens on row 0, so a plain OK turns "de" into "sistem" and counts as a
    // change. With "en" stored and row 1 kept, nothing differs and no notice comes.
    const Durum durumlar[] = {
        {"unchanged", "en", -1, -1, "en", "sistem", sistem, false},
        {"dark only", "en", -1, 2, "en", "koyu", RenkSemasi::Dark, false},
        {"language changed", "sistem", 2, 1, "tr", "acik", RenkSemasi::Light, true},
        {"stored language without file", "de", -1, -1, "sistem", "sistem", sistem, true},
        {"stored language not text", Json(3), -1, -1, "sistem", "sistem", sistem, true},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // The previous case left a file and perhaps a forced scheme; either would let the checks
        // inside the notice pass without this case having done anything.
        std::filesystem::remove(yollar::ayarlar_dosyasi());
        SemaIpuclari::ornek()->renk_semasi_ayarla(RenkSemasi::Unknown);
        ayarlar::ata("dil", d.eski_dil);
        ayarlar::ata("tema", "sistem");
        AyarlarPenceresi pencere;
        // Skipped for -1, because passing that to setCurrentIndex would clear the selection
        // instead of keeping it.
        if (d.yeni_dil >= 0) dil(pencere)->setCurrentIndex(d.yeni_dil);
        if (d.yeni_tema >= 0) tema(pencere)->setCurrentIndex(d.yeni_tema);

        int uyarilar = 0;
        if (d.uyari) {
            // Has to be set up before OK is pressed, since the message box holds up that click
            // until it is answered. The captured locals live until the end of the loop body, past
            // the click.
            test::modal_yanitla([&](QWidget* modal) {
                auto* kutu = qobject_cast<QMessageBox*>(modal);
                // Leaves only the lambda, not the test; the counter then stays at 0 and the
                // comparison after the click fails as well.
                ASSERT_NE(kutu, nullptr);
                ++uyarilar;
                EXPECT_EQ(kutu->parentWidget(), &pencere);
                EXPECT_EQ(kutu->windowTitle(), "Settings");
                EXPECT_EQ(kutu->text(),
                          "The new language takes effect the next time you start the program.");
                // Applied and written before the notice, while the window is open.
                EXPECT_EQ(sema(), d.beklenen_sema);
                EXPECT_TRUE(std::filesystem::exists(yollar::ayarlar_dosyasi()));
                // The dialog is accepted only once the notice has been closed.
                EXPECT_NE(pencere.result(), QDialog::Accepted);
                kutu->button(QMessageBox::Ok)->click();
            });
        }
        test::dugmeye_bas(&pencere, "OK");
        EXPECT_EQ(uyarilar, d.uyari ? 1 : 0);
        EXPECT_EQ(pencere.result(), QDialog::Accepted);
        EXPECT_EQ(ayarlar::al("dil"), d.beklenen_dil);
        EXPECT_EQ(ayarlar::al("tema"), d.beklenen_tema);
        EXPECT_EQ(sema(), d.beklenen_sema);
        const Json dosya = yazilan();
        EXPECT_EQ(dosya["dil"], d.beklenen_dil);
        EXPECT_EQ(dosya["tema"], d.beklenen_tema);
    }
}

TEST_F(AyarlarPenceresiTesti, IptalHicbirSeyiDegistirmez) {
    ayarlar::ata("tema", "acik");
    // Brings the scheme in line with the stored "acik", so a wrongly applied "koyu" from row 2
    // would show as Dark.
    tema_uygula("acik");
    AyarlarPenceresi pencere;
    dil(pencere)->setCurrentIndex(2);
    tema(pencere)->setCurrentIndex(2);
    EXPECT_EQ(sema(), RenkSemasi::Light) << "a choice is not previewed";
    test::dugmeye_bas(&pencere, "Cancel");
    EXPECT_EQ(pencere.result(), QDialog::Rejected);
    EXPECT_EQ(ayarlar::al("dil"), "sistem");
    EXPECT_EQ(ayarlar::al("tema"), "acik");
    EXPECT_EQ(sema(), RenkSemasi::Light);
    // Also shows that storing a value with ata does not write the file by itself.
    EXPECT_FALSE(std::filesystem::exists(yollar::ayarlar_dosyasi()));
}

TEST_F(AyarlarPenceresiTesti, BoyutSabitVeEnAz400) {
    AyarlarPenceresi pencere;
    pencere.show();
    const QSize ipucu = pencere.sizeHint();
    // The height follows the hint and the width has a floor: a hint of 320x150 gives 400x150, one
    // of 520x150 stays as it is.
    EXPECT_EQ(pencere.size(), QSize(std::max(ipucu.width(), 400), ipucu.height()));
    // Equal limits are what keep the user from resizing the window.
    EXPECT_EQ(pencere.minimumSize(), pencere.maximumSize());
    EXPECT_GE(pencere.width(), 400);
}

}  // namespace
}  // namespace vesikon
