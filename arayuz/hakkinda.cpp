/*
 * Builds the whole about window in its constructor: a column of plain-text labels, then the links,
 * then a row with two buttons, and freezes the size once all of them are laid out. After that only
 * input does anything: a link goes to the system's handler, one button opens the log folder and
 * the other accepts the dialog. The texts are set once and stay as they are while the window
 * lives.
 */
#include "arayuz/hakkinda.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>

#include "arayuz/orlavik_tema/orlavik_tema.h"
#include "arayuz/yardim.h"
#include "kabuk/baglantilar.h"
#include "kabuk/ceviri.h"
#include "kabuk/gunluk.h"
#include "kabuk/log_klasoru.h"
#include "kabuk/surum.h"

namespace vesikon {

using ceviri::D;
using orlavik_tema::baslik_yazisi;
using orlavik_tema::BOSLUK_24;
using orlavik_tema::BOSLUK_8;

namespace {

constexpr int EN_AZ_GENISLIK = 400;

// The length is passed along because a string_view need not end in a null byte.
QString metin(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Plain text is forced so that a character such as < in a text is shown and not read as markup.
// The label has no parent until a layout takes it.
QLabel* ortali(const QString& yazi, bool sar = false) {
    auto* etiket = new QLabel(yazi);
    etiket->setTextFormat(Qt::PlainText);
    etiket->setAlignment(Qt::AlignCenter);
    etiket->setWordWrap(sar);
    return etiket;
}

}  // namespace

namespace ic {

// The anchor tag makes Qt treat the text as rich text, and the label opens the address itself
// instead of emitting linkActivated.
QLabel* link(const QString& etiket, const QString& url) {
    auto* label = new QLabel("<a href=\"" + url + "\">" + etiket + "</a>");
    label->setOpenExternalLinks(true);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

}  // namespace ic

HakkindaPenceresi::HakkindaPenceresi(QWidget* ust) : QDialog(ust) {
    _f1 = f1_bagla(this, "gizlilik");
    setWindowTitle(D("hakkinda.baslik"));
    setMinimumWidth(EN_AZ_GENISLIK);
    // Changed before the window is shown: setWindowFlags hides a window that is already visible.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* duzen = new QVBoxLayout(this);
    duzen->setSpacing(BOSLUK_8);
    duzen->setContentsMargins(BOSLUK_24, BOSLUK_24, BOSLUK_24, BOSLUK_24);

    auto* ad = ortali(D("uygulama.ad"));
    ad->setFont(baslik_yazisi(ad));
    duzen->addWidget(ad);
    duzen->addWidget(ortali(D("hakkinda.surum", {{"surum", SURUM}})));
    duzen->addSpacing(BOSLUK_8);
    duzen->addWidget(ortali(D("hakkinda.aciklama"), true));
    duzen->addWidget(ortali(D("hakkinda.veri"), true));
    duzen->addSpacing(BOSLUK_8);
    duzen->addWidget(ortali(D("hakkinda.telif", {{"yil", QDate::currentDate().year()}})));

    const QString posta = metin(baglantilar::DESTEK_EPOSTA);
    duzen->addWidget(ic::link(D("hakkinda.web"), metin(baglantilar::TEMEL)));
    duzen->addWidget(ic::link(posta, "mailto:" + posta));
    duzen->addWidget(ic::link(D("hakkinda.gizlilik"), baglantilar::gizlilik_url()));
    duzen->addWidget(ic::link(D("hakkinda.lisanslar"), baglantilar::lisanslar_url()));
    duzen->addStretch();

    auto* dugmeler = new QHBoxLayout;
    dugmeler->addStretch();
    auto* log_dugmesi = new QPushButton(D("hakkinda.log_klasoru"));
    connect(log_dugmesi, &QPushButton::clicked, this,
            gunluk::korumali([this] { _log_klasoru_ac(); }));
    dugmeler->addWidget(log_dugmesi);
    auto* kapat = new QPushButton(D("hakkinda.kapat"));
    // Enter presses this button unless the focus is on another push button of the dialog.
    kapat->setDefault(true);
    connect(kapat, &QPushButton::clicked, this, &QDialog::accept);
    dugmeler->addWidget(kapat);
    dugmeler->addStretch();
    duzen->addLayout(dugmeler);

    // Comes last, since the hint counts only what the layout already holds. A hint 350 wide gives
    // a window of 400, one of 460 stays 460; the height is always the hint's.
    adjustSize();
    const QSize ipucu = sizeHint();
    setFixedSize(std::max(ipucu.width(), EN_AZ_GENISLIK), ipucu.height());
}

void HakkindaPenceresi::_log_klasoru_ac() { log_klasoru_ac(); }

}  // namespace vesikon
