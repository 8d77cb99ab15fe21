/*
 * Turns the results of a preparation run into index lists, and shows the two dialogs around that
 * run: a progress bar with a cancel button, then a summary whose buttons each stand for one list
 * of photos. The lists hold positions in the result vector, not photos, so they are valid only
 * while that vector keeps its order. A choice is stored in the dialog before it closes as
 * accepted; going back closes it as rejected.
 */
#include "arayuz/toplu_pencereler.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "arayuz/denetim_paneli.h"
#include "arayuz/orlavik_tema/orlavik_tema.h"
#include "kabuk/ceviri.h"
#include "kabuk/gunluk.h"

namespace vesikon {

using ceviri::D;
using orlavik_tema::BOSLUK_16;
using orlavik_tema::BOSLUK_8;

namespace {

// A finding coded "kullanim" never counts, so a photo with no other finding in a warning state is
// still clean.
bool uyarili_mi(const Hazir& hazir) {
    return std::any_of(hazir.bulgular.begin(), hazir.bulgular.end(), [](const Bulgu& b) {
        return b.kod != "kullanim" && std::find(UYARI_DURUMLARI.begin(), UYARI_DURUMLARI.end(),
                                                b.durum) != UYARI_DURUMLARI.end();
    });
}

// The layout belongs to the dialog, so widgets added to it without a parent become the dialog's
// children and are deleted with it.
QVBoxLayout* pencere_duzeni(QDialog* pencere) {
    pencere->setWindowTitle(D("uygulama.ad"));
    pencere->setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* duzen = new QVBoxLayout(pencere);
    duzen->setContentsMargins(BOSLUK_16, BOSLUK_16, BOSLUK_16, BOSLUK_16);
    duzen->setSpacing(BOSLUK_16);
    return duzen;
}

}  // namespace

// A failed photo goes only into acilamayan; any other goes into exactly one of uyarili and temiz,
// and also into onaysiz if flagged. With 0 clean, 1 failed and 2 both warned and flagged: temiz
// {0}, acilamayan {1}, uyarili {2}, onaysiz {2}.
TopluOzet ozet(const std::vector<Hazir>& hazirlar) {
    TopluOzet o;
    for (int i = 0; i < static_cast<int>(hazirlar.size()); ++i) {
        const Hazir& hazir = hazirlar[static_cast<size_t>(i)];
        if (!hazir.sorun.empty()) {
            o.acilamayan.push_back(i);
            continue;
        }
        (uyarili_mi(hazir) ? o.uyarili : o.temiz).push_back(i);
        if (hazir.onaysiz) o.onaysiz.push_back(i);
    }
    return o;
}

IlerlemePenceresi::IlerlemePenceresi(int toplam, QWidget* ust) : QDialog(ust) {
    auto* duzen = pencere_duzeni(this);
    duzen->addWidget(new QLabel(D("toplu.hazirlaniyor")));

    _cubuk = new QProgressBar;
    _cubuk->setMinimumWidth(320);
    _cubuk->setRange(0, toplam);
    _cubuk->setValue(0);
    _cubuk->setAccessibleName(D("toplu.hazirlaniyor"));
    duzen->addWidget(_cubuk);

    auto* satir = new QHBoxLayout;
    satir->addStretch();
    auto* iptal = new QPushButton(D("toplu.iptal"));
    connect(iptal, &QPushButton::clicked, this, gunluk::korumali([this] { reject(); }));
    satir->addWidget(iptal);
    duzen->addLayout(satir);
}

// The total is ignored because the constructor already fixed the bar's range.
void IlerlemePenceresi::ilerle(int yapilan, int /*toplam*/) { _cubuk->setValue(yapilan); }

OzetPenceresi::OzetPenceresi(const QString& giris, const QStringList& bolumler,
                             const std::vector<std::pair<QString, std::vector<int>>>& secenekler,
                             QWidget* ust)
    : QDialog(ust) {
    auto* duzen = pencere_duzeni(this);

    _giris = new QLabel(giris);
    // Without this, QLabel would guess the format and could render text that looks like markup.
    _giris->setTextFormat(Qt::PlainText);
    _giris->setWordWrap(true);
    duzen->addWidget(_giris);

    // However long the queue, the list scrolls inside its box.
    _liste = new QPlainTextEdit;
    _liste->setReadOnly(true);
    _liste->setPlainText(bolumler.join(QStringLiteral("\n\n")));
    _liste->setMinimumSize(480, 240);
    _liste->setAccessibleName(giris);
    duzen->addWidget(_liste, 1);

    auto* satir = new QHBoxLayout;
    satir->setSpacing(BOSLUK_8);
    satir->addStretch();
    for (const auto& [metin, siralar] : secenekler) {
        auto* dugme = new QPushButton(metin);
        // Enter never writes: it goes to Back, whichever button has the focus.
        dugme->setAutoDefault(false);
        // The list is captured by copy, since the click comes after the constructor's argument may
        // be gone.
        connect(dugme, &QPushButton::clicked, this,
                gunluk::korumali([this, siralar = siralar] { _sec(siralar); }));
        satir->addWidget(dugme);
        _dugmeler.push_back(dugme);
    }
    auto* geri = new QPushButton(D("kaydet.uyari.geri"));
    geri->setDefault(true);
    connect(geri, &QPushButton::clicked, this, gunluk::korumali([this] { reject(); }));
    satir->addWidget(geri);
    _dugmeler.push_back(geri);
    duzen->addLayout(satir);

    geri->setFocus();
}

void OzetPenceresi::_sec(const std::vector<int>& siralar) {
    // Stored first, because accept() lets the waiting caller go on to read it.
    secilen = siralar;
    accept();
}

}  // namespace vesikon
