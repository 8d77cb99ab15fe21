/*
 * Offers language and theme in two combo boxes whose item data are the very codes the settings
 * store, so loading looks the stored code up and saving copies the chosen one back. The
 * constructor fills and preselects both combos, and OK leads to _kaydet. Cancel needs no undo,
 * because nothing is stored or applied before OK. tema_uygula works without the dialog and accepts
 * a setting's value unchecked.
 */
#include "arayuz/ayarlar_penceresi.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <string>
#include <utility>

#include "arayuz/orlavik_tema/orlavik_tema.h"
#include "arayuz/yardim.h"
#include "kabuk/ayarlar.h"
#include "kabuk/ceviri.h"
#include "kabuk/gunluk.h"

namespace vesikon {

using ceviri::D;
using orlavik_tema::BOSLUK_12;
using orlavik_tema::BOSLUK_16;
using orlavik_tema::BOSLUK_8;
using orlavik_tema::RenkSemasi;
using orlavik_tema::SemaIpuclari;

namespace {

constexpr int EN_AZ_GENISLIK = 400;

constexpr std::pair<std::string_view, RenkSemasi> RENK_SEMALARI[] = {
    {"sistem", RenkSemasi::Unknown},
    {"acik", RenkSemasi::Light},
    {"koyu", RenkSemasi::Dark},
};

// The only fixed texts of the window: the languages' own names.
constexpr std::pair<std::string_view, std::string_view> DIL_ETIKETLERI[] = {
    {"tr", "Türkçe"},
    {"en", "English"},
};

// The combo's order; the first entry is also the fallback selection. Each name completes a text
// key ("ayarlar.tema.koyu") and needs a pair in RENK_SEMALARI, or choosing it would just follow
// the system.
constexpr std::string_view TEMALAR[] = {"sistem", "acik", "koyu"};

// The length is passed along because a string_view need not end in a zero byte.
QString metin(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// A stored value as the combos' item data; a value that is not text matches
// no item.
QString kayitli(std::string_view anahtar) {
    const Json deger = ayarlar::al(anahtar);
    return deger.is_string() ? QString::fromStdString(deger.get<std::string>()) : QString();
}

}  // namespace

namespace ic {

// A code without a label is returned as it came, so a language missing from DIL_ETIKETLERI can
// still be chosen.
QString dil_etiketi(const QString& kod) {
    for (const auto& [k, etiket] : DIL_ETIKETLERI)
        if (kod == metin(k)) return metin(etiket);
    return kod;
}

}  // namespace ic

// Starts at Unknown and lets only an exact match replace it: "koyu" gives Dark, while "Koyu" or
// the number 5 stays Unknown.
void tema_uygula(const Json& deger) {
    RenkSemasi sema = RenkSemasi::Unknown;
    if (deger.is_string())
        for (const auto& [ad, s] : RENK_SEMALARI)
            if (deger.get<std::string>() == ad) sema = s;
    SemaIpuclari::ornek()->renk_semasi_ayarla(sema);
}

AyarlarPenceresi::AyarlarPenceresi(QWidget* ust) : QDialog(ust) {
    _f1 = f1_bagla(this, "baslarken");
    setWindowTitle(D("ayarlar.baslik"));
    setMinimumWidth(EN_AZ_GENISLIK);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* duzen = new QVBoxLayout(this);
    duzen->setContentsMargins(BOSLUK_16, BOSLUK_16, BOSLUK_16, BOSLUK_16);
    duzen->setSpacing(BOSLUK_16);

    // Made without a parent, like the widgets below; the layouts hand them to the dialog, which
    // deletes them with itself.
    auto* grup = new QGroupBox(D("ayarlar.genel"));
    auto* form = new QFormLayout(grup);
    form->setContentsMargins(BOSLUK_12, BOSLUK_12, BOSLUK_12, BOSLUK_12);
    form->setSpacing(BOSLUK_8);

    _dil = new QComboBox;
    _dil->setAccessibleName(D("ayarlar.dil"));
    _dil->addItem(D("ayarlar.dil.sistem"), QStringLiteral("sistem"));
    for (const std::string& kod : ceviri::diller()) {
        const QString k = QString::fromStdString(kod);
        _dil->addItem(ic::dil_etiketi(k), k);
    }
    // findData gives -1 for a stored code that is not offered, and max turns that into 0, the
    // "sistem" item. The combo thus has a valid selection from the start, which _kaydet relies on;
    // OK then replaces the unknown code with "sistem".
    _dil->setCurrentIndex(std::max(0, _dil->findData(kayitli("dil"))));
    form->addRow(D("ayarlar.dil"), _dil);

    _tema = new QComboBox;
    _tema->setAccessibleName(D("ayarlar.tema"));
    for (const std::string_view t : TEMALAR)
        _tema->addItem(D("ayarlar.tema." + std::string(t)), metin(t));
    _tema->setCurrentIndex(std::max(0, _tema->findData(kayitli("tema"))));
    form->addRow(D("ayarlar.tema"), _tema);

    duzen->addWidget(grup);
    duzen->addStretch();

    auto* dugmeler = new QHBoxLayout;
    dugmeler->setSpacing(BOSLUK_8);
    dugmeler->addStretch();
    auto* tamam = new QPushButton(D("ayarlar.tamam"));
    tamam->setDefault(true);
    connect(tamam, &QPushButton::clicked, this, gunluk::korumali([this] { _kaydet(); }));
    dugmeler->addWidget(tamam);
    auto* iptal = new QPushButton(D("ayarlar.iptal"));
    connect(iptal, &QPushButton::clicked, this, &QDialog::reject);
    dugmeler->addWidget(iptal);
    duzen->addLayout(dugmeler);
}

void AyarlarPenceresi::showEvent(QShowEvent* olay) {
    // The height comes from the size hint; the width only when it is larger: a hint of 320 gives
    // 400, one of 460 stays 460.
    QDialog::showEvent(olay);
    const QSize ipucu = sizeHint();
    setFixedSize(std::max(ipucu.width(), EN_AZ_GENISLIK), ipucu.height());
}

void AyarlarPenceresi::_kaydet() {
    // Read before the new code is stored; afterwards the comparison below would find no change.
    const Json eski_dil = ayarlar::al("dil");
    const std::string yeni_dil = _dil->currentData().toString().toStdString();
    const std::string yeni_tema = _tema->currentData().toString().toStdString();
    ayarlar::ata("dil", yeni_dil);
    ayarlar::ata("tema", yeni_tema);
    tema_uygula(yeni_tema);
    ayarlar::kaydet();
    // A stored value that is not text differs from any code.
    if (!eski_dil.is_string() || eski_dil.get<std::string>() != yeni_dil) {
        QMessageBox kutu(QMessageBox::Information, D("ayarlar.baslik"),
                         D("ayarlar.yeniden_baslatma"), QMessageBox::Ok, this);
        // Keeps Qt from guessing whether the translated sentence is rich text.
        kutu.setTextFormat(Qt::PlainText);
        kutu.exec();
    }
    accept();
}

}  // namespace vesikon
