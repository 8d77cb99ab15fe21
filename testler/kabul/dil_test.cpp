// The settings road: the language and look chosen in the settings window of
// the real main window, the look at once and the language at the next start,
// both in this process (texts and number formats of the checklist) and in the
// built program, whose second start hands over to the first.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QPalette>
#include <QPushButton>
#include <QRegularExpression>

#include "arayuz/ana_pencere.h"
#include "arayuz/ayarlar_penceresi.h"
#include "arayuz/denetim_paneli.h"
#include "kabuk/ayarlar.h"
#include "kabuk/ceviri.h"
#include "kabuk/surum.h"
#include "kabuk/yollar.h"
#include "testler/arayuz/ana_pencere_duzeni.h"
#include "testler/ornekler.h"
#include "testler/uygulama/calistirma.h"

namespace vesikon {
namespace {

using test::modal_yanitla;
namespace fs = std::filesystem;

using DilYolu = test::AnaPencereTesti;

QComboBox* kutu(QWidget* pencere, const QString& ad) {
    for (auto* k : pencere->findChildren<QComboBox*>())
        if (k->accessibleName() == ad) return k;
    ADD_FAILURE() << "no combo " << ad.toStdString();
    return nullptr;
}

// Chooses a language and a look in the settings window opened from the Tools
// menu entry `giris`, confirms with `tamam`, and gives the restart message.
QString ayarla(AnaPencere& p, const QString& giris, const char* dil, const char* tema,
               const QString& tamam) {
    QString mesaj;
    modal_yanitla([&](QWidget* m) {
        ASSERT_TRUE(qobject_cast<AyarlarPenceresi*>(m));
        QComboBox* d = kutu(m, ceviri::D("ayarlar.dil"));
        QComboBox* t = kutu(m, ceviri::D("ayarlar.tema"));
        ASSERT_TRUE(d && t);
        d->setCurrentIndex(d->findData(dil));
        t->setCurrentIndex(t->findData(tema));
        auto yanit = test::kutuyu_yanitla();
        test::dugmeye_bas(m, tamam);
        mesaj = yanit->metin;
    });
    test::eylem(p, giris)->trigger();
    return mesaj;
}

// What the start-up does with the stored settings before the window is built.
void sonraki_acilis() {
    ayarlar::yukle();
    const std::string dil = ceviri::dil_sec(ayarlar::al("dil"));
    ceviri::yukle(dil);
    QLocale::setDefault(QLocale(QString::fromStdString(dil)));
    tema_uygula(ayarlar::al("tema"));
}

// The checklist sentence of one topic, as the panel shows it.
QString cumle(const AnaPencere& p, std::string_view kod) {
    const auto& bulgular = p._denetim_alani->liste->bulgular();
    const auto satirlar = p._denetim_alani->liste->satirlar();
    for (std::size_t i = 0; i < bulgular.size(); ++i)
        if (bulgular[i].kod == kod) return satirlar[i].second;
    ADD_FAILURE() << "no finding " << kod;
    return {};
}

TEST_F(DilYolu, TurkceSonrakiAcilistaGecerli) {
    ORNEKLER_GEREKIR();
    ANA_MODELLER_GEREKIR();
    const fs::path foto = ornek("obama.jpg");
    {
        auto p = pencere_yap();
        p->show();
        const QString mesaj = ayarla(*p, "Settings…", "tr", "koyu", "OK");
        EXPECT_EQ(mesaj, "The new language takes effect the next time you start the program.");
        // The look changes at once, the texts only at the next start.
        EXPECT_LT(qApp->palette().color(QPalette::Window).lightness(), 128);
        EXPECT_EQ(p->menuBar()->actions().value(0)->text(), "&File");
        const Json kayit = json_dosyasi_oku(yollar::ayarlar_dosyasi());
        EXPECT_EQ(kayit["dil"], "tr");
        EXPECT_EQ(kayit["tema"], "koyu");
        p->close();
    }

    // The next start, in this process: Turkish texts, Turkish numbers.
    sonraki_acilis();
    auto p = pencere_yap();
    p->show();
    EXPECT_EQ(p->menuBar()->actions().value(0)->text(), "&Dosya");
    EXPECT_EQ(p->_durum->text(), "Hazır");
    ac_bekle(*p, foto);
    p->_onayla->click();
    p->_dpi->setCurrentIndex(p->_dpi->findData(600));
    EXPECT_EQ(p->_kilavuz_durumu->text(), "Kılavuz çizgisi onaylandı.");
    // Millimetres and degrees with a decimal comma, pixels grouped by dots.
    const QString bas = cumle(*p, "bas");
    EXPECT_TRUE(bas.contains(QRegularExpression("^Baş yüksekliği \\d+,\\d mm")))
        << bas.toStdString();
    EXPECT_TRUE(cumle(*p, "egim").contains(QRegularExpression("\\d,\\d°")))
        << cumle(*p, "egim").toStdString();
    const QString cozunurluk = cumle(*p, "cozunurluk");
    EXPECT_TRUE(cozunurluk.contains("600 dpi için 1.181 piksel")) << cozunurluk.toStdString();
    EXPECT_TRUE(p->_ozet->text().startsWith("Uyarı: ")) << p->_ozet->text().toStdString();

    // The built program started on these settings is Turkish as well, and a
    // second start hands over to it.
    const fs::path yerel = deneme::calisma_klasoru("dil");
    fs::create_directories(yerel / "Vesikon");
    fs::copy_file(yollar::ayarlar_dosyasi(), yerel / "Vesikon" / "ayarlar.json");
    {
        auto ilk = deneme::baslat(yerel, {});
        ASSERT_TRUE(deneme::hazir_bekle(yerel));
        EXPECT_EQ(
            deneme::sayi(deneme::gunluk(yerel), "hazir surum=" + std::string(SURUM) + " dil=tr"),
            1);
        const auto ikinci = deneme::calistir(yerel, {});
        ASSERT_TRUE(ikinci.bitti);
        EXPECT_EQ(ikinci.kod, 0);
        EXPECT_TRUE(deneme::gunlukte_bekle(yerel, "ikinci acilis: pencere one getirildi"));
        EXPECT_EQ(ilk->state(), QProcess::Running);
    }

    // And back to English from the Turkish window.
    const QString mesaj = ayarla(*p, "Ayarlar…", "en", "sistem", "Tamam");
    EXPECT_EQ(mesaj, "Yeni dil, program yeniden başlatıldığında geçerli olur.");
    EXPECT_EQ(json_dosyasi_oku(yollar::ayarlar_dosyasi())["dil"], "en");
}

}  // namespace
}  // namespace vesikon
