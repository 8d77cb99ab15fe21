// The batch road through the real main window: a drop of mixed photos (a
// cut-off file, a picture without a face, two people, clean portraits, one
// of them stored on its side with an orientation tag, as phones do, under a
// Turkish name), save all with its summary and a folder of a Turkish name, a
// walk through the queue with work kept per photo, and a second save into the
// same folder under free names; and photos of Turkish names saved onto a FAT
// stick that takes no such letter.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <map>
#include <opencv2/core.hpp>
#include <set>

#include "arayuz/ana_pencere.h"
#include "cekirdek/birim.h"
#include "kabuk/ceviri.h"
#include "sistem/goruntu.h"
#include "sistem/jpeg.h"
#include "testler/arayuz/ana_pencere_duzeni.h"
#include "testler/ornekler.h"
#include "testler/sistem/fuse_fat.h"
#include "testler/sistem/goruntu_deneme.h"

namespace vesikon {
namespace {

using test::bekle;
using test::dosya_baytlari;
namespace fs = std::filesystem;

using TopluYol = test::AnaPencereTesti;

std::map<std::string, std::string> klasordekiler(const fs::path& klasor) {
    std::map<std::string, std::string> sonuc;
    for (const auto& g : fs::directory_iterator(klasor))
        sonuc[g.path().filename()] = dosya_baytlari(g.path());
    return sonuc;
}

void acik_bekle(AnaPencere& p, const fs::path& yol) {
    ASSERT_TRUE(bekle([&] { return p._is == nullptr && p._oturum && p._oturum->yol == yol; }))
        << yol.filename();
}

TEST_F(TopluYol, KarisikFotograflarKlasoreYazilir) {
    ORNEKLER_GEREKIR();
    ANA_MODELLER_GEREKIR();
    auto p = pencere_yap();
    p->show();
    p->_sablon->setCurrentIndex(p->_sablon->findData("icao_genel"));
    ASSERT_EQ(p->_secili_olcu().kod, "icao_genel");
    const fs::path obama = ornek("obama.jpg");
    const fs::path kesik = klasor / "kesik.jpg";
    const std::string obama_baytlari = dosya_baytlari(obama);
    test::dosya_yaz(kesik, obama_baytlari.substr(0, obama_baytlari.size() / 2));
    const fs::path duz = test::yuzsuz_foto(klasor);
    const fs::path iki = ornek("two_people.jpg");
    const fs::path biden = ornek("biden.jpg");
    // The same portrait lying on its side, with the tag that stands it up.
    const fs::path telefon = klasor / "telefondan çekim.jpg";
    cv::Mat yan;
    cv::rotate(oku(biden), yan, cv::ROTATE_90_COUNTERCLOCKWISE);
    test::dosya_yaz(telefon, deneme::yon_ekle(jpg_kodla(yan, 72), 6));
    const auto ozgunler = klasordekiler(klasor);
    const fs::path cikti = klasor / "Çıktılar";
    fs::create_directory(cikti);

    // One drop of all six; the first opens.
    test::Surukleme birakma({obama, kesik, duz, iki, biden, telefon});
    ASSERT_TRUE(birakma.girer(*p));
    birakma.birak(*p);
    acik_bekle(*p, obama);
    EXPECT_EQ(p->_kuyruk_etiketi->text(), "Photo 1 of 6");

    // Saved at once: the cut-off file is listed and never written, the
    // photos with warnings are named, and all prepared ones go to the folder.
    test::TopluAkis t = test::hepsini_kaydet(*p, "Save all", cikti);
    ASSERT_TRUE(t.ozet);
    EXPECT_EQ(t.giris.toStdString(),
              "Photos in this batch: 6. Please check the following before saving.");
    EXPECT_TRUE(t.liste.startsWith("Photos that need a look: 3\n1. obama.jpg\n"))
        << t.liste.toStdString();
    for (const char* ad : {"\n3. duz.png\n", "\n4. two_people.jpg\n"})
        EXPECT_TRUE(t.liste.contains(ad)) << ad << "\n" << t.liste.toStdString();
    EXPECT_TRUE(
        t.liste.contains("Photos that could not be prepared and will not be saved: 1\n"
                         "2. kesik.jpg: " +
                         ceviri::D("goruntu.hata.kesik")))
        << t.liste.toStdString();
    EXPECT_EQ(t.secenekler, (QStringList{"Save all 5 (3 need a look)",
                                         "Save only the 2 without warnings", "Back"}));
    EXPECT_EQ(t.baslangic.toStdString(), klasor.string());
    EXPECT_EQ(p->_durum->text(), "Photos saved: 5");
    const std::vector<std::string> adlar{
        "obama-vesikon-icao_genel.jpg", "duz-vesikon-icao_genel.jpg",
        "two_people-vesikon-icao_genel.jpg", "biden-vesikon-icao_genel.jpg",
        "telefondan çekim-vesikon-icao_genel.jpg"};
    const auto ilk = klasordekiler(cikti);
    ASSERT_EQ(ilk.size(), 5u);
    for (const auto& ad : adlar) {
        SCOPED_TRACE(ad);
        ASSERT_TRUE(ilk.contains(ad));
        const auto b = test::jpeg_basligi(ilk.at(ad));
        EXPECT_EQ(b.genislik, mm_px(35, 300));
        EXPECT_EQ(b.yukseklik, mm_px(45, 300));
        EXPECT_EQ(b.birim, 1);
        EXPECT_EQ(b.x_yogunluk, 300);
        EXPECT_EQ(b.y_yogunluk, 300);
        EXPECT_TRUE(b.ek_isaretler.empty());
    }
    // The phone's portrait comes out upright, as its upright twin does.
    const cv::Mat dik = oku(cikti / "biden-vesikon-icao_genel.jpg");
    const cv::Mat yatik = oku(cikti / "telefondan çekim-vesikon-icao_genel.jpg");
    EXPECT_LT(cv::norm(dik, yatik, cv::NORM_L1) / static_cast<double>(dik.total() * 3), 8.0);

    // Walking the queue: the cut-off file leaves when its turn comes.
    auto yanit = test::kutuyu_yanitla();
    p->_sonraki->click();
    ASSERT_TRUE(bekle([&] { return yanit->goruldu; }));
    ASSERT_TRUE(bekle([&] { return p->_is == nullptr; }));
    EXPECT_EQ(yanit->metin.toStdString(),
              "“kesik.jpg” could not be opened and has left the queue. " +
                  ceviri::D("goruntu.hata.kesik").toStdString());
    EXPECT_EQ(p->_oturum->yol, obama);
    EXPECT_EQ(p->_kuyruk_etiketi->text(), "Photo 1 of 5");
    p->_sonraki->click();
    acik_bekle(*p, duz);
    EXPECT_FALSE(p->_oturum->yuz_var());
    p->_sonraki->click();
    acik_bekle(*p, iki);
    EXPECT_EQ(p->_oturum->yuz_sayisi, 2);
    p->_ayar_dugmeleri[0]->click();
    p->_onayla->click();
    p->_sonraki->click();
    acik_bekle(*p, biden);
    p->_onayla->click();
    p->_onceki->click();
    acik_bekle(*p, iki);
    EXPECT_DOUBLE_EQ(p->_oturum->ayar.yakinlik, 1.05);
    EXPECT_TRUE(p->_oturum->cizgi_onayli);

    // Saved again into the same folder: new names, the first files untouched,
    // and the work kept on a photo is in its file.
    t = test::hepsini_kaydet(*p, "Save all", cikti);
    ASSERT_TRUE(t.ozet);
    EXPECT_EQ(t.giris.toStdString(),
              "Photos in this batch: 5. Please check the following before saving.");
    EXPECT_EQ(p->_durum->text(), "Photos saved: 5");
    const auto ikinci = klasordekiler(cikti);
    ASSERT_EQ(ikinci.size(), 10u);
    for (const auto& ad : adlar) {
        SCOPED_TRACE(ad);
        EXPECT_EQ(ikinci.at(ad), ilk.at(ad));
        const std::string yeni = ad.substr(0, ad.size() - 4) + " (2).jpg";
        ASSERT_TRUE(ikinci.contains(yeni));
        EXPECT_EQ(test::jpeg_basligi(ikinci.at(yeni)).x_yogunluk, 300);
    }
    EXPECT_EQ(ikinci.at("obama-vesikon-icao_genel (2).jpg"),
              ilk.at("obama-vesikon-icao_genel.jpg"));
    EXPECT_NE(ikinci.at("two_people-vesikon-icao_genel (2).jpg"),
              ilk.at("two_people-vesikon-icao_genel.jpg"));

    // The photos themselves are as they were, with nothing written beside them.
    fs::remove_all(cikti);
    EXPECT_EQ(klasordekiler(klasor), ozgunler);
}

// Save-all onto a FAT stick mounted through FUSE, which takes no letter
// beyond ASCII in a name: every photo of a Turkish name is written, under its
// name fitted, numbered past a file of that name already on the stick, which
// stays.
TEST_F(TopluYol, TurkceAdlarFuseFatBellegeYazilir) {
    ORNEKLER_GEREKIR();
    ANA_MODELLER_GEREKIR();
    const deneme::FuseFat bellek(klasor / "fat");
    if (!bellek.neden().empty()) GTEST_SKIP() << "no FAT stick through FUSE: " << bellek.neden();
    auto p = pencere_yap();
    p->_sablon->setCurrentIndex(p->_sablon->findData("icao_genel"));
    std::vector<fs::path> fotolar;
    for (const char* ad : {"Ayşe Çelik.jpg", "Gökçe Işık.jpg", "İğdır ş.jpg"}) {
        fotolar.push_back(klasor / ad);
        fs::copy_file(ornek("biden.jpg"), fotolar.back());
    }
    test::dosya_yaz(bellek.kok() / "Ayse Celik-vesikon-icao_genel.jpg", "eski");
    p->kuyruk_ac(fotolar);
    acik_bekle(*p, fotolar[0]);

    // A warning the run shows is noted and closed: it fails the test, not stalls it.
    QStringList uyarilar;
    QTimer gozcu;
    QObject::connect(&gozcu, &QTimer::timeout, [&] {
        if (auto* kutu = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            uyarilar << kutu->text();
            kutu->reject();
        }
    });
    gozcu.start(20);
    const test::TopluAkis t = test::hepsini_kaydet(*p, {}, bellek.kok());
    EXPECT_FALSE(t.ozet);
    EXPECT_TRUE(t.klasor_soruldu);
    EXPECT_EQ(p->_durum->text().toStdString(), "Photos saved: 3");
    EXPECT_TRUE(uyarilar.isEmpty()) << uyarilar.join('\n').toStdString();

    const auto yazilan = klasordekiler(bellek.kok());
    std::set<std::string> adlar;
    for (const auto& [ad, bayt] : yazilan) adlar.insert(ad);
    EXPECT_EQ(adlar,
              (std::set<std::string>{
                  "Ayse Celik-vesikon-icao_genel.jpg", "Ayse Celik-vesikon-icao_genel (2).jpg",
                  "Gokce Isik-vesikon-icao_genel.jpg", "Igdir s-vesikon-icao_genel.jpg"}));
    EXPECT_EQ(yazilan.at("Ayse Celik-vesikon-icao_genel.jpg"), "eski");
    for (const char* ad : {"Ayse Celik-vesikon-icao_genel (2).jpg",
                           "Gokce Isik-vesikon-icao_genel.jpg", "Igdir s-vesikon-icao_genel.jpg"})
        if (yazilan.contains(ad)) {
            EXPECT_EQ(test::jpeg_basligi(yazilan.at(ad)).x_yogunluk, 300) << ad;
        }
}

}  // namespace
}  // namespace vesikon
