/*
 * Finds a topic's help page and shows it in a modal window. The F1 shortcut calls yardim_ac(),
 * whose window selects the topic's row, and the row change is what loads the page. Opening the
 * window and choosing from the list therefore take the same path through _konu_goster(),
 * konu_metni() and markdown_goster(). The index in KONULAR serves as the row number throughout, so
 * the list must be filled in that order.
 */
#include "arayuz/yardim.h"

#include <QFont>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QListWidget>
#include <QShortcut>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <string>
#include <system_error>

#include "arayuz/orlavik_tema/orlavik_tema.h"
#include "cekirdek/dosya_oku.h"
#include "cekirdek/hatalar.h"
#include "cekirdek/json_dosya.h"
#include "cekirdek/kok.h"
#include "kabuk/ceviri.h"
#include "kabuk/gunluk.h"
#include "kabuk/surum.h"

namespace vesikon {

using ceviri::D;
using orlavik_tema::BOSLUK_12;
using orlavik_tema::PUNTO_ALT_BASLIK;
using orlavik_tema::PUNTO_BASLIK;

namespace {

// A string_view cannot be joined to a string with + here and does not own its text, so callers
// take a copy.
std::string dizgi(std::string_view metin) { return std::string(metin); }

}  // namespace

namespace ic {

QString konu_metni(const std::filesystem::path& klasor, std::string_view konu,
                   std::string_view dil) {
    for (const std::string_view kod : {dil, std::string_view("en")}) {
        const auto yol = klasor / dizgi(kod) / (dizgi(konu) + ".md");
        // With an error code, a path that cannot be examined counts as missing and the search goes
        // on to English instead of throwing.
        std::error_code hata;
        if (!std::filesystem::is_regular_file(yol, hata)) continue;
        const std::string bayt = dosya_oku(yol);
        // Tested first because fromUtf8() would silently put replacement characters in place of
        // invalid bytes.
        if (!utf8_gecerli(bayt)) throw KodCozmeHatasi("yardim sayfasi utf-8 degil");
        return QString::fromUtf8(bayt.data(), static_cast<qsizetype>(bayt.size()));
    }
    return {};
}

}  // namespace ic

const std::filesystem::path& yardim_klasoru() {
    static const std::filesystem::path klasor = paket_koku() / "yardim";
    return klasor;
}

QString konu_metni(std::string_view konu, std::string_view dil) {
    return ic::konu_metni(yardim_klasoru(), konu, dil);
}

void markdown_goster(QTextBrowser* tarayici, const QString& metin) {
    tarayici->setMarkdown(metin);
    QTextDocument* belge = tarayici->document();
    for (QTextBlock blok = belge->begin(); blok.isValid(); blok = blok.next()) {
        const int duzey = blok.blockFormat().headingLevel();
        // Level 0 is a block that is not a heading.
        if (duzey == 0) continue;
        QTextCharFormat bicim;
        bicim.setFontPointSize(duzey == 1 ? PUNTO_BASLIK : PUNTO_ALT_BASLIK);
        bicim.setFontWeight(QFont::DemiBold);
        QTextCursor imlec(blok);
        // The anchor stays at the block's start, so the selection covers the whole heading, and
        // the merge changes only the two properties set above.
        imlec.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        imlec.mergeCharFormat(bicim);
    }
}

void yardim_ac(std::string_view konu, QWidget* ust) {
    YardimPenceresi pencere(konu, ust);
    // exec() returns only after the window closes, so the local object outlives its use.
    pencere.exec();
}

QShortcut* f1_bagla(QWidget* pencere, std::string_view konu) {
    auto* kisayol = new QShortcut(QKeySequence(QKeySequence::HelpContents), pencere);
    // The topic is copied into the handler because the caller's view may be gone when the key is
    // pressed. With the window as context, the connection ends with it and the captured pointer is
    // not used afterwards.
    QObject::connect(kisayol, &QShortcut::activated, pencere,
                     gunluk::korumali([pencere, konu = dizgi(konu)] { yardim_ac(konu, pencere); }));
    return kisayol;
}

YardimPenceresi::YardimPenceresi(std::string_view konu, QWidget* ust) : QDialog(ust) {
    setWindowTitle(D("yardim.baslik", {{"urun", AD}}));
    resize(840, 580);

    auto* duzen = new QHBoxLayout(this);
    duzen->setContentsMargins(BOSLUK_12, BOSLUK_12, BOSLUK_12, BOSLUK_12);
    duzen->setSpacing(BOSLUK_12);

    liste = new QListWidget;
    liste->setFixedWidth(220);
    liste->setAccessibleName(D("yardim.konular"));
    for (const std::string_view k : KONULAR) liste->addItem(D("yardim.konu." + dizgi(k)));

    metin = new QTextBrowser;
    metin->setOpenExternalLinks(true);
    metin->setAccessibleName(D("yardim.icerik"));

    duzen->addWidget(liste, 0);
    duzen->addWidget(metin, 1);

    // Connected before the row is set below, because that first selection loads the opening page;
    // in the other order the window would open empty.
    connect(liste, &QListWidget::currentRowChanged, this,
            gunluk::korumali([this](int sira) { _konu_goster(sira); }));
    const auto yer = std::find(KONULAR.begin(), KONULAR.end(), konu);
    // For example, "denetim" is at index 3 and selects row 3.
    liste->setCurrentRow(yer == KONULAR.end() ? 0 : static_cast<int>(yer - KONULAR.begin()));
}

void YardimPenceresi::_konu_goster(int sira) {
    // Qt reports row -1 when no item is current.
    if (sira < 0 || sira >= static_cast<int>(KONULAR.size())) return;
    markdown_goster(metin, konu_metni(KONULAR[static_cast<size_t>(sira)], ceviri::etkin_dil()));
}

}  // namespace vesikon
