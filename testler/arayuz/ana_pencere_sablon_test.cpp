// Size templates in the main window: the combo and its groups, the user's own
// sizes in the settings, deleting with its question, the side panel's texts
// and what another template does to the open photo.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLabel>
#include <QStandardItemModel>
#include <QToolButton>
#include <optional>
#include <utility>

#include "arayuz/ana_pencere.h"
#include "cekirdek/json_dosya.h"
#include "kabuk/ceviri.h"
#include "testler/arayuz/ana_pencere_duzeni.h"
#include "testler/ornekler.h"

namespace vesikon {
namespace {

using test::AnaPencereTesti;
namespace fs = std::filesystem;

Json ozel_kayit_(const std::string& kod, const std::string& ad, double en = 40, double boy = 50) {
    return Json{{"kod", kod}, {"ad", ad}, {"genislik_mm", en}, {"yukseklik_mm", boy}};
}

// The settings file as written now.
Json ayar_dosyasi() { return json_dosyasi_oku(yollar::ayarlar_dosyasi()); }

std::vector<std::string> kodlar(const QComboBox* c) {
    std::vector<std::string> k;
    for (int i = 0; i < c->count(); ++i)
        k.push_back(c->itemData(i).isValid() ? c->itemData(i).toString().toStdString() : "-");
    return k;
}

// A templates file of real records: document, general, document; the second
// document's conditions only informative and the general one named by itself.
fs::path karisik_sablonlar(const fs::path& klasor) {
    const Json gercek = json_dosyasi_oku(olcu_dosyasi());
    Json belge = gercek[0];
    Json genel = gercek[1];
    genel["ad"] = "<b>Own</b> name";
    Json bilgi = gercek[3];
    bilgi["kullanim_durumu"] = "bilgi";
    const fs::path yol = klasor / "olculer.json";
    test::dosya_yaz(yol, Json::array({belge, genel, bilgi}).dump());
    return yol;
}

TEST_F(AnaPencereTesti, SablonListesiTurlerinArasindaAyrac) {
    ayarlar::ata("ozel_olculer",
                 Json::array({ozel_kayit_("ozel_2", "Club card"), ozel_kayit_("ozel_5", "Gym")}));
    AnaPencere p(karisik_sablonlar(klasor));
    EXPECT_EQ(kodlar(p._sablon),
              (std::vector<std::string>{"tr_biyometrik", "-", "icao_genel", "-",
                                        "de_pasaport_kimlik", "-", "ozel_2", "ozel_5"}));
    const auto* model = qobject_cast<QStandardItemModel*>(p._sablon->model());
    ASSERT_TRUE(model);
    EXPECT_FALSE(model->item(1)->isEnabled());
    // A name of its own is shown as it is, in every language.
    EXPECT_EQ(p._sablon->itemText(2), "<b>Own</b> name");
    EXPECT_EQ(p._sablon->itemText(6), "Club card");
    EXPECT_EQ(p._sablon->itemText(0).toStdString(),
              ceviri::D("sablon.tr_biyometrik.ad").toStdString());
}

TEST_F(AnaPencereTesti, KayitliOzelOlcuSeciliBaslar) {
    ayarlar::ata("ozel_olculer", Json::array({ozel_kayit_("ozel_1", "Club card")}));
    ayarlar::ata("sablon", "ozel_1");
    auto p = pencere_yap();
    EXPECT_EQ(p->_secili_olcu().kod, "ozel_1");
    EXPECT_TRUE(p->_ozel_sil_eylemi->isEnabled());
    // Choosing a document template turns the delete command off.
    p->_sablon->setCurrentIndex(0);
    EXPECT_FALSE(p->_ozel_sil_eylemi->isEnabled());
    EXPECT_EQ(ayarlar::al("sablon"), "tr_biyometrik");
}

TEST_F(AnaPencereTesti, BilinmeyenSablonIlkSablonuSecer) {
    for (const Json& kayitli : {Json("yok_boyle"), Json(42), Json("ozel_9")}) {
        SCOPED_TRACE(kayitli.dump());
        ayarlar::ata("sablon", kayitli);
        auto p = pencere_yap();
        EXPECT_EQ(p->_secili_olcu().kod, "tr_biyometrik");
        EXPECT_EQ(p->_sablon->currentIndex(), 0);
        // The stored value stays until the user chooses.
        EXPECT_EQ(ayarlar::al("sablon"), kayitli);
    }
}

TEST_F(AnaPencereTesti, OkunamayanOzelKayitlarAtlanir) {
    Json bas_tanimsiz = ozel_kayit_("ozel_3", "Head");
    bas_tanimsiz["bas_mm"] = Json::array({20, 30});
    Json kodsuz = ozel_kayit_("ozel_4", "No code");
    kodsuz.erase("kod");
    ayarlar::ata("ozel_olculer", Json::array({ozel_kayit_("ozel_1", "Good"), bas_tanimsiz, kodsuz,
                                              ozel_kayit_("ozel_5", std::string(41, 'x')),
                                              Json("text"), ozel_kayit_("ozel_6", "  Trimmed  ")}));
    const auto once = satir_sayisi();
    auto p = pencere_yap();
    ASSERT_EQ(p->_ozel_olculer.size(), 2u);
    EXPECT_EQ(p->_ozel_olculer[0].kod, "ozel_1");
    EXPECT_EQ(p->_ozel_olculer[1].ad, "Trimmed");
    const auto satirlar = yeni_satirlar(once);
    int uyari = 0;
    for (const auto& s : satirlar)
        if (s.find("WARNING  vesikon.arayuz.ana_pencere: ozel olcu okunamadi: ") !=
            std::string::npos) {
            ++uyari;
            // The kind of the error only: no content of the record.
            EXPECT_EQ(s.find("xxxx"), std::string::npos);
        }
    EXPECT_EQ(uyari, 4);

    // The next write keeps only what could be read.
    p->ozel_olcu_ekle(Json{{"ad", "New"}, {"genislik_mm", 30.0}, {"yukseklik_mm", 40.0}});
    const Json kayitli = ayar_dosyasi()["ozel_olculer"];
    ASSERT_EQ(kayitli.size(), 3u);
    EXPECT_EQ(kayitli[2]["kod"], "ozel_7");
}

// The size added from the dialog is the one its save checked, typed in
// either language; a head range the dialog refuses keeps it open with its
// reason, and cancelling it then adds nothing.
TEST_F(AnaPencereTesti, OzelOlcuPenceresindeYazilanAralikEklenir) {
    struct Satir {
        const char* dil;
        const char *alt, *ust;
        std::optional<std::pair<double, double>> bas;  // none: refused
    };
    const Satir tablo[] = {
        {"tr", "0,5", "40", std::pair{0.5, 40.0}},
        {"tr", "0,5", "20", std::pair{0.5, 20.0}},
        {"en", "0.5", "40", std::pair{0.5, 40.0}},
        {"en", "0.5", "20", std::pair{0.5, 20.0}},
        {"tr", "0", "40", {}},
        {"en", "0,5", "40", {}},
    };
    for (const Satir& s : tablo) {
        SCOPED_TRACE(std::string(s.dil) + " " + s.alt + " to " + s.ust);
        deneme::dil_kur(s.dil);
        ayarlari_sifirla();
        auto p = pencere_yap();
        QString sorun;
        test::modal_yanitla([&](QWidget* m) {
            m->findChild<QLineEdit*>()->setText("X");
            m->findChild<QCheckBox*>()->setChecked(true);
            QDoubleSpinBox* son = nullptr;
            for (const auto& [anahtar, metin] : {std::pair{"ozel.alt", s.alt}, {"ozel.ust", s.ust}})
                for (auto* k : m->findChildren<QDoubleSpinBox*>())
                    if (k->accessibleName() == ceviri::D(anahtar)) {
                        son = k;
                        k->setFocus(Qt::TabFocusReason);
                        k->selectAll();
                        QTest::keyClicks(k, QString::fromUtf8(metin));
                    }
            ASSERT_TRUE(son);
            QTest::keyClick(son, Qt::Key_Return);
            if (m->isVisible()) {
                sorun = m->findChild<QLabel*>("sorun")->text();
                QTest::keyClick(son, Qt::Key_Escape);
            }
        });
        p->ozel_olcu_ekle_iste();
        if (!s.bas) {
            EXPECT_FALSE(sorun.isEmpty()) << "the dialog said why it stayed open";
            EXPECT_TRUE(p->_ozel_olculer.empty());
            EXPECT_EQ(ayarlar::al("ozel_olculer"), Json::array());
            continue;
        }
        EXPECT_TRUE(sorun.isEmpty()) << sorun.toStdString();
        const Json kayitli = ayar_dosyasi()["ozel_olculer"];
        ASSERT_EQ(kayitli.size(), 1u);
        EXPECT_EQ(kayitli[0]["bas_mm"], Json::array({s.bas->first, s.bas->second}));
        ASSERT_EQ(p->_ozel_olculer.size(), 1u);
        EXPECT_EQ(p->_ozel_olculer[0].bas_mm, s.bas);
    }
}

TEST_F(AnaPencereTesti, OzelOlcuEklemeVeSilme) {
    auto p = pencere_yap();
    const Json kayit{{"ad", "Club card"}, {"genislik_mm", 30.0}, {"yukseklik_mm", 40.0}};
    p->ozel_olcu_ekle(kayit);
    EXPECT_EQ(p->_secili_olcu().kod, "ozel_1");
    EXPECT_EQ(ayarlar::al("sablon"), "ozel_1");
    EXPECT_TRUE(p->_ozel_sil_eylemi->isEnabled());
    // Written at once, with the template chosen before still under sablon.
    Json dosya = ayar_dosyasi();
    EXPECT_EQ(dosya["ozel_olculer"], Json::array({{{"kod", "ozel_1"},
                                                   {"ad", "Club card"},
                                                   {"genislik_mm", 30.0},
                                                   {"yukseklik_mm", 40.0}}}));
    EXPECT_EQ(dosya["sablon"], "tr_biyometrik");

    // A record the size check refuses changes nothing.
    EXPECT_THROW(p->ozel_olcu_ekle(Json{{"ad", ""}, {"genislik_mm", 30.0}, {"yukseklik_mm", 40.0}}),
                 GecersizDeger);
    EXPECT_EQ(p->_ozel_olculer.size(), 1u);

    // Numbers: the highest plus one, and a deleted highest is given again.
    p->ozel_olcu_ekle(kayit);
    p->ozel_olcu_ekle(kayit);
    EXPECT_EQ(p->_secili_olcu().kod, "ozel_3");
    p->ozel_olcu_sil();
    EXPECT_EQ(p->_secili_olcu().kod, "tr_biyometrik");
    EXPECT_FALSE(p->_ozel_sil_eylemi->isEnabled());
    p->ozel_olcu_ekle(kayit);
    EXPECT_EQ(p->_secili_olcu().kod, "ozel_3");

    // The question: Escape keeps the size, "Delete" removes it from the file.
    auto vazgec = test::kutuyu_yanitla("Cancel");
    p->ozel_olcu_sil_iste();
    EXPECT_TRUE(vazgec->goruldu);
    EXPECT_EQ(vazgec->metin, "Delete the size “Club card”? This cannot be undone.");
    EXPECT_EQ(vazgec->bicim, Qt::PlainText);
    EXPECT_EQ(p->_ozel_olculer.size(), 3u);
    test::modal_yanitla([](QWidget* kutu) {
        QKeyEvent tus(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(kutu, &tus);
    });
    p->ozel_olcu_sil_iste();
    EXPECT_EQ(p->_ozel_olculer.size(), 3u);
    auto sil = test::kutuyu_yanitla("Delete");
    p->ozel_olcu_sil_iste();
    EXPECT_TRUE(sil->goruldu);
    EXPECT_EQ(p->_ozel_olculer.size(), 2u);
    EXPECT_EQ(p->_secili_olcu().kod, "tr_biyometrik");
    const Json ayar = ayar_dosyasi();
    for (const Json& k : ayar["ozel_olculer"]) EXPECT_NE(k["kod"], "ozel_3");

    // Nothing is asked for a document template.
    p->ozel_olcu_sil_iste();
    EXPECT_EQ(p->_ozel_olculer.size(), 2u);
}

TEST_F(AnaPencereTesti, SablonMetinleri) {
    ORNEKLER_GEREKIR();
    ANA_MODELLER_GEREKIR();
    AnaPencere p(karisik_sablonlar(klasor));
    p._algilayici = test::ortak_tutucu();
    ac_bekle(p, ornek("obama.jpg"));
    ASSERT_TRUE(p._oturum);

    // A document template whose conditions are a warning: shown outright.
    EXPECT_EQ(p._sablon_bilgi->text(),
              "50 × 60 mm\nSource: sivaspsikoteknik.com, checked on 17 December 2026");
    EXPECT_FALSE(p._kullanim->isHidden());
    EXPECT_TRUE(p._sartlar->isHidden());
    const QStringList satirlar = p.kullanim_metni().split('\n');
    // Heading, summary, one line per note.
    ASSERT_EQ(satirlar.size(), 2 + qsizetype(p._secili_olcu().kullanim_notu.size()));
    EXPECT_EQ(satirlar[0].toStdString(), ceviri::D("panel.kullanim.uyari").toStdString());
    EXPECT_EQ(satirlar[1].toStdString(), ceviri::D("sablon.tr_biyometrik.ozet").toStdString());
    EXPECT_TRUE(satirlar[2].startsWith(QChar(0x201C)));
    EXPECT_TRUE(satirlar[2].endsWith(QChar(0x201D)));
    EXPECT_EQ(p._kilavuz->text().toStdString(), ceviri::D("kilavuz.sac_bitimi_cene").toStdString());

    // A general template: no conditions, no source.
    p._sablon->setCurrentIndex(2);
    EXPECT_EQ(p._sablon_bilgi->text().toStdString(),
              "35 × 45 mm\n" + ceviri::D("panel.genel_notu").toStdString());
    EXPECT_TRUE(p.kullanim_metni().isEmpty());
    EXPECT_TRUE(p._kullanim->isHidden());
    EXPECT_TRUE(p._sartlar->isHidden());
    EXPECT_EQ(p._kilavuz->text().toStdString(), ceviri::D("kilavuz.genel").toStdString());

    // Informative conditions wait behind the closed toggle.
    p._sablon->setCurrentIndex(4);
    EXPECT_FALSE(p._sartlar->isHidden());
    EXPECT_FALSE(p._sartlar->isChecked());
    EXPECT_EQ(p._sartlar->arrowType(), Qt::RightArrow);
    EXPECT_TRUE(p._kullanim->isHidden());
    EXPECT_TRUE(p.kullanim_metni().startsWith(ceviri::D("panel.kullanim.bilgi")));
    p._sartlar->setChecked(true);
    EXPECT_EQ(p._sartlar->arrowType(), Qt::DownArrow);
    EXPECT_FALSE(p._kullanim->isHidden());
    // Showing another template closes it again.
    p._sablon->setCurrentIndex(0);
    p._sablon->setCurrentIndex(4);
    EXPECT_FALSE(p._sartlar->isChecked());
    EXPECT_TRUE(p._kullanim->isHidden());

    // A user size: its own line and the guide text by its head definition.
    p.ozel_olcu_ekle(Json{{"ad", "Club"},
                          {"genislik_mm", 30.5},
                          {"yukseklik_mm", 40.0},
                          {"bas_mm", {20.0, 30.0}},
                          {"bas_tanimi", "tepe"}});
    EXPECT_EQ(p._sablon_bilgi->text().toStdString(),
              "30.5 × 40 mm\n" + ceviri::D("panel.ozel_notu").toStdString());
    EXPECT_EQ(p._kilavuz->text().toStdString(), ceviri::D("kilavuz.ozel.tepe").toStdString());
    p.ozel_olcu_ekle(Json{{"ad", "Plain"}, {"genislik_mm", 30.0}, {"yukseklik_mm", 40.0}});
    EXPECT_EQ(p._kilavuz->text().toStdString(), ceviri::D("kilavuz.ozel.aralik_yok").toStdString());
}

TEST_F(AnaPencereTesti, SablonDegisimiAcikFotografa) {
    ORNEKLER_GEREKIR();
    ANA_MODELLER_GEREKIR();
    auto p = pencere_yap();
    // Without a photo only the selection and the setting change.
    p->_sablon->setCurrentIndex(p->_sablon->findData("icao_genel"));
    EXPECT_EQ(ayarlar::al("sablon"), "icao_genel");
    EXPECT_TRUE(p->_sablon_bilgi->text().isEmpty());

    ac_bekle(*p, ornek("obama.jpg"));
    ASSERT_TRUE(p->_oturum);
    EXPECT_EQ(p->_oturum->olcu.kod, "icao_genel");
    const double en = p->_oturum->cerceve().genislik_mm;
    EXPECT_DOUBLE_EQ(en, 35.0);
    p->_sart_onayli = "icao_genel";
    p->_sablon->setCurrentIndex(p->_sablon->findData("us_pasaport_vize"));
    EXPECT_EQ(p->_oturum->olcu.kod, "us_pasaport_vize");
    EXPECT_FALSE(p->_sart_onayli);
    EXPECT_DOUBLE_EQ(p->_oturum->cerceve().genislik_mm, 51.0);
    EXPECT_EQ(p->_kilavuz->text().toStdString().rfind("Put the line on the top of the head", 0),
              0u);
    // The findings follow: the usage note is the template's.
    bool kullanim = false;
    for (const Bulgu& b : p->_bulgular)
        if (b.kod == "kullanim") kullanim = true;
    EXPECT_TRUE(kullanim);

    // Adding a size with a photo open applies it at once.
    p->_sart_onayli = "us_pasaport_vize";
    p->ozel_olcu_ekle(Json{{"ad", "Club"}, {"genislik_mm", 30.0}, {"yukseklik_mm", 40.0}});
    EXPECT_EQ(p->_oturum->olcu.kod, "ozel_1");
    EXPECT_FALSE(p->_sart_onayli);
    EXPECT_DOUBLE_EQ(p->_oturum->cerceve().yukseklik_mm, 40.0);
}

}  // namespace
}  // namespace vesikon
