// Main window texts that hang on language keys a translation may or may not
// carry: a size's optional note, summary and remark, and a wording long
// enough to need a wider right column.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include "arayuz/ana_pencere.h"
#include "cekirdek/json_dosya.h"
#include "kabuk/ceviri.h"
#include "testler/arayuz/ana_pencere_duzeni.h"
#include "testler/ornekler.h"

namespace vesikon {
namespace {

using test::AnaPencereTesti;
namespace fs = std::filesystem;

// The English texts with keys added or changed; a null value removes the key.
void dil_yukle(const fs::path& klasor, const Json& degisen) {
    Json metinler = json_dosyasi_oku(ceviri::diller_klasoru() / "en.json");
    for (const auto& [anahtar, deger] : degisen.items()) {
        if (deger.is_null())
            metinler.erase(anahtar);
        else
            metinler[anahtar] = deger;
    }
    fs::create_directories(klasor);
    test::dosya_yaz(klasor / "en.json", metinler.dump());
    ceviri::ic::yukle("en", klasor);
}

// A templates file whose first size has two usage sentences that are a warning.
fs::path iki_notlu_sablon(const fs::path& klasor) {
    return test::one_alinmis_sablonlar(klasor, "in_pasaport", [](Json& o) {
        o["kullanim_notu"] = Json::array({"First rule.", "Second rule."});
    });
}

TEST_F(AnaPencereTesti, SablonunIstegeBagliMetinleri) {
    ORNEKLER_GEREKIR();
    ANA_MODELLER_GEREKIR();
    const fs::path sablonlar = iki_notlu_sablon(klasor);
    ayarlar::ata("sablon", "in_pasaport");
    const fs::path foto = ornek("obama.jpg");
    const QString ozet = "Summary of the rules.";
    const QStringList tirnakli{QStringLiteral("\u2022 \u201CFirst rule.\u201D"),
                               QStringLiteral("\u2022 \u201CSecond rule.\u201D")};
    const struct {
        const char* ne;
        Json anahtarlar;
        QStringList bilgi_sonu;  // what follows the size and source lines
        QStringList kullanim;    // the conditions text after its heading
        QStringList sart;        // the lines the save question, tray and batch list
    } durumlar[] = {
        {"note, summary and remark",
         {{"sablon.in_pasaport.not", "A note on this size."},
          {"sablon.in_pasaport.ozet", "Summary of the rules."},
          {"sablon.in_pasaport.sart_notu", "What Vesikon does about them."}},
         {"A note on this size."},
         {ozet, "\u201CFirst rule.\u201D", "\u201CSecond rule.\u201D",
          "What Vesikon does about them."},
         QStringList{ozet} + tirnakli},
        {"none of them",
         {{"sablon.in_pasaport.ozet", nullptr}},
         {},
         {"\u201CFirst rule.\u201D", "\u201CSecond rule.\u201D"},
         tirnakli},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ne);
        dil_yukle(klasor / "diller" / d.ne, d.anahtarlar);
        AnaPencere p(sablonlar);
        p._algilayici = test::ortak_tutucu();
        ac_bekle(p, foto);
        ASSERT_EQ(p._secili_olcu().kod, "in_pasaport");

        QStringList bilgi = p._sablon_bilgi->text().split('\n');
        ASSERT_GE(bilgi.size(), 2);
        EXPECT_EQ(bilgi.mid(2), d.bilgi_sonu);
        const QStringList kullanim = p._kullanim->text().split('\n');
        EXPECT_EQ(kullanim.value(0).toStdString(), ceviri::D("panel.kullanim.uyari").toStdString());
        EXPECT_EQ(kullanim.mid(1), d.kullanim);
        EXPECT_EQ(sart_satirlari(p._secili_olcu()), d.sart);

        // Informative sentences are never asked about, summary or not.
        Olcu bilgilendirme = p._secili_olcu();
        bilgilendirme.kullanim_durumu = "bilgi";
        EXPECT_TRUE(sart_satirlari(bilgilendirme).isEmpty());
    }
}

// A translation whose panel needs more than the least width widens the right
// column to the panel's own minimum with room for a vertical scroll bar, so
// the panel never needs a horizontal one.
TEST_F(AnaPencereTesti, UzunMetinSagSutunuGenisletir) {
    dil_yukle(klasor / "diller", {{"ayar.otomatik",
                                   "Put the frame back where the face points place it, "
                                   "dropping every correction made by hand"}});
    auto p = pencere_yap();
    QWidget* panel = p->_kaydirma->widget();
    const int gereken =
        panel->minimumSizeHint().width() + p->_kaydirma->verticalScrollBar()->sizeHint().width();
    EXPECT_GT(gereken, _PANEL_EN_AZ);
    EXPECT_EQ(p->_sag->minimumWidth(), gereken);
    EXPECT_EQ(p->_sag->maximumWidth(), gereken);
}

}  // namespace
}  // namespace vesikon
