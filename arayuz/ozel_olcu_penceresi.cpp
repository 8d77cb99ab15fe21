/*
 * Builds the form for a custom size and turns its boxes into a JSON entry. The constructor lays
 * out the controls and ties the head fields to their check box. A save runs dene(), which works in
 * two stages: _kutu_sorunu first judges the text of each box in use, then ozel_olcu judges the
 * assembled entry. A problem at either stage goes to the _sorun label and leaves the dialog open
 * with _kayit untouched; only an entry that passes both is stored and closes the dialog.
 */
#include "arayuz/ozel_olcu_penceresi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "arayuz/mm_kutusu.h"
#include "arayuz/orlavik_tema/orlavik_tema.h"
#include "arayuz/yardim.h"
#include "cekirdek/hatalar.h"
#include "cekirdek/ozel_olcu.h"
#include "kabuk/ceviri.h"
#include "kabuk/gunluk.h"

namespace vesikon {

using ceviri::D;
using orlavik_tema::BirincilDugme;
using orlavik_tema::BOSLUK_16;
using orlavik_tema::BOSLUK_8;

namespace {

// The dialog's own order; the first is current at start.
constexpr std::string_view TANIMLAR[] = {"tepe", "tepe_sac_haric", "sac_bitimi_cene"};

// The size check takes any head bound above 0; at the boxes' one decimal the
// least of them is 0.1.
constexpr double BAS_EN_AZ_MM = 0.1;

// Shown in the language's form where a box's text is no number.
constexpr double ORNEK_MM = 35.5;

}  // namespace

OzelOlcuPenceresi::OzelOlcuPenceresi(QWidget* ust) : QDialog(ust) {
    _f1 = f1_bagla(this, "sablonlar");

    // The controls are made without a parent; the dialog comes to own them once their layouts are
    // attached to duzen.
    _ad = new QLineEdit;
    _ad->setMaxLength(static_cast<int>(OZEL_AD_UZUNLUGU));
    _ad->setAccessibleName(D("ozel.ad"));
    _en = _mm(35.0, D("ozel.en"));
    _boy = _mm(45.0, D("ozel.boy"));
    _bas_var = new QCheckBox(D("ozel.bas_var"));
    _alt = _mm(32.0, D("ozel.alt"), BAS_EN_AZ_MM);
    _ust = _mm(36.0, D("ozel.ust"), BAS_EN_AZ_MM);
    _tanim = new QComboBox;
    _tanim->setAccessibleName(D("ozel.tanim"));
    // The visible text is translated, so the untranslated code travels as item data, and dene()
    // stores that code.
    for (const std::string_view kod : TANIMLAR)
        _tanim->addItem(D("ozel.tanim." + std::string(kod)),
                        QString::fromUtf8(kod.data(), kod.size()));
    _sorun = new QLabel;
    _sorun->setObjectName("sorun");
    _sorun->setTextFormat(Qt::PlainText);
    _sorun->setWordWrap(true);

    auto* duzen = new QVBoxLayout(this);
    duzen->setContentsMargins(BOSLUK_16, BOSLUK_16, BOSLUK_16, BOSLUK_16);
    duzen->setSpacing(BOSLUK_16);

    auto* not_ = new QLabel(D("panel.ozel_notu"));
    not_->setTextFormat(Qt::PlainText);
    not_->setWordWrap(true);
    not_->setForegroundRole(QPalette::PlaceholderText);
    duzen->addWidget(not_);

    auto* form = new QFormLayout;
    form->setSpacing(BOSLUK_8);
    form->addRow(D("ozel.ad"), _ad);
    form->addRow(D("ozel.en"), _en);
    form->addRow(D("ozel.boy"), _boy);
    form->addRow(_bas_var);
    form->addRow(D("ozel.alt"), _alt);
    form->addRow(D("ozel.ust"), _ust);
    form->addRow(D("ozel.tanim"), _tanim);
    duzen->addLayout(form);

    duzen->addWidget(_sorun);

    auto* dugmeler = new QHBoxLayout;
    dugmeler->setSpacing(BOSLUK_8);
    dugmeler->addStretch();
    auto* kaydet = new BirincilDugme(D("ozel.kaydet"));
    kaydet->setDefault(true);
    dugmeler->addWidget(kaydet);
    auto* iptal = new QPushButton(D("ozel.iptal"));
    dugmeler->addWidget(iptal);
    duzen->addLayout(dugmeler);

    setWindowTitle(D("ozel.baslik"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    connect(_bas_var, &QCheckBox::toggled, this, [this](bool acik) { _bas_alanlari(acik); });
    connect(kaydet, &QPushButton::clicked, this, gunluk::korumali([this] { dene(); }));
    connect(iptal, &QPushButton::clicked, this, &QDialog::reject);
    // The check box starts unticked and no toggled signal has been sent yet, so the head fields
    // are switched off by hand to match it.
    _bas_alanlari(false);
}

// Decimals and range are set before the value, because a spin box rounds and clamps whatever it is
// given: under its default maximum of 99.99, a larger start value would be cut.
MmKutusu* OzelOlcuPenceresi::_mm(double deger, const QString& ad, double en_az) {
    auto* kutu = new MmKutusu;
    kutu->setDecimals(1);
    kutu->setRange(en_az, OZEL_KENAR_MM.second);
    kutu->setValue(deger);
    kutu->setAccessibleName(ad);
    return kutu;
}

void OzelOlcuPenceresi::_bas_alanlari(bool acik) {
    _alt->setEnabled(acik);
    _ust->setEnabled(acik);
    _tanim->setEnabled(acik);
}

const Json& OzelOlcuPenceresi::kayit() const { return _kayit; }

// A text that is no number, or has too many decimals, is answered with the text itself and an
// example; what remains is answered with the bounds of the box.
QString OzelOlcuPenceresi::_kutu_sorunu(const MmKutusu* kutu, std::string_view sinir_sorunu) const {
    using Sorun = SayiKutusu::Sorun;
    const Sorun sorun = kutu->sorun();
    if (sorun == Sorun::yok) return {};
    if (sorun == Sorun::bicim || sorun == Sorun::ondalik) {
        // The bounds would be no answer to "35,5" in English or to "45.55".
        // Quoted no wider than the box, so that a long text wraps within the
        // dialog.
        const QString metin = kutu->text().trimmed();
        return D(sorun == Sorun::ondalik ? "ozel.sorun.ondalik" : "ozel.sorun.sayi",
                 {{"alan", kutu->accessibleName()},
                  {"metin", _sorun->fontMetrics().elidedText(metin, Qt::ElideRight, kutu->width())},
                  {"ornek", kutu->textFromValue(ORNEK_MM)}});
    }
    // A number out of the range, "-5" and "0,05" among them, or none at all.
    const QLocale yerel;
    // The bounds are read from the box itself, so a head box gives 0.1 as its least and a width
    // box 10.
    return D(std::string("ozel.sorun.") + std::string(sinir_sorunu),
             {{"alt", yerel.toString(kutu->minimum(), 'g', 4)},
              {"ust", yerel.toString(kutu->maximum(), 'g', 4)}});
}

void OzelOlcuPenceresi::dene() {
    // The boxes in the form's order: the first that does not take its text
    // stops the save.
    std::vector<std::pair<const MmKutusu*, std::string_view>> kutular{{_en, "boyut"},
                                                                      {_boy, "boyut"}};
    // Head boxes count only while ticked; a bad text left in a switched-off box must not block the
    // save.
    if (_bas_var->isChecked())
        kutular.insert(kutular.end(), {{_alt, "bas_siniri"}, {_ust, "bas_siniri"}});
    for (const auto& [kutu, sinir_sorunu] : kutular) {
        const QString sorun = _kutu_sorunu(kutu, sinir_sorunu);
        if (!sorun.isEmpty()) {
            _sorun->setText(sorun);
            return;
        }
    }
    // What the boxes show is what is checked and what is handed over.
    Json k = Json::object();
    k["ad"] = _ad->text().toStdString();
    // yazilan() is dereferenced without a test, which relies on the loop above having returned for
    // a box with a problem. Reading a box not checked there would break this.
    k["genislik_mm"] = *_en->yazilan();
    k["yukseklik_mm"] = *_boy->yazilan();
    if (_bas_var->isChecked()) {
        k["bas_mm"] = Json::array({*_alt->yazilan(), *_ust->yazilan()});
        k["bas_tanimi"] = _tanim->currentData().toString().toStdString();
    }
    try {
        // Called only for its check: the result is dropped, and "ozel_0" serves merely as a key to
        // pass along with the entry.
        ozel_olcu(Json("ozel_0"), k);
    } catch (const GecersizDeger& hata) {
        const QLocale yerel;
        const auto [alt, ust] = OZEL_KENAR_MM;
        // The exception's message is the last part of the translation key, so a message of
        // ozel_olcu and its text have to change together. The arguments cover the name length and
        // the side bounds.
        _sorun->setText(D("ozel.sorun." + std::string(hata.what()),
                          {{"uzunluk", yerel.toString(static_cast<int>(OZEL_AD_UZUNLUGU))},
                           {"alt", yerel.toString(alt, 'g', 4)},
                           {"ust", yerel.toString(ust, 'g', 4)}}));
        return;
    }
    // Stored before accept(), so that whoever reacts to the dialog closing already finds the entry
    // in kayit().
    _kayit = std::move(k);
    accept();
}

}  // namespace vesikon
