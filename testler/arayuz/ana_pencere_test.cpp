// The main window's frame, opening road, drops and refresh, headless with the
// real face detector on the sample photos.
#include "arayuz/ana_pencere.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTest>
#include <QUrl>

#include "arayuz/denetim_paneli.h"
#include "arayuz/tuval.h"
#include "testler/arayuz/ana_pencere_duzeni.h"
#include "testler/ornekler.h"

namespace vesikon {
namespace {

using test::AnaPencereTesti;
using test::bekle;
using test::Surukleme;
namespace fs = std::filesystem;

TEST_F(AnaPencereTesti, IlkAcilis) {
    auto p = pencere_yap();
    EXPECT_EQ(p->windowTitle(), "Vesikon");
    EXPECT_EQ(p->minimumSize(), QSize(800, 560));
    EXPECT_EQ(p->size(), QSize(1100, 720));
    EXPECT_TRUE(p->acceptDrops());
    EXPECT_EQ(p->_sayfalar->currentIndex(), 0);
    EXPECT_EQ(p->_durum->text(), "Ready");
    EXPECT_FALSE(p->_oturum);
    // isHidden() reports the bar's own hidden flag. isVisible() would be false for any child of a
    // window that is not on screen, so it could not show that the bar was hidden on purpose.
    EXPECT_TRUE(p->_kuyruk_cubugu->isHidden());
    EXPECT_TRUE(p->_ozet->text().isEmpty());
    EXPECT_EQ(p->_sablon->currentData().toString(), "tr_biyometrik");
    EXPECT_EQ(p->_dpi->currentData().toInt(), 300);
    ASSERT_EQ(p->_dpi->count(), 2);
    EXPECT_EQ(p->_dpi->itemText(1), "600 dpi");

    // Before any photo only the commands that need none are on.
    EXPECT_TRUE(p->_ac_eylemi->isEnabled());
    // at() throws when a key is missing, so a renamed command stops the test here, where
    // operator[] would insert an empty entry and dereference it.
    EXPECT_TRUE(p->_eylemler.at("coklu_ac")->isEnabled());
    EXPECT_TRUE(p->_eylemler.at("ozel_ekle")->isEnabled());
    EXPECT_FALSE(p->_fotograf_eylemi->isEnabled());
    EXPECT_FALSE(p->_sayfa_eylemi->isEnabled());
    EXPECT_FALSE(p->_eylemler.at("yerlesim")->isEnabled());
    EXPECT_FALSE(p->_eylemler.at("hepsini_kaydet")->isEnabled());
    EXPECT_FALSE(p->_ozel_sil_eylemi->isEnabled());

    // The right column keeps room for the panel and a scroll bar and does
    // not follow the window's width.
    const int sag = p->_sag->width();
    EXPECT_GE(p->_sag->minimumWidth(), 360);
    // Equal minimum and maximum widths make the column fixed: a layout can neither stretch nor
    // squeeze it, and the width gained by a larger window goes to the other column.
    EXPECT_EQ(p->_sag->minimumWidth(), p->_sag->maximumWidth());
    EXPECT_GE(p->_sag->minimumWidth(), p->_kaydirma->widget()->minimumSizeHint().width());
    p->resize(1400, 800);
    EXPECT_EQ(p->_sag->width(), sag);
    // Short texts: the least width, and a long template name does not widen
    // it past what the smallest window holds.
    EXPECT_EQ(sag, 360);
    EXPECT_LE(p->centralWidget()->minimumSizeHint().width(), 800);

    // Nothing on screen reads user text as markup.
    for (QLabel* etiket : {p->_durum, p->_kullanim, p->_sablon_bilgi, p->_kuyruk_etiketi})
        EXPECT_EQ(etiket->textFormat(), Qt::PlainText);
}

TEST_F(AnaPencereTesti, ReddedilenSablonDosyasiPencereYapmaz) {
    // The three files break at different depths: "[{" is not complete JSON, "[]" parses but lists
    // no size, and the last one parses to an entry that has a code and nothing else.
    const struct {
        const char* ad;
        std::string icerik;
    } durumlar[] = {{"bozuk", "[{"}, {"bos", "[]"}, {"gecersiz", R"([{"kod": "x"}])"}};
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const fs::path dosya = klasor / (std::string(d.ad) + ".json");
        test::dosya_yaz(dosya, d.icerik);
        // The braces matter. AnaPencere(dosya); as a statement would declare a new variable called
        // dosya instead of building a window from the path, and the file would not be read at all.
        EXPECT_ANY_THROW(AnaPencere{dosya});
    }
}

TEST_F(AnaPencereTesti, FotografAcilirVeDenetlenir) {
    ORNEKLER_GEREKIR();
    ANA_MODELLER_GEREKIR();
    auto p = pencere_yap();
    const fs::path yol = ornek("obama.jpg");
    // Counts the log lines before the opening, so that yeni_satirlar(once) later returns just what
    // this opening wrote and the count of 1 is not disturbed by earlier lines.
    const auto once = satir_sayisi();
    p->ac(yol);
    // While it opens: the open commands are off and a second opening is refused.
    EXPECT_FALSE(p->_ac_eylemi->isEnabled());
    EXPECT_FALSE(p->_ac_dugmesi->isEnabled());
    EXPECT_EQ(p->_durum->text(), "Opening the photo and looking for the face…");
    AcmaIsi* ilk = p->_is;
    // The worker's address serves as its identity. After the second ac() the same address must
    // still be in _is, which shows that the running opener was neither replaced nor restarted.
    // These checks have to come before bekle, which lets the opening finish.
    ASSERT_TRUE(ilk);
    p->ac(ornek("biden.jpg"));
    EXPECT_EQ(p->_is, ilk);
    ASSERT_TRUE(bekle([&] { return p->_is == nullptr; }));

    EXPECT_EQ(p->_sayfalar->currentIndex(), 1);
    EXPECT_EQ(p->_durum->text(), "Ready");
    EXPECT_TRUE(p->_ac_eylemi->isEnabled());
    EXPECT_TRUE(p->_fotograf_eylemi->isEnabled());
    EXPECT_TRUE(p->_sayfa_eylemi->isEnabled());
    EXPECT_TRUE(p->_eylemler.at("yerlesim")->isEnabled());
    ASSERT_TRUE(p->_oturum);
    EXPECT_EQ(p->_oturum->yol, yol);
    EXPECT_TRUE(p->_oturum->yuz_var());
    EXPECT_EQ(p->_oturum->olcu.kod, "tr_biyometrik");
    EXPECT_EQ(p->_oturum->dpi, 300);
    EXPECT_EQ(p->_tuval->oturum(), p->_oturum);
    // Small enough to be its own screen copy.
    EXPECT_EQ(p->_kucuk_olcek, 1.0);
    // The photo's longer side is 1137 px, below the 1600 px to which the larger photo in
    // BuyukFotografEkranKopyasiyla is reduced, so the scale stays 1. Equal data pointers mean that
    // both images share one buffer: drawing into one would also change the other.
    EXPECT_EQ(p->_kucuk.data, p->_bgr.data);
    EXPECT_EQ(sayim(yeni_satirlar(once), "fotograf acildi: 910x1137, yuz=1"), 1);

    // The refresh: findings in the checklist, counted on the summary button.
    ASSERT_FALSE(p->_bulgular.empty());
    EXPECT_EQ(p->_denetim_alani->liste->bulgular(), p->_bulgular);
    EXPECT_TRUE(p->_fon.has_value());
    // Recounts the findings independently of the window. UYARI and ARALIK_DISI both count as
    // warnings, BILGI as a note, and a finding with any other state is left out. One UYARI, one
    // ARALIK_DISI and two BILGI would give "Warnings: 2 · Notes: 2".
    int uyari = 0, bilgi = 0;
    for (const Bulgu& b : p->_bulgular) {
        uyari += b.durum == UYARI || b.durum == ARALIK_DISI;
        bilgi += b.durum == BILGI;
    }
    EXPECT_EQ(p->_ozet->text(), QString("Warnings: %1 · Notes: %2").arg(uyari).arg(bilgi));
    const QPixmap onizleme = p->_onizleme->pixmap();
    EXPECT_FALSE(onizleme.isNull());
    EXPECT_LE(std::max(onizleme.width(), onizleme.height()), 96);
    EXPECT_EQ(std::max(onizleme.width(), onizleme.height()), 96);

    // The guide line: unconfirmed, confirmed, then moved (which confirms too).
    EXPECT_EQ(p->_kilavuz_durumu->text().toStdString(), ceviri::D("kilavuz.onaysiz").toStdString());
    EXPECT_TRUE(p->_onayla->isEnabled());
    p->_onayla->click();
    EXPECT_TRUE(p->_oturum->cizgi_onayli);
    EXPECT_FALSE(p->_onayla->isEnabled());
    EXPECT_EQ(p->_kilavuz_durumu->text(), "The guide line is confirmed.");
    const Nokta once_cizgi = p->_oturum->cizgi;
    p->_cizgi_dugmeleri[0]->click();
    EXPECT_TRUE(p->_oturum->cizgi_elle);
    // Image rows are numbered downwards, so moving the line up makes y smaller. once_cizgi was
    // copied before the click and keeps the old position for the comparison.
    EXPECT_LT(p->_oturum->cizgi.y, once_cizgi.y);
    EXPECT_EQ(p->_cizgi_dugmeleri[0]->accessibleName(), "Move the guide line up");
}

TEST_F(AnaPencereTesti, AyarDugmeleriVeSinirlari) {
    ORNEKLER_GEREKIR();
    ANA_MODELLER_GEREKIR();
    auto p = pencere_yap();
    ac_bekle(*p, ornek("obama.jpg"));
    ASSERT_TRUE(p->_oturum);
    // The buttons are told apart by their place in the vector, so this order is a contract with
    // the window. The size is asserted first because the indexes 0 to 4 below are not checked.
    ASSERT_EQ(p->_ayar_dugmeleri.size(), 5u);
    QPushButton* yakin = p->_ayar_dugmeleri[0];
    QPushButton* uzak = p->_ayar_dugmeleri[1];
    QPushButton* sol = p->_ayar_dugmeleri[2];
    QPushButton* sag = p->_ayar_dugmeleri[3];
    QPushButton* otomatik = p->_ayar_dugmeleri[4];
    for (QPushButton* d : {yakin, uzak, sol, sag}) EXPECT_TRUE(d->autoRepeat());
    EXPECT_FALSE(otomatik->autoRepeat());

    yakin->click();
    EXPECT_DOUBLE_EQ(p->_oturum->ayar.yakinlik, 1.05);
    uzak->click();
    EXPECT_DOUBLE_EQ(p->_oturum->ayar.yakinlik, 1.0);
    // One click turns by 0.5 degrees, so 100 clicks would reach 50 if nothing stopped them at 30.
    // The later click on sol gives 29.5 at once, which shows that the surplus clicks were dropped
    // and not stored up beyond the limit.
    for (int i = 0; i < 100; ++i) sag->click();
    EXPECT_DOUBLE_EQ(p->_oturum->ayar.donme_derece, 30.0);
    for (int i = 0; i < 30; ++i) uzak->click();
    // The lower zoom limit. Starting from 1.0 with steps of about 0.05, 30 clicks are more than
    // enough to reach it, so the exact number of clicks does not matter.
    EXPECT_DOUBLE_EQ(p->_oturum->ayar.yakinlik, 0.4);
    sol->click();
    EXPECT_DOUBLE_EQ(p->_oturum->ayar.donme_derece, 29.5);

    // Automatic drops the corrections, never the guide line.
    p->_cizgi_dugmeleri[1]->click();
    const Nokta cizgi = p->_oturum->cizgi;
    otomatik->click();
    EXPECT_EQ(p->_oturum->ayar, Ayar{});
    EXPECT_EQ(p->_oturum->cizgi, cizgi);
    EXPECT_TRUE(p->_oturum->cizgi_onayli);
}

TEST_F(AnaPencereTesti, YuzsuzFotografCizgisiz) {
    ANA_MODELLER_GEREKIR();
    auto p = pencere_yap();
    ac_bekle(*p, test::yuzsuz_foto(klasor));
    ASSERT_TRUE(p->_oturum);
    EXPECT_FALSE(p->_oturum->yuz_var());
    EXPECT_FALSE(p->_onayla->isEnabled());
    for (QPushButton* d : p->_cizgi_dugmeleri) EXPECT_FALSE(d->isEnabled());
    EXPECT_EQ(p->_kilavuz_durumu->text().toStdString(), ceviri::D("kilavuz.yuz_yok").toStdString());
    // Without a face the guide line's controls are off, but the framing corrections still work:
    // one click on the first button takes the zoom from 1.0 to 1.05 as usual.
    p->_ayar_dugmeleri[0]->click();
    EXPECT_DOUBLE_EQ(p->_oturum->ayar.yakinlik, 1.05);
}

TEST_F(AnaPencereTesti, BuyukFotografEkranKopyasiyla) {
    ORNEKLER_GEREKIR();
    ANA_MODELLER_GEREKIR();
    auto p = pencere_yap();
    ac_bekle(*p, ornek("biden.jpg"));
    ASSERT_TRUE(p->_oturum);
    EXPECT_EQ(p->_bgr.rows, 2204);
    // The screen copy is reduced by its longer side: 1600 / 2204 is about 0.726, and 2204 rows
    // become 1600. The session keeps the full height of 2204, so positions taken from the screen
    // copy need this scale before they are used on the photo.
    EXPECT_DOUBLE_EQ(p->_kucuk_olcek, 1600.0 / 2204.0);
    EXPECT_EQ(p->_kucuk.rows, 1600);
    EXPECT_EQ(p->_oturum->yukseklik, 2204);
}

TEST_F(AnaPencereTesti, AcilamayanFotografUyariGosterir) {
    auto p = pencere_yap();
    const fs::path bozuk = klasor / "bozuk.jpg";
    test::dosya_yaz(bozuk, "not a photo at all");
    // The answer has to be arranged before the opening starts. The warning is modal and comes up
    // while events are being processed, and without a prepared answer it would stay open and hold
    // up the test.
    auto yanit = test::kutuyu_yanitla();
    ac_bekle(*p, bozuk);
    ASSERT_TRUE(bekle([&] { return yanit->goruldu; }));
    EXPECT_EQ(yanit->metin.toStdString(), ceviri::D("goruntu.hata.bozuk").toStdString());
    EXPECT_EQ(yanit->bicim, Qt::PlainText);
    // Nothing else changes: still the welcome page, ready, open allowed.
    EXPECT_EQ(p->_sayfalar->currentIndex(), 0);
    EXPECT_FALSE(p->_oturum);
    EXPECT_EQ(p->_durum->text(), "Ready");
    EXPECT_TRUE(p->_ac_eylemi->isEnabled());
    EXPECT_TRUE(p->_ac_dugmesi->isEnabled());
}

TEST_F(AnaPencereTesti, OnceAcilanFotografKalir) {
    ORNEKLER_GEREKIR();
    ANA_MODELLER_GEREKIR();
    auto p = pencere_yap();
    ac_bekle(*p, ornek("obama.jpg"));
    const auto oturum = p->_oturum;
    auto yanit = test::kutuyu_yanitla();
    ac_bekle(*p, klasor / "yok.jpg");
    ASSERT_TRUE(bekle([&] { return yanit->goruldu; }));
    EXPECT_EQ(yanit->metin.toStdString(), ceviri::D("goruntu.hata.okunamadi").toStdString());
    EXPECT_EQ(p->_oturum, oturum);
    EXPECT_EQ(p->_sayfalar->currentIndex(), 1);
}

TEST_F(AnaPencereTesti, AlgilayiciYapilamazsaBeklenmeyen) {
    auto p = pencere_yap();
    // The holder can be made with a folder that does not exist; the failure comes when the opener
    // asks it for the detector. The photo itself is valid, so the error shown cannot stem from the
    // file.
    p->_algilayici = std::make_shared<AlgilayiciTutucu>(klasor / "modeller_yok");
    auto yanit = test::kutuyu_yanitla();
    ac_bekle(*p, test::yuzsuz_foto(klasor));
    ASSERT_TRUE(bekle([&] { return yanit->goruldu; }));
    EXPECT_EQ(yanit->metin.toStdString(), ceviri::D("goruntu.hata.beklenmeyen").toStdString());
    EXPECT_FALSE(p->_oturum);
}

TEST_F(AnaPencereTesti, AcmaPenceresiOkunanUzantilarla) {
    ORNEKLER_GEREKIR();
    ANA_MODELLER_GEREKIR();
    auto p = pencere_yap();
    const fs::path yol = ornek("obama.jpg");
    QString filtre;
    // ac_iste() returns after its dialog has closed, so this callback is registered first and runs
    // inside that call. That is why filtre is already filled on the line after it. An ASSERT in
    // here leaves just the callback, not the test.
    test::modal_yanitla([&](QWidget* modal) {
        auto* d = qobject_cast<QFileDialog*>(modal);
        ASSERT_TRUE(d);
        filtre = d->nameFilters().join(";;");
        test::dosya_sec(modal, yol);
    });
    p->ac_iste();
    EXPECT_EQ(filtre, "Photos (*.jpg *.jpeg *.png)");
    ASSERT_TRUE(bekle([&] { return p->_is == nullptr; }));
    ASSERT_TRUE(p->_oturum);
    EXPECT_EQ(p->_oturum->yol, yol);

    // A cancelled dialog changes nothing.
    const auto oturum = p->_oturum;
    test::modal_yanitla([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    p->ac_iste();
    EXPECT_EQ(p->_oturum, oturum);
    EXPECT_EQ(p->_is, nullptr);
}

TEST_F(AnaPencereTesti, SuruklemeUzantiyaGoreKabul) {
    auto p = pencere_yap();
    // No file is created for these names, so the decision rests on the name alone. Case is
    // ignored, one readable name among several is enough, and ".jpg" is refused because
    // std::filesystem treats it as a file name without an extension.
    const struct {
        std::vector<const char*> adlar;
        bool kabul;
    } durumlar[] = {
        {{"PHOTO.JPG"}, true},      {{"a.jpeg"}, true},
        {{"b.png"}, true},          {{"scan.heic"}, false},
        {{"notes.txt"}, false},     {{".jpg"}, false},
        {{"a.txt", "b.png"}, true}, {{}, false},
    };
    for (const auto& d : durumlar) {
        std::vector<fs::path> yollar;
        for (const char* ad : d.adlar) yollar.push_back(klasor / ad);
        // front() on an empty vector is undefined behaviour, and the last case has no names, hence
        // the separate label.
        SCOPED_TRACE(d.adlar.empty() ? "nothing" : d.adlar.front());
        EXPECT_EQ(Surukleme(yollar).girer(*p), d.kabul);
    }
}

TEST_F(AnaPencereTesti, BirakmaTekFotografiAcarMesgulkenReddedilir) {
    ORNEKLER_GEREKIR();
    ANA_MODELLER_GEREKIR();
    auto p = pencere_yap();
    const fs::path yol = ornek("obama.jpg");
    Surukleme tek({yol});
    ASSERT_TRUE(tek.girer(*p));
    tek.birak(*p);
    ASSERT_TRUE(p->_is);
    // While the opener runs no drag is accepted.
    EXPECT_FALSE(Surukleme({ornek("biden.jpg")}).girer(*p));
    ASSERT_TRUE(bekle([&] { return p->_is == nullptr; }));
    ASSERT_TRUE(p->_oturum);
    EXPECT_EQ(p->_oturum->yol, yol);
    EXPECT_TRUE(p->_kuyruk.empty());
    EXPECT_TRUE(p->_kuyruk_cubugu->isHidden());
}

TEST_F(AnaPencereTesti, BirakmaBirdenCokDosyaKuyrukKurar) {
    ORNEKLER_GEREKIR();
    ANA_MODELLER_GEREKIR();
    auto p = pencere_yap();
    const fs::path yazi = klasor / "a.txt";
    test::dosya_yaz(yazi, "text");
    const fs::path foto = ornek("obama.jpg");
    Surukleme iki({yazi, foto});
    ASSERT_TRUE(iki.girer(*p));
    // Both are queued; the text file leaves when its turn comes, with its
    // reason, and the queue goes on with the photo.
    auto yanit = test::kutuyu_yanitla();
    iki.birak(*p);
    EXPECT_EQ(p->_kuyruk.size(), 2u);
    ASSERT_TRUE(bekle([&] { return yanit->goruldu; }));
    EXPECT_EQ(yanit->metin.toStdString(), "“a.txt” could not be opened and has left the queue. " +
                                              ceviri::D("goruntu.hata.bicim").toStdString());
    // Both conditions are needed: _is may be null for a moment between the failed text file and
    // the photo that follows, and at that point no session exists yet.
    ASSERT_TRUE(bekle([&] { return p->_is == nullptr && p->_oturum; }));
    EXPECT_EQ(p->_oturum->yol, foto);
    ASSERT_EQ(p->_kuyruk.size(), 1u);
    EXPECT_EQ(p->_kuyruk_sira, 0);
}

TEST_F(AnaPencereTesti, CozunurlukSecimi) {
    ORNEKLER_GEREKIR();
    ANA_MODELLER_GEREKIR();
    // Stored values: an offered one is taken, any other falls back to 300
    // without being overwritten.
    for (const auto& [kayitli, beklenen] :
         std::vector<std::pair<Json, int>>{{600, 600}, {1234, 300}, {"600", 300}, {600.0, 300}}) {
        SCOPED_TRACE(kayitli.dump());
        // Stored before the window is built, because the constructor picks the entry from it. The
        // type counts as well as the value: the text "600" and the fraction 600.0 both fall back
        // to 300.
        ayarlar::ata("dpi", kayitli);
        auto p = pencere_yap();
        EXPECT_EQ(p->_dpi->currentData().toInt(), beklenen);
        EXPECT_EQ(ayarlar::al("dpi"), kayitli);
    }
    ayarlar::ata("dpi", 300);
    auto p = pencere_yap();
    // Without a photo only the setting changes.
    p->_dpi->setCurrentIndex(1);
    EXPECT_EQ(ayarlar::al("dpi"), 600);
    ac_bekle(*p, ornek("two_people.jpg"));
    ASSERT_TRUE(p->_oturum);
    EXPECT_EQ(p->_oturum->dpi, 600);
    const auto cozunurluk = [&] {
        for (const Bulgu& b : p->_bulgular)
            if (b.kod == "cozunurluk") return b.alanlar.at("dpi").get<int>();
        // 0 matches neither of the expected resolutions, so a missing finding fails the
        // comparison.
        return 0;
    };
    EXPECT_EQ(cozunurluk(), 600);
    p->_dpi->setCurrentIndex(0);
    EXPECT_EQ(p->_oturum->dpi, 300);
    EXPECT_EQ(cozunurluk(), 300);
    EXPECT_EQ(ayarlar::al("dpi"), 300);
}

// A drag or a held key that makes the findings need more room leaves the
// photo its size until the gesture ends; then the checklist grows once.
TEST_F(AnaPencereTesti, DenetimListesiHareketBitinceBuyur) {
    ORNEKLER_GEREKIR();
    ANA_MODELLER_GEREKIR();
    // A new size hint travels up the layouts one posted event at a time.
    const auto yerles = [] {
        for (int i = 0; i < 10; ++i) QApplication::processEvents();
    };
    for (const bool fare : {true, false}) {
        SCOPED_TRACE(fare ? "mouse drag" : "held key");
        auto p = pencere_yap();
        p->resize(800, 720);
        p->show();
        QApplication::setActiveWindow(p.get());
        ac_bekle(*p, ornek("obama.jpg"));
        yerles();
        Tuval* t = p->_tuval;
        DenetimAlani* alan = p->_denetim_alani;
        const QSize boy = t->size();
        const int istenen = alan->istenen();
        const QPoint bas = t->_cerceve_cokgeni().boundingRect().center().toPoint();
        // A press near the guide line would drag the line instead of the frame, so the starting
        // point must be clear of it.
        ASSERT_FALSE(t->_cizgiye_yakin(bas));

        // Frame steps to the right until the rows need more room than the
        // area asks for, the photo's size checked after every step. The
        // window is narrow, so sentences wrap.
        const auto gereken = [&] { return alan->liste->heightForWidth(alan->width()); };
        for (int adim = 0; adim <= 200; ++adim) {
            if (adim == 0 && fare) {
                QTest::mousePress(t, Qt::LeftButton, {}, bas);
            } else if (adim == 0) {
                QTest::sendKeyEvent(QTest::Press, t, Qt::Key_Right, QString(), Qt::ShiftModifier);
            } else if (fare) {
                // Offsets are measured from the starting point, not from the last step: step 5 is
                // 10 px to its right, and the full 200 steps make 400 px.
                QTest::mouseMove(t, bas + QPoint(2 * adim, 0));
            } else {
                // What a held key sends: release and press, marked as
                // auto-repeated or, as Qt on X11 may report them, not.
                const bool tekrar = adim % 2 == 0;
                // The release is followed directly by a new press, and on odd steps neither is
                // marked as a repeat. The canvas therefore cannot take a release as the end of the
                // gesture straight away.
                QKeyEvent birak(QEvent::KeyRelease, Qt::Key_Right, Qt::ShiftModifier, {}, tekrar);
                QApplication::sendEvent(t, &birak);
                QKeyEvent yeniden(QEvent::KeyPress, Qt::Key_Right, Qt::ShiftModifier, {}, tekrar);
                QApplication::sendEvent(t, &yeniden);
            }
            yerles();
            if (t->size() != boy) {
                ADD_FAILURE() << "the photo took " << t->width() << "x" << t->height()
                              << " px at step " << adim << ", not " << boy.width() << "x"
                              << boy.height();
                break;
            }
            if (gereken() > istenen) break;
        }
        // Without this check the test could pass having proved nothing, when 200 steps never made
        // the rows outgrow the area.
        ASSERT_GT(gereken(), istenen) << "no step made the rows longer";
        EXPECT_EQ(alan->istenen(), istenen);
        EXPECT_EQ(alan->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

        if (fare)
            QTest::mouseRelease(t, Qt::LeftButton, {}, bas);
        else
            QTest::sendKeyEvent(QTest::Release, t, Qt::Key_Right, QString(), Qt::ShiftModifier);
        // The end of a held key may be recognised with a delay, so the test waits up to a second
        // for it before it expects the list to grow and the photo to lose height but no width.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !t->hareket_suruyor(); }, 1000));
        yerles();
        EXPECT_GT(alan->istenen(), istenen);
        EXPECT_LT(t->height(), boy.height());
        EXPECT_EQ(t->width(), boy.width());
    }
}

}  // namespace
}  // namespace vesikon
