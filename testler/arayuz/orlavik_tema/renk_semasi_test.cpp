/*
 * Checks how a palette is sorted into light, dark or unknown, and how one shared object combines a
 * forced scheme with the system's. The fixture listens to that object's signal and keeps what it
 * reports, so a test can compare both the scheme in force and the list of changes. Before Qt 6.5 a
 * test can also swap the function that supplies the system palette and send an event that makes it
 * be read again. The object and the palette source outlive a test, so the fixture has to put both
 * back.
 */
#include "arayuz/orlavik_tema/renk_semasi.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <vector>

#include "tema_duzeni.h"

namespace vesikon::orlavik_tema {
namespace {

QPalette palet(const char* zemin, const char* metin) {
    QPalette p;
    p.setColor(QPalette::Window, QColor(zemin));
    p.setColor(QPalette::WindowText, QColor(metin));
    return p;
}

TEST(PaletinSemasi, MetinZemindenAciksaKoyu) {
    EXPECT_EQ(paletin_semasi(palet("#EFEFEF", "#000000")), RenkSemasi::Light);
    EXPECT_EQ(paletin_semasi(palet("#353535", "#FFFFFF")), RenkSemasi::Dark);
    EXPECT_EQ(paletin_semasi(palet("#808080", "#808080")), RenkSemasi::Unknown);
}

// Records every scheme the layer reports.
class SemaKatmani : public ::testing::Test {
protected:
    void SetUp() override {
        // The object outlives the fixture and the lambda holds this, so the connection is kept for
        // TearDown to cut; a later signal would otherwise write into a destroyed vector.
        _baglanti = QObject::connect(SemaIpuclari::ornek(), &SemaIpuclari::renk_semasi_degisti,
                                     [this](RenkSemasi s) { bildirimler.push_back(s); });
    }
    void TearDown() override {
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
        // The source goes back first, so a read caused by the reset below sees the platform's
        // palette and not the test's.
        ic::sistem_paleti_kaynagi() = _asil_kaynak;
#endif
        SemaIpuclari::ornek()->renk_semasi_ayarla(RenkSemasi::Unknown);
        QObject::disconnect(_baglanti);
    }

    static void ayarla(RenkSemasi s) { SemaIpuclari::ornek()->renk_semasi_ayarla(s); }
    static RenkSemasi sema() { return SemaIpuclari::ornek()->renk_semasi(); }

    std::vector<RenkSemasi> bildirimler;

#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
    // Plays a system switch: the platform's palette changes, then Qt sends
    // the theme change to the windows.
    static void sistem_gecer(std::optional<QPalette> yeni, QObject* alici) {
        // The lambda holds its own copy of the palette, because it stays installed after this call
        // returns.
        ic::sistem_paleti_kaynagi() = [yeni] { return yeni; };
        QEvent olay(QEvent::ThemeChange);
        // sendEvent delivers before it returns, so a test can check the scheme on its next line.
        QCoreApplication::sendEvent(alici, &olay);
    }

private:
    // Initialised when the fixture is built, so it holds the source as it was before a test body
    // could replace it.
    std::function<std::optional<QPalette>()> _asil_kaynak = ic::sistem_paleti_kaynagi();
#endif

private:
    QMetaObject::Connection _baglanti;
};

TEST_F(SemaKatmani, ZorlananSemaYalnizcaEtkinSemaDegisinceBildirilir) {
    // The offscreen platform's palette is light.
    EXPECT_EQ(sema(), RenkSemasi::Light);
    ayarla(RenkSemasi::Light);
    EXPECT_TRUE(bildirimler.empty()) << "forcing what is in force changes nothing";
    ayarla(RenkSemasi::Dark);
    ayarla(RenkSemasi::Dark);
    EXPECT_EQ(sema(), RenkSemasi::Dark);
    // Unknown lifts the force rather than becoming the scheme, so the palette's Light shows again.
    ayarla(RenkSemasi::Unknown);
    EXPECT_EQ(sema(), RenkSemasi::Light);
    EXPECT_EQ(bildirimler, (std::vector{RenkSemasi::Dark, RenkSemasi::Light}));
}

#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
TEST_F(SemaKatmani, SistemGecisiTemaOlayiylaOkunurZorlananSemaOnuOrter) {
    QWidget pencere;
    sistem_gecer(palet("#202020", "#F0F0F0"), &pencere);
    EXPECT_EQ(sema(), RenkSemasi::Dark);
    sistem_gecer(palet("#202020", "#F0F0F0"), &pencere);
    EXPECT_EQ(bildirimler, (std::vector{RenkSemasi::Dark})) << "same scheme again: no signal";

    ayarla(RenkSemasi::Light);
    // Both switches happen under the force and send no signal; the list at the end has no entry
    // for them.
    sistem_gecer(palet("#EFEFEF", "#000000"), &pencere);
    sistem_gecer(palet("#202020", "#F0F0F0"), &pencere);
    EXPECT_EQ(sema(), RenkSemasi::Light) << "a forced scheme holds over the system's";

    ayarla(RenkSemasi::Unknown);
    EXPECT_EQ(sema(), RenkSemasi::Dark);
    EXPECT_EQ(bildirimler, (std::vector{RenkSemasi::Dark, RenkSemasi::Light, RenkSemasi::Dark}));
}

TEST_F(SemaKatmani, PaletDegisikligiDeOkunurPaletYoksaSemaBilinmez) {
    ic::sistem_paleti_kaynagi() = [] { return std::optional(palet("#202020", "#F0F0F0")); };
    QEvent olay(QEvent::ApplicationPaletteChange);
    QCoreApplication::sendEvent(qApp, &olay);
    EXPECT_EQ(sema(), RenkSemasi::Dark);

    // No palette at all gives Unknown, and that counts as a change from Dark.
    sistem_gecer(std::nullopt, qApp);
    EXPECT_EQ(sema(), RenkSemasi::Unknown);
    EXPECT_EQ(bildirimler, (std::vector{RenkSemasi::Dark, RenkSemasi::Unknown}));
}

TEST_F(SemaKatmani, SistemKoyulasincaTemaKoyuPaletKurar) {
    test::tema_bir_kez_uygula();
    QWidget pencere;
    sistem_gecer(palet("#202020", "#F0F0F0"), &pencere);
    EXPECT_EQ(etkin_belirtecler(), KOYU);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor("#0B1017"));
    // Our own palette change does not read as a system switch.
    EXPECT_EQ(bildirimler, (std::vector{RenkSemasi::Dark}));

    sistem_gecer(std::nullopt, &pencere);
    EXPECT_EQ(etkin_belirtecler(), ACIK) << "an unknown scheme counts as light";
}
#endif

}  // namespace
}  // namespace vesikon::orlavik_tema
