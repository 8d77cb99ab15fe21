// Saving the framed photo and the 10x15 sheet from the main window: the
// files as written, the warnings question and its conditions, and every
// refusal, with the opened photo left as it was.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <optional>
#include <set>

#include "arayuz/ana_pencere.h"
#include "cekirdek/birim.h"
#include "cekirdek/json_dosya.h"
#include "testler/arayuz/ana_pencere_duzeni.h"
#include "testler/ornekler.h"

namespace vesikon {
namespace {

using test::Akis;
using test::AnaPencereTesti;
using test::kaydet;
using test::modal_yanitla;
namespace fs = std::filesystem;

void sablon_sec(AnaPencere& p, const char* kod) {
    p._sablon->setCurrentIndex(p._sablon->findData(kod));
    ASSERT_EQ(p._secili_olcu().kod, kod);
}

TEST_F(AnaPencereTesti, FotografVeSayfaDosyalari) {
    ORNEKLER_GEREKIR();
    ANA_MODELLER_GEREKIR();
    auto p = pencere_yap();
    const fs::path foto = ornek("biden.jpg");
    const std::string ozgun = test::dosya_baytlari(foto);
    sablon_sec(*p, "icao_genel");
    ac_bekle(*p, foto);
    ASSERT_TRUE(uyari_cumleleri(p->_bulgular).isEmpty()) << "the sample frames cleanly";

    for (const int dpi : {300, 600}) {
        SCOPED_TRACE(dpi);
        p->_dpi->setCurrentIndex(p->_dpi->findData(dpi));
        const auto once = satir_sayisi();
        const fs::path hedef = klasor / ("foto-" + std::to_string(dpi) + ".JPEG");
        // No warning and no conditions: the file dialog comes at once. The
        // small face holds too few pixels for 600 dpi, which is asked about.
        const QString dugme = dpi == 300 ? QString() : QString("Save anyway");
        ASSERT_EQ(uyari_cumleleri(p->_bulgular).isEmpty(), dpi == 300);
        const Akis a = kaydet([&] { p->fotograf_kaydet(); }, dugme, hedef);
        EXPECT_EQ(a.oneri.toStdString(), (klasor / "vesikon-icao_genel.jpg").string());
        EXPECT_EQ(a.filtre, "JPEG images (*.jpg *.jpeg)");
        const auto b = test::jpeg_basligi(test::dosya_baytlari(hedef));
        EXPECT_EQ(b.genislik, mm_px(35, dpi));
        EXPECT_EQ(b.yukseklik, mm_px(45, dpi));
        EXPECT_EQ(b.birim, 1);
        EXPECT_EQ(b.x_yogunluk, dpi);
        EXPECT_EQ(b.y_yogunluk, dpi);
        EXPECT_TRUE(b.ek_isaretler.empty());
        EXPECT_EQ(p->_durum->text(), "Saved.");
        const auto satirlar = yeni_satirlar(once);
        EXPECT_EQ(
            sayim(satirlar, "INFO     vesikon.arayuz.ana_pencere: kaydedildi: icao_genel dpi=" +
                                std::to_string(dpi)),
            1);
        // No path or file name goes to the log.
        for (const auto& s : satirlar) EXPECT_EQ(s.find("foto-"), std::string::npos);

        // 35 x 45 mm: four copies upright beat three landscape.
        const fs::path sayfa = klasor / ("sayfa-" + std::to_string(dpi) + ".jpg");
        const Akis s = kaydet([&] { p->sayfa_kaydet(); }, dugme, sayfa);
        EXPECT_EQ(s.oneri.toStdString(), (klasor / "vesikon-icao_genel-10x15.jpg").string());
        const auto sb = test::jpeg_basligi(test::dosya_baytlari(sayfa));
        EXPECT_EQ(sb.genislik, mm_px(100, dpi));
        EXPECT_EQ(sb.yukseklik, mm_px(150, dpi));
        EXPECT_EQ(sb.x_yogunluk, dpi);
        EXPECT_TRUE(sb.ek_isaretler.empty());
    }

    // 50 x 60 mm lies landscape (two copies either way; landscape wins).
    sablon_sec(*p, "tr_biyometrik");
    p->_dpi->setCurrentIndex(0);
    const fs::path genis = klasor / "genis.jpg";
    kaydet([&] { p->sayfa_kaydet(); }, "Save anyway", genis);
    const auto gb = test::jpeg_basligi(test::dosya_baytlari(genis));
    EXPECT_EQ(gb.genislik, 1772);
    EXPECT_EQ(gb.yukseklik, 1181);
    EXPECT_EQ(test::dosya_baytlari(foto), ozgun);
}

TEST_F(AnaPencereTesti, SartlarFotografVeSablonBasinaBirKez) {
    ORNEKLER_GEREKIR();
    ANA_MODELLER_GEREKIR();
    ayarlar::ata("sablon", "in_pasaport");
    AnaPencere p(test::sartli_sablonlar(klasor));
    p._algilayici = test::ortak_tutucu();
    ac_bekle(p, ornek("biden.jpg"));
    ASSERT_EQ(p._secili_olcu().kod, "in_pasaport");
    ASSERT_TRUE(uyari_cumleleri(p._bulgular).isEmpty());
    const fs::path hedef = klasor / "cikti.jpg";
    const auto kaydet_foto = [&] { p.fotograf_kaydet(); };

    // Back: nothing written or logged, and the next save asks again.
    auto once = satir_sayisi();
    Akis a = kaydet(kaydet_foto, "Back", std::nullopt);
    ASSERT_TRUE(a.kutu);
    EXPECT_FALSE(a.dialog);
    const QStringList satirlar = a.kutu_metni.split('\n');
    ASSERT_EQ(satirlar.size(), 5);  // heading, summary, three sentences
    EXPECT_EQ(satirlar[0], "Conditions of this size:");
    EXPECT_EQ(satirlar[1].toStdString(), ceviri::D("sablon.in_pasaport.ozet").toStdString());
    EXPECT_TRUE(satirlar[2].startsWith(QStringLiteral("\u2022 \u201C")));
    EXPECT_TRUE(satirlar[2].endsWith(QChar(0x201D)));
    EXPECT_FALSE(fs::exists(hedef));
    EXPECT_TRUE(yeni_satirlar(once).empty());

    // Accepted, then the file dialog cancelled: still accepted.
    a = kaydet(kaydet_foto, "Save anyway", std::nullopt);
    EXPECT_TRUE(a.kutu);
    EXPECT_TRUE(a.dialog);
    EXPECT_EQ(p._sart_onayli, "in_pasaport");
    a = kaydet(kaydet_foto, {}, hedef);
    EXPECT_FALSE(a.kutu);
    EXPECT_TRUE(fs::exists(hedef));

    // Another resolution keeps the acceptance; another template and back, or
    // another photo, does not.
    p._dpi->setCurrentIndex(1);
    p._dpi->setCurrentIndex(0);
    EXPECT_FALSE(kaydet(kaydet_foto, {}, std::nullopt).kutu);
    sablon_sec(p, "icao_genel");
    sablon_sec(p, "in_pasaport");
    EXPECT_TRUE(kaydet(kaydet_foto, "Back", std::nullopt).kutu);
    kaydet(kaydet_foto, "Save anyway", std::nullopt);
    ac_bekle(p, ornek("biden.jpg", "biden2.jpg"));
    EXPECT_FALSE(p._sart_onayli);
    EXPECT_TRUE(kaydet(kaydet_foto, "Back", std::nullopt).kutu);
}

TEST_F(AnaPencereTesti, FotografUyarilariHerKaydetmede) {
    ORNEKLER_GEREKIR();
    ANA_MODELLER_GEREKIR();
    auto p = pencere_yap();
    ac_bekle(*p, ornek("obama.jpg"));
    const QStringList uyarilar = uyari_cumleleri(p->_bulgular);
    ASSERT_FALSE(uyarilar.isEmpty());
    for (int tur = 0; tur < 2; ++tur) {
        SCOPED_TRACE(tur);
        const Akis a = kaydet([&] { p->fotograf_kaydet(); }, "Save anyway", std::nullopt);
        ASSERT_TRUE(a.kutu);
        const QStringList bolumler = a.kutu_metni.split("\n\n");
        ASSERT_EQ(bolumler.size(), 2);
        // The photo's warnings, never the usage note, then the conditions
        // again even once accepted.
        QStringList foto{"The photo:"};
        for (const QString& u : uyarilar) foto << QStringLiteral("\u2022 ") + u;
        EXPECT_EQ(bolumler[0], foto.join('\n'));
        EXPECT_TRUE(bolumler[1].startsWith("Conditions of this size:\n"));
        EXPECT_EQ(p->_sart_onayli, "tr_biyometrik");
    }
}

TEST_F(AnaPencereTesti, KaydetmeRetleri) {
    ORNEKLER_GEREKIR();
    ANA_MODELLER_GEREKIR();
    auto p = pencere_yap();
    const fs::path foto = ornek("biden.jpg");
    const std::string ozgun = test::dosya_baytlari(foto);
    sablon_sec(*p, "icao_genel");
    ac_bekle(*p, foto);

    // The writers: extension first, then the opened photo itself.
    const struct {
        fs::path hedef;
        const char* kod;
    } durumlar[] = {
        {klasor / "a.png", "uzanti"},
        {klasor / "uzantisiz", "uzanti"},
        {foto, "ozgun_dosya"},
        {klasor / "." / "biden.jpg", "ozgun_dosya"},
        {klasor / "yok" / "a.jpg", "yazilamadi"},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.hedef.string());
        for (const auto yaz : {&AnaPencere::fotograf_yaz, &AnaPencere::sayfa_yaz}) {
            try {
                ((*p).*yaz)(d.hedef);
                ADD_FAILURE() << "written";
            } catch (const GoruntuHatasi& h) {
                EXPECT_EQ(h.kod(), d.kod);
            }
        }
    }
    // A link to the photo is the photo.
    fs::create_symlink(foto, klasor / "bag.jpg");
    EXPECT_THROW(p->fotograf_yaz(klasor / "bag.jpg"), GoruntuHatasi);

    // Through the command: the box, the log line, the status kept.
    p->_durum->setText("before");
    for (const auto& [hedef, kod] :
         {std::pair{foto, std::string("ozgun_dosya")},
          std::pair{klasor / "yok" / "a.jpg", std::string("yazilamadi")}}) {
        SCOPED_TRACE(kod);
        const auto once = satir_sayisi();
        const Akis a = kaydet([&] { p->fotograf_kaydet(); }, {}, hedef, true);
        EXPECT_EQ(a.hata.toStdString(), ceviri::D("goruntu.hata." + kod).toStdString());
        EXPECT_EQ(a.hata_bicim, Qt::PlainText);
        EXPECT_EQ(sayim(yeni_satirlar(once), "kaydedilemedi: " + kod), 1);
        EXPECT_EQ(p->_durum->text(), "before");
    }
    EXPECT_EQ(test::dosya_baytlari(foto), ozgun);
    EXPECT_FALSE(fs::exists(klasor / "yok"));

    // A PNG photo chosen as its own target fails on the extension.
    ac_bekle(*p, ornek("obama_rgba.png"));
    try {
        p->fotograf_yaz(klasor / "obama_rgba.png");
        ADD_FAILURE() << "written";
    } catch (const GoruntuHatasi& h) {
        EXPECT_EQ(h.kod(), "uzanti");
    }
}

TEST_F(AnaPencereTesti, SayfayaSigmayanOlcuSorulmadanBildirilir) {
    ORNEKLER_GEREKIR();
    ANA_MODELLER_GEREKIR();
    auto p = pencere_yap();
    p->ozel_olcu_ekle(Json{{"ad", "Poster"}, {"genislik_mm", 200.0}, {"yukseklik_mm", 200.0}});
    ac_bekle(*p, ornek("obama.jpg"));
    const auto once = satir_sayisi();
    auto yanit = test::kutuyu_yanitla();
    p->sayfa_kaydet();
    ASSERT_TRUE(yanit->goruldu);
    EXPECT_EQ(yanit->metin.toStdString(), ceviri::D("kaydet.sayfa_sigmiyor").toStdString());
    EXPECT_TRUE(yeni_satirlar(once).empty());
    EXPECT_EQ(fs::directory_iterator(klasor) == fs::directory_iterator(), false);
    for (const auto& g : fs::directory_iterator(klasor))
        EXPECT_EQ(g.path().filename(), "obama.jpg");
    // The photo itself still saves.
    const Akis a = kaydet([&] { p->fotograf_kaydet(); }, "Save anyway", klasor / "poster.jpg");
    EXPECT_EQ(test::jpeg_basligi(test::dosya_baytlari(klasor / "poster.jpg")).genislik,
              mm_px(200, 300));
    EXPECT_EQ(a.oneri.toStdString(), (klasor / "vesikon-ozel_1.jpg").string());
}

// A name typed without an extension gets ".jpg", as the Windows dialog adds
// it; a name with another extension is still refused.
TEST_F(AnaPencereTesti, UzantisizAdJpgAlir) {
    ORNEKLER_GEREKIR();
    ANA_MODELLER_GEREKIR();
    auto p = pencere_yap();
    sablon_sec(*p, "icao_genel");
    ac_bekle(*p, ornek("biden.jpg"));
    ASSERT_TRUE(uyari_cumleleri(p->_bulgular).isEmpty()) << "no question before the dialog";
    const struct {
        void (AnaPencere::*komut)();
        const char* yazilan;
        const char* dosya;  // written, or none when refused
        int genislik;
    } satirlar[] = {
        {&AnaPencere::fotograf_kaydet, "foto600", "foto600.jpg", mm_px(35, 300)},
        {&AnaPencere::sayfa_kaydet, "sayfa", "sayfa.jpg", mm_px(100, 300)},
        {&AnaPencere::fotograf_kaydet, "foto.png", nullptr, 0},
    };
    for (const auto& s : satirlar) {
        SCOPED_TRACE(s.yazilan);
        const auto komut = [&] { ((*p).*s.komut)(); };
        if (!s.dosya) {
            const Akis a = kaydet(komut, {}, klasor / s.yazilan, true);
            EXPECT_EQ(a.hata.toStdString(), ceviri::D("goruntu.hata.uzanti").toStdString());
            continue;
        }
        test::KutuYakalayici kutular;
        kaydet(komut, {}, klasor / s.yazilan);
        EXPECT_TRUE(kutular.metinler.isEmpty()) << kutular.metinler.join('\n').toStdString();
        EXPECT_EQ(test::jpeg_basligi(test::dosya_baytlari(klasor / s.dosya)).genislik, s.genislik);
    }
    std::set<std::string> dosyalar;
    for (const auto& g : fs::directory_iterator(klasor)) dosyalar.insert(g.path().filename());
    EXPECT_EQ(dosyalar, (std::set<std::string>{"biden.jpg", "foto600.jpg", "sayfa.jpg"}));
}

// A bare name whose completed file exists is asked about by the program once
// the dialog has closed, whatever dialog the platform showed (the GTK one asks
// only about the name as typed); no opens the dialog again at that name. A
// name typed with its extension is asked about by the dialog alone.
TEST_F(AnaPencereTesti, UzantisizAdVarOlanDosyayiSorar) {
    ORNEKLER_GEREKIR();
    ANA_MODELLER_GEREKIR();
    auto p = pencere_yap();
    sablon_sec(*p, "icao_genel");
    ac_bekle(*p, ornek("biden.jpg"));
    ASSERT_TRUE(uyari_cumleleri(p->_bulgular).isEmpty()) << "no question before the dialog";
    const fs::path hedef = klasor / "pasaport.jpg";
    test::dosya_yaz(hedef, "eski");
    const auto diyalog_acik = [] {
        const auto pencereler = QApplication::topLevelWidgets();
        return std::any_of(pencereler.begin(), pencereler.end(), [](QWidget* w) {
            return qobject_cast<QFileDialog*>(w) && w->isVisible();
        });
    };

    for (const bool evet : {false, true}) {
        SCOPED_TRACE(evet);
        const auto once = satir_sayisi();
        QString metin, yeniden;
        bool soruldu = false;
        modal_yanitla([&](QWidget* diyalog) {
            modal_yanitla([&](QWidget* m) {
                auto* kutu = qobject_cast<QMessageBox*>(m);
                if (!kutu) {
                    ADD_FAILURE() << "no question";
                    return qobject_cast<QDialog*>(m)->reject();
                }
                soruldu = true;
                metin = kutu->text();
                EXPECT_FALSE(diyalog_acik()) << "asked by the dialog, about the name as typed";
                EXPECT_EQ(kutu->defaultButton(), kutu->button(QMessageBox::No));
                EXPECT_EQ(kutu->escapeButton(), kutu->button(QMessageBox::No));
                EXPECT_EQ(kutu->textFormat(), Qt::PlainText);
                if (evet) return kutu->button(QMessageBox::Yes)->click();
                modal_yanitla([&](QWidget* d) {
                    auto* ikinci = qobject_cast<QFileDialog*>(d);
                    if (ikinci) yeniden = ikinci->selectedFiles().value(0);
                    qobject_cast<QDialog*>(d)->reject();
                });
                QTest::keyClick(kutu, Qt::Key_Escape);
            });
            test::dosya_sec(diyalog, klasor / "pasaport");
        });
        p->fotograf_kaydet();
        EXPECT_TRUE(soruldu);
        EXPECT_EQ(metin, "pasaport.jpg already exists.\nDo you want to replace it?");
        EXPECT_EQ(sayim(yeni_satirlar(once), "kaydedildi: icao_genel dpi=300"), evet ? 1 : 0);
        if (evet) {
            EXPECT_EQ(test::jpeg_basligi(test::dosya_baytlari(hedef)).genislik, mm_px(35, 300));
        } else {
            EXPECT_EQ(test::dosya_baytlari(hedef), "eski");
            EXPECT_EQ(yeniden.toStdString(), (klasor / "pasaport").string());
        }
    }

    // Typed with its extension: the dialog's own question, and no second one.
    const fs::path buyuk = klasor / "pasaport.JPG";
    test::dosya_yaz(buyuk, "eski");
    std::optional<test::KutuYakalayici> sonra;
    modal_yanitla([&](QWidget* diyalog) {
        modal_yanitla([&](QWidget* m) {
            sonra.emplace();
            qobject_cast<QMessageBox*>(m)->button(QMessageBox::Yes)->click();
        });
        test::dosya_sec(diyalog, buyuk);
    });
    p->fotograf_kaydet();
    ASSERT_TRUE(sonra) << "the dialog did not ask";
    EXPECT_TRUE(sonra->metinler.isEmpty()) << sonra->metinler.join('\n').toStdString();
    EXPECT_EQ(test::jpeg_basligi(test::dosya_baytlari(buyuk)).genislik, mm_px(35, 300));
}

}  // namespace
}  // namespace vesikon
