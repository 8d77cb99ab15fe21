/*
 * Checks the help system: the page files, the choice of a page by topic and language, the styling
 * of headings, the help window and the F1 shortcut that opens it. The lookup tests work on a small
 * folder tree of their own with defects put in on purpose, while the window tests use the real
 * pages. Expected window text is made by rendering the same Markdown in a separate document, so
 * rewording a page does not break them.
 */
#include "arayuz/yardim.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QShortcut>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <filesystem>
#include <fstream>
#include <optional>

#include "cekirdek/dosya_oku.h"
#include "cekirdek/hatalar.h"
#include "cekirdek/json_dosya.h"
#include "cekirdek/kok.h"
#include "kabuk/ceviri.h"
#include "testler/arayuz/pencere_duzeni.h"

namespace vesikon {
namespace {

using test::PencereTesti;

void yaz(const std::filesystem::path& yol, const std::string& icerik) {
    // Folders are made first because ofstream does not create them and would fail without a word.
    // Binary mode writes the bytes as given, which the broken page below needs.
    std::filesystem::create_directories(yol.parent_path());
    std::ofstream(yol, std::ios::binary | std::ios::trunc) << icerik;
}

TEST(YardimSayfalari, HerKonuIkiDildeGecerliUtf8) {
    // Both the pages in the source tree and those in the folder the program reads are checked, so
    // a page that was not copied over is noticed too.
    for (const auto& kok :
         {std::filesystem::path(VESIKON_KAYNAK_KOKU) / "yardim", yardim_klasoru()}) {
        for (const char* dil : {"tr", "en"}) {
            for (const std::string_view konu : KONULAR) {
                const auto yol = kok / dil / (std::string(konu) + ".md");
                SCOPED_TRACE(yol.string());
                ASSERT_TRUE(std::filesystem::is_regular_file(yol));
                const std::string bayt = dosya_oku(yol);
                EXPECT_TRUE(utf8_gecerli(bayt));
                // rfind with start position 0 can only match at the very beginning, so this is a
                // prefix test.
                EXPECT_EQ(bayt.rfind("# ", 0), 0u) << "a page opens with its heading";
            }
        }
    }
}

class KonuMetni : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears what an aborted run with the same process number may have left, since old files
        // would change which page is found.
        std::filesystem::remove_all(klasor);
        yaz(klasor / "en" / "sss.md", "# Questions");
        yaz(klasor / "en" / "gizlilik.md", "# Privacy");
        yaz(klasor / "en" / "klavye.md", "# Keys");
        yaz(klasor / "tr" / "gizlilik.md", "# Gizlilik ve güvenlik");
        yaz(klasor / "tr" / "klavye.md", "");
        // A folder carrying a page's name: it exists, but must be passed over in favour of the
        // English page.
        std::filesystem::create_directories(klasor / "tr" / "sss.md");
        // 0xC4 opens a two-byte UTF-8 sequence and the file ends before its second byte, so the
        // text cannot be decoded.
        yaz(klasor / "tr" / "baski.md", "# Bask\xc4");
    }
    void TearDown() override { std::filesystem::remove_all(klasor); }

    // The process number keeps test programs running side by side from deleting each other's
    // folder.
    const std::filesystem::path klasor =
        paket_koku() / "arayuz_test_verisi" / ("yardim_" + std::to_string(getpid()));
};

TEST_F(KonuMetni, DilSonraIngilizceSonraBos) {
    struct Durum {
        const char* konu;
        const char* dil;
        const char* beklenen;
    };
    const Durum durumlar[] = {
        {"gizlilik", "tr", "# Gizlilik ve güvenlik"},  // the language's own page
        {"gizlilik", "de", "# Privacy"},               // no such language: English
        {"klavye", "tr", ""},                          // an empty page ends the search
        {"sss", "tr", "# Questions"},                  // a folder is no page
        {"fotograf", "tr", ""},                        // in neither language
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(std::string(d.konu) + "/" + d.dil);
        // The search goes by the file being there, not by its content: klavye has an English page,
        // but the empty Turkish one wins.
        EXPECT_EQ(ic::konu_metni(klasor, d.konu, d.dil), QString::fromUtf8(d.beklenen));
    }
    // A page that exists but cannot be decoded raises an error; it is treated neither as missing
    // nor as empty.
    EXPECT_THROW(ic::konu_metni(klasor, "baski", "tr"), KodCozmeHatasi);
}

// Needs a block with text in it: an empty block has no fragment to take the format from.
QTextCharFormat ilk_bicim(const QTextBlock& blok) { return blok.begin().fragment().charFormat(); }

TEST_F(PencereTesti, MarkdownBasliklariTemaBoylarinda) {
    QTextBrowser tarayici;
    // The second call must replace this page and not add to it; the count of five blocks below
    // would otherwise be off.
    markdown_goster(&tarayici, "eski sayfa");
    markdown_goster(&tarayici,
                    "# Başlık\n\nGövde metni.\n\n## Alt *eğik* başlık\n\n### Üçüncü\n\n"
                    "###### Altıncı\n");

    std::vector<QTextBlock> bloklar;
    for (auto b = tarayici.document()->begin(); b.isValid(); b = b.next()) bloklar.push_back(b);
    ASSERT_EQ(bloklar.size(), 5u);
    EXPECT_EQ(bloklar[0].text(), "Başlık");

    // One entry for each block: 14 pt for the first-level heading, no size for the body text, and
    // 11 pt for every deeper level, down to the sixth.
    const std::optional<int> boylar[] = {14, std::nullopt, 11, 11, 11};
    for (size_t i = 0; i < bloklar.size(); ++i) {
        SCOPED_TRACE(bloklar[i].text().toStdString());
        // The italic word splits its heading into several fragments with formats of their own, so
        // each one is checked and not just the first.
        for (auto p = bloklar[i].begin(); !p.atEnd(); ++p) {
            const QTextCharFormat bicim = p.fragment().charFormat();
            if (boylar[i]) {
                EXPECT_EQ(bicim.fontPointSize(), *boylar[i]);
                EXPECT_EQ(bicim.fontWeight(), QFont::DemiBold);
            } else {
                EXPECT_FALSE(bicim.hasProperty(QTextFormat::FontPointSize));
            }
        }
    }
    // The italic word of a heading stays italic beside the merged size.
    bool egik_var = false;
    for (auto p = bloklar[2].begin(); !p.atEnd(); ++p)
        if (p.fragment().text() == "eğik") egik_var = p.fragment().charFormat().fontItalic();
    EXPECT_TRUE(egik_var);
    // The first fragment is the text before the italic word: the heading style must not spread the
    // italics over the whole line.
    EXPECT_FALSE(ilk_bicim(bloklar[2]).fontItalic());
}

TEST_F(PencereTesti, YardimPenceresiKonusundaAcilir) {
    struct Durum {
        const char* konu;
        int satir;
    };
    // Known topics open at their place in KONULAR, counted from 0; an unknown one falls back to
    // row 0 instead of leaving the window without a page.
    for (const auto& d :
         {Durum{"gizlilik", 6}, Durum{"sss", 8}, Durum{"yok_boyle", 0}, Durum{"", 0}}) {
        SCOPED_TRACE(d.konu);
        YardimPenceresi pencere(d.konu);
        EXPECT_EQ(pencere.liste->currentRow(), d.satir);
        QTextDocument beklenen;
        beklenen.setMarkdown(konu_metni(KONULAR[d.satir], "en"));
        // If the page could not be found, both texts would be empty and the comparison after this
        // would pass for nothing.
        EXPECT_FALSE(beklenen.toPlainText().isEmpty());
        EXPECT_EQ(pencere.metin->toPlainText(), beklenen.toPlainText());
    }

    YardimPenceresi pencere;
    EXPECT_EQ(pencere.windowTitle(), "Vesikon Help");
    EXPECT_EQ(pencere.size(), QSize(840, 580));
    // The same flags as a plain QDialog: the window asks for no extra buttons or hints of its own.
    EXPECT_EQ(pencere.windowFlags(), QDialog().windowFlags());
    EXPECT_EQ(pencere.liste->width(), 220);
    EXPECT_EQ(pencere.liste->accessibleName(), "Help topics");
    EXPECT_EQ(pencere.metin->accessibleName(), "Help page");
    EXPECT_TRUE(pencere.metin->openExternalLinks());
    ASSERT_EQ(pencere.liste->count(), 9);
    EXPECT_EQ(pencere.liste->item(0)->text(), "Getting started");
    EXPECT_EQ(pencere.liste->item(8)->text(), "Frequently asked questions");
    EXPECT_TRUE(pencere.findChildren<QShortcut*>().isEmpty()) << "F1 inside help does nothing";

    // Changing the row reads the page anew; no current row leaves the page.
    pencere.liste->setCurrentRow(5);
    const QString klavye = pencere.metin->toPlainText();
    EXPECT_NE(klavye, QString());
    // Row -1 means no selection and must not be used as an index into the topics; the page last
    // shown stays.
    pencere.liste->setCurrentRow(-1);
    EXPECT_EQ(pencere.metin->toPlainText(), klavye);
}

TEST_F(PencereTesti, YardimTurkceSayfayiGosterir) {
    // Loaded before the window is built, so that both its title and its first page come out in
    // Turkish.
    ceviri::yukle("tr");
    YardimPenceresi pencere("sss");
    EXPECT_EQ(pencere.windowTitle(), "Vesikon Yardım");
    QTextDocument beklenen;
    beklenen.setMarkdown(konu_metni("sss", "tr"));
    EXPECT_EQ(pencere.metin->toPlainText(), beklenen.toPlainText());
    // Were the two pages alike, the comparison above could not tell the Turkish page from the
    // English fallback.
    EXPECT_NE(konu_metni("sss", "tr"), konu_metni("sss", "en"));
}

TEST_F(PencereTesti, SayfadakiWebBaglantisiTarayicidaAcilir) {
    // Set up before the click, so that the address is recorded here instead of being handed to a
    // real browser.
    test::AdresYakalayici yakalayici;
    YardimPenceresi pencere("sss");
    markdown_goster(pencere.metin, "Bkz. [site](https://ornek.org/sayfa) sonra.");
    pencere.show();
    QTextCursor imlec(pencere.metin->document());
    // "Bkz. " fills positions 0 to 4 and "site" starts at 5, so 7 is the middle of the word. The
    // window is shown first so that the text is laid out and the cursor has a real place.
    imlec.setPosition(7);  // inside "site"
    const QPoint nokta = pencere.metin->cursorRect(imlec).center();
    // A text browser takes mouse input through its viewport, and cursorRect uses the viewport's
    // coordinates too. A link opens on a press and release at the same point, hence the two
    // events.
    QWidget* alan = pencere.metin->viewport();
    for (const auto tur : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent olay(tur, nokta, alan->mapToGlobal(nokta), Qt::LeftButton,
                         tur == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(alan, &olay);
    }
    ASSERT_EQ(yakalayici.adresler.size(), 1);
    EXPECT_EQ(yakalayici.adresler[0], QUrl("https://ornek.org/sayfa"));
    // The page must stay as it was: the link goes outside and does not replace the help text.
    EXPECT_EQ(pencere.metin->toPlainText(), "Bkz. site sonra.");
}

TEST_F(PencereTesti, F1YardimiPencereninCocuguOlarakAcar) {
    QDialog pencere;
    QShortcut* kisayol = f1_bagla(&pencere, "baski");
    // The dialog owns the shortcut, so the returned pointer is valid only while the dialog lives
    // and must not be deleted separately.
    EXPECT_EQ(kisayol->parent(), &pencere);
    EXPECT_EQ(kisayol->key(), QKeySequence(QKeySequence::HelpContents));
    EXPECT_EQ(kisayol->context(), Qt::WindowShortcut);

    bool acildi = false;
    // The answer has to be arranged before the shortcut fires, as the help window is modal and
    // holds up the activation until it is closed; reject does that.
    test::modal_yanitla([&](QWidget* modal) {
        auto* yardim = qobject_cast<YardimPenceresi*>(modal);
        // A failed ASSERT leaves only this lambda, not the test. acildi then stays false and the
        // check at the end fails as well.
        ASSERT_NE(yardim, nullptr);
        acildi = true;
        EXPECT_EQ(yardim->parentWidget(), &pencere);
        EXPECT_EQ(yardim->liste->currentRow(), 4);
        yardim->reject();
    });
    emit kisayol->activated();
    EXPECT_TRUE(acildi);
}

}  // namespace
}  // namespace vesikon
