// The batch queue of the main window: moving through it with the work kept
// per photo, photos that fail to open, and save-all with its question, its
// folder and its files, with the real detector on the sample photos.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "arayuz/ana_pencere.h"
#include "arayuz/toplu_pencereler.h"
#include "testler/arayuz/ana_pencere_duzeni.h"
#include "testler/ornekler.h"

namespace {
// How many files this thread looked at while it points somewhere.
thread_local long* stat_sayaci = nullptr;
}  // namespace

// Every stat() of this test program comes here, so a test can count the files
// a step looks at on its own thread (the opener's thread is not counted).
extern "C" int stat(const char* __restrict yol, struct stat* __restrict bilgi) noexcept {
    if (stat_sayaci) ++*stat_sayaci;
    return ::fstatat(AT_FDCWD, yol, bilgi, 0);
}

namespace vesikon {
namespace {

using test::AnaPencereTesti;
using test::bekle;
using test::hepsini_kaydet;
using test::modal_yanitla;
using test::TopluAkis;
namespace fs = std::filesystem;

// Waits until the queue's current photo has opened (or failed and left).
void sirayi_bekle(AnaPencere& p) {
    ASSERT_TRUE(bekle([&] { return p._is == nullptr; })) << "the opener did not end";
}

TEST_F(AnaPencereTesti, KuyrukIslerSaklanirVeGeriGelir) {
    ORNEKLER_GEREKIR();
    ANA_MODELLER_GEREKIR();
    auto p = pencere_yap();
    const fs::path a = ornek("obama.jpg"), b = ornek("biden.jpg");
    p->kuyruk_ac({a, b, a, klasor / "." / "obama.jpg"});
    // The save-all command comes on with the queue, before its photo opened.
    EXPECT_TRUE(p->_eylemler.at("hepsini_kaydet")->isEnabled());
    sirayi_bekle(*p);
    ASSERT_EQ(p->_kuyruk.size(), 2u);
    EXPECT_EQ(p->_kuyruk_sira, 0);
    EXPECT_FALSE(p->_kuyruk_cubugu->isHidden());
    EXPECT_EQ(p->_kuyruk_etiketi->text(), "Photo 1 of 2");
    EXPECT_FALSE(p->_onceki->isEnabled());
    EXPECT_TRUE(p->_sonraki->isEnabled());
    EXPECT_TRUE(p->_hepsini_dugmesi->isEnabled());
    ASSERT_TRUE(p->_oturum);
    EXPECT_EQ(p->_oturum->yol, a);

    // Work on the first photo, move on: the second opens fresh.
    p->_ayar_dugmeleri[0]->click();
    p->_onceki->click();  // out of range: nothing
    EXPECT_EQ(p->_kuyruk_sira, 0);
    p->_sonraki->click();
    // Moving again while it opens does nothing, nor does save-all.
    p->kuyruk_git(0);
    p->hepsini_kaydet();
    EXPECT_FALSE(p->_toplu_is);
    sirayi_bekle(*p);
    EXPECT_EQ(p->_kuyruk_sira, 1);
    EXPECT_EQ(p->_oturum->yol, b);
    EXPECT_EQ(p->_oturum->ayar, Ayar{});
    EXPECT_EQ(p->_kuyruk_etiketi->text(), "Photo 2 of 2");
    EXPECT_TRUE(p->_onceki->isEnabled());
    EXPECT_FALSE(p->_sonraki->isEnabled());
    ASSERT_TRUE(p->_kuyruk[0].durum);

    // Coming back puts the work back.
    p->_onceki->click();
    sirayi_bekle(*p);
    EXPECT_EQ(p->_oturum->yol, a);
    EXPECT_DOUBLE_EQ(p->_oturum->ayar.yakinlik, 1.05);

    // One photo opened on its own ends the queue.
    p->ac(b);
    EXPECT_TRUE(p->_kuyruk.empty());
    EXPECT_EQ(p->_kuyruk_sira, -1);
    EXPECT_TRUE(p->_kuyruk_cubugu->isHidden());
    EXPECT_FALSE(p->_eylemler.at("hepsini_kaydet")->isEnabled());
    sirayi_bekle(*p);
}

TEST_F(AnaPencereTesti, AyniDosyaTekKez) {
    ORNEKLER_GEREKIR();
    ANA_MODELLER_GEREKIR();
    auto p = pencere_yap();
    const fs::path a = ornek("obama.jpg");
    const fs::path buyuk = ornek("obama.jpg", "OBAMA.jpg");
    fs::create_symlink(a, klasor / "bag.jpg");
    p->kuyruk_ac({a, klasor / "bag.jpg", buyuk, klasor / ".." / klasor.filename() / "obama.jpg"});
    sirayi_bekle(*p);
    // A link is the same file; another file that differs only in case is not.
    ASSERT_EQ(p->_kuyruk.size(), 2u);
    EXPECT_EQ(p->_kuyruk[0].yol, a);
    EXPECT_EQ(p->_kuyruk[1].yol, buyuk);
}

// A large choice with repeats written every way a path can be: the first
// spelling of each file keeps its place, and building the queue looks at each
// path once, not at every earlier one again (the window is frozen meanwhile).
// The looks are counted, not timed, so a busy machine cannot tip the result.
TEST_F(AnaPencereTesti, BuyukKuyrukTekrarlariDogrusalAyiklar) {
    ORNEKLER_GEREKIR();
    ANA_MODELLER_GEREKIR();
    auto p = pencere_yap();
    const fs::path k = klasor / "cok";
    fs::create_directories(k / "alt");
    const fs::path ilk = ornek("obama.jpg");
    // `adet` files, each fourth one chosen again in one of four other ways,
    // and one link chosen before its file: the link keeps the place.
    const auto secim = [&](int adet) {
        std::vector<fs::path> yollar{ilk}, kalan{ilk};
        const fs::path dizi = k / std::to_string(adet);
        fs::create_directories(dizi);
        for (int i = 0; i < adet; ++i) {
            const std::string ad = "f" + std::to_string(i) + ".jpg";
            test::dosya_yaz(dizi / ad, "x");
            if (i == 1) {
                fs::create_symlink(dizi / ad, dizi / "once.jpg");
                yollar.push_back(dizi / "once.jpg");
                kalan.push_back(dizi / "once.jpg");
                yollar.push_back(dizi / ad);
                continue;
            }
            yollar.push_back(dizi / ad);
            kalan.push_back(dizi / ad);
            if (i % 4 != 0) continue;
            switch (i / 4 % 4) {
                case 0:
                    yollar.push_back(dizi / "." / ad);
                    break;
                case 1:
                    yollar.push_back(k / "alt" / ".." / dizi.filename() / ad);
                    break;
                case 2:
                    fs::create_symlink(dizi / ad, dizi / ("s" + ad));
                    yollar.push_back(dizi / ("s" + ad));
                    break;
                case 3:
                    fs::create_hard_link(dizi / ad, dizi / ("h" + ad));
                    yollar.push_back(dizi / ("h" + ad));
                    break;
            }
        }
        return std::pair{yollar, kalan};
    };
    const auto [az, az_kalan] = secim(160);
    const auto [cok, cok_kalan] = secim(1600);
    ASSERT_GT(cok.size(), 1900u);

    // Each path is looked at once; a constant few looks more (the photo on
    // screen) are no fault, a look per earlier path is.
    for (const auto& [yollar, kalan] : {std::pair{az, az_kalan}, std::pair{cok, cok_kalan}}) {
        long bakis = 0;
        stat_sayaci = &bakis;
        p->kuyruk_ac(yollar);
        stat_sayaci = nullptr;
        sirayi_bekle(*p);
        std::vector<fs::path> kuyruk;
        for (const KuyrukOgesi& o : p->_kuyruk) kuyruk.push_back(o.yol);
        EXPECT_EQ(kuyruk, kalan);
        EXPECT_GE(bakis, static_cast<long>(yollar.size())) << "the looks are not seen here";
        EXPECT_LE(bakis, static_cast<long>(yollar.size()) + 10) << yollar.size() << " paths";
    }
}

TEST_F(AnaPencereTesti, AcilamayanKuyrukFotografiCikar) {
    ORNEKLER_GEREKIR();
    ANA_MODELLER_GEREKIR();
    auto p = pencere_yap();
    const fs::path a = ornek("obama.jpg"), c = ornek("biden.jpg");
    const fs::path b = klasor / "notes.txt";
    test::dosya_yaz(b, "text");
    p->kuyruk_ac({a, b, c});
    sirayi_bekle(*p);
    ASSERT_EQ(p->_oturum->yol, a);

    // No box of the opener's own: one warning naming the file, after the
    // opener has ended; the window stays on the photo it shows.
    auto yanit = test::kutuyu_yanitla();
    p->_sonraki->click();
    ASSERT_TRUE(bekle([&] { return yanit->goruldu; }));
    sirayi_bekle(*p);
    EXPECT_EQ(yanit->metin.toStdString(),
              "“notes.txt” could not be opened and has left the queue. " +
                  ceviri::D("goruntu.hata.bicim").toStdString());
    EXPECT_EQ(yanit->bicim, Qt::PlainText);
    ASSERT_EQ(p->_kuyruk.size(), 2u);
    EXPECT_EQ(p->_kuyruk[1].yol, c);
    EXPECT_EQ(p->_kuyruk_sira, 0);
    EXPECT_EQ(p->_oturum->yol, a);
    EXPECT_EQ(p->_kuyruk_etiketi->text(), "Photo 1 of 2");

    // A new queue whose first photo fails while a photo outside it is shown:
    // after the warning it opens its new first photo.
    const fs::path d = ornek("two_people.jpg");
    yanit = test::kutuyu_yanitla();
    p->kuyruk_ac({klasor / "yok.jpg", d});
    ASSERT_TRUE(bekle([&] { return yanit->goruldu; }));
    ASSERT_TRUE(bekle([&] { return p->_is == nullptr && p->_oturum->yol == d; }));
    ASSERT_EQ(p->_kuyruk.size(), 1u);
    EXPECT_EQ(p->_kuyruk_sira, 0);
    EXPECT_EQ(p->_kuyruk_etiketi->text(), "Photo 1 of 1");
    EXPECT_FALSE(p->_onceki->isEnabled());
    EXPECT_FALSE(p->_sonraki->isEnabled());

    // The only entry failing: the bar goes, the photo on screen stays.
    yanit = test::kutuyu_yanitla();
    p->kuyruk_ac({klasor / "yok.jpg"});
    ASSERT_TRUE(bekle([&] { return yanit->goruldu; }));
    sirayi_bekle(*p);
    EXPECT_TRUE(p->_kuyruk.empty());
    EXPECT_TRUE(p->_kuyruk_cubugu->isHidden());
    EXPECT_FALSE(p->_eylemler.at("hepsini_kaydet")->isEnabled());
    EXPECT_EQ(p->_oturum->yol, d);
}

TEST_F(AnaPencereTesti, HepsiniKaydetSoruKlasorVeDosyalar) {
    ORNEKLER_GEREKIR();
    ANA_MODELLER_GEREKIR();
    auto p = pencere_yap();
    p->_sablon->setCurrentIndex(p->_sablon->findData("icao_genel"));
    const fs::path a = ornek("obama.jpg"), b = ornek("biden.jpg");
    const fs::path cikti = klasor / "cikti";
    fs::create_directories(cikti);
    test::dosya_yaz(cikti / "biden-vesikon-icao_genel.jpg", "keep me");
    p->kuyruk_ac({a, b});
    sirayi_bekle(*p);

    // The first photo's frame leaves the photo: it needs a look.
    TopluAkis t = hepsini_kaydet(*p, "Save only", cikti);
    ASSERT_TRUE(t.ozet);
    EXPECT_EQ(t.giris.toStdString(),
              "Photos in this batch: 2. Please check the following before saving.");
    EXPECT_TRUE(t.liste.startsWith("Photos that need a look: 1\n1. obama.jpg\n    \u2022 "))
        << t.liste.toStdString();
    EXPECT_EQ(t.secenekler, (QStringList{"Save all 2 (1 need a look)",
                                         "Save only the 1 without warnings", "Back"}));
    EXPECT_TRUE(t.klasor_soruldu);
    EXPECT_EQ(t.baslangic.toStdString(), klasor.string());
    EXPECT_EQ(p->_durum->text(), "Photos saved: 1");
    // Never over an existing file.
    EXPECT_EQ(test::dosya_baytlari(cikti / "biden-vesikon-icao_genel.jpg"), "keep me");
    EXPECT_TRUE(fs::exists(cikti / "biden-vesikon-icao_genel (2).jpg"));
    EXPECT_FALSE(fs::exists(cikti / "obama-vesikon-icao_genel.jpg"));

    // Back in the summary or a cancelled folder dialog writes nothing.
    const auto dosyalar = [&] {
        return std::distance(fs::directory_iterator(cikti), fs::directory_iterator());
    };
    const auto onceki = dosyalar();
    t = hepsini_kaydet(*p, {}, cikti);
    EXPECT_TRUE(t.ozet);
    EXPECT_FALSE(t.klasor_soruldu);
    t = hepsini_kaydet(*p, "Save all", std::nullopt);
    EXPECT_TRUE(t.klasor_soruldu);
    EXPECT_EQ(dosyalar(), onceki);
    EXPECT_EQ(p->_durum->text(), "Photos saved: 1");
}

TEST_F(AnaPencereTesti, HepsiniKaydetSartlarKuyrukBasinaBirKez) {
    ORNEKLER_GEREKIR();
    ANA_MODELLER_GEREKIR();
    ayarlar::ata("sablon", "in_pasaport");
    AnaPencere p(test::sartli_sablonlar(klasor));
    p._algilayici = test::ortak_tutucu();
    const fs::path b = ornek("biden.jpg");
    const fs::path cikti = klasor / "cikti";
    fs::create_directories(cikti);
    p.kuyruk_ac({b});
    sirayi_bekle(p);

    // A clean photo: only the conditions are asked, then the folder.
    TopluAkis t = hepsini_kaydet(p, {}, cikti);
    ASSERT_TRUE(t.ozet);
    EXPECT_TRUE(t.liste.startsWith("Conditions of this size:\n")) << t.liste.toStdString();
    EXPECT_EQ(t.secenekler, (QStringList{"Save the photos (1)", "Back"}));
    EXPECT_FALSE(p._toplu_sart_onayli);
    t = hepsini_kaydet(p, "Save the photos", std::nullopt);
    EXPECT_TRUE(t.klasor_soruldu);
    EXPECT_EQ(p._toplu_sart_onayli, "in_pasaport");
    // Accepted for this queue: the folder comes at once.
    t = hepsini_kaydet(p, {}, cikti);
    EXPECT_FALSE(t.ozet);
    EXPECT_TRUE(t.klasor_soruldu);
    EXPECT_TRUE(fs::exists(cikti / "biden-vesikon-in_pasaport.jpg"));
    // A new queue asks again.
    p.kuyruk_ac({b});
    sirayi_bekle(p);
    EXPECT_FALSE(p._toplu_sart_onayli);
    EXPECT_TRUE(hepsini_kaydet(p, {}, std::nullopt).ozet);
}

TEST_F(AnaPencereTesti, HepsiniKaydetIptalVeSilinenFotograf) {
    ORNEKLER_GEREKIR();
    ANA_MODELLER_GEREKIR();
    auto p = pencere_yap();
    p->_sablon->setCurrentIndex(p->_sablon->findData("icao_genel"));
    const fs::path a = ornek("biden.jpg"), b = ornek("biden.jpg", "ikinci.jpg");
    const fs::path cikti = klasor / "cikti";
    fs::create_directories(cikti);
    p->kuyruk_ac({a, b});
    sirayi_bekle(*p);

    // Cancelled: no question, no folder, no file.
    p->hepsini_kaydet();
    ASSERT_TRUE(p->_ilerleme);
    p->_ilerleme->reject();
    ASSERT_TRUE(bekle([&] { return p->_toplu_is == nullptr; }));
    EXPECT_EQ(p->_durum->text(), "Saving all was cancelled; nothing was written.");
    EXPECT_FALSE(p->_ilerleme);
    EXPECT_TRUE(fs::is_empty(cikti));

    // A queued photo gone from disk is listed and never written.
    fs::remove(b);
    TopluAkis t = hepsini_kaydet(*p, "Save the photos", cikti);
    ASSERT_TRUE(t.ozet);
    EXPECT_TRUE(t.liste.contains("2. ikinci.jpg: " + ceviri::D("goruntu.hata.okunamadi")))
        << t.liste.toStdString();
    EXPECT_EQ(t.secenekler, (QStringList{"Save the photos (1)", "Back"}));
    EXPECT_TRUE(fs::exists(cikti / "biden-vesikon-icao_genel.jpg"));
    EXPECT_FALSE(fs::exists(cikti / "ikinci-vesikon-icao_genel.jpg"));
}

}  // namespace
}  // namespace vesikon
