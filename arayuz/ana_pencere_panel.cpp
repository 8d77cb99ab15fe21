// The side panel (template, guide line, adjustments) and the export group
// (check preview, print resolution, the two save buttons).
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "arayuz/ana_pencere.h"
#include "arayuz/orlavik_tema/orlavik_tema.h"
#include "arayuz/tekerlek.h"
#include "arayuz/tuval.h"
#include "kabuk/ayarlar.h"
#include "kabuk/ceviri.h"

namespace vesikon {

using ceviri::D;
using orlavik_tema::BOSLUK_12;
using orlavik_tema::BOSLUK_16;
using orlavik_tema::BOSLUK_8;

namespace {

// Characters of a template name the closed combo shows at least.
constexpr int _SABLON_EN_AZ_HARF = 24;

// Builds the two groups of controls beside the photo and joins them to the window. _panel_kur and
// _disa_kur each return a widget without a parent, which the caller has to place. Both combos take
// their stored choice before their change signal is connected, so that building the window counts
// as no choice by the user. The adjustment and line buttons don't touch the session themselves:
// each hands _ayarla a small function to run on it. For some buttons an event filter also notes
// whether the mouse or a key pressed them last.
QLabel* sarili_etiket() {
    auto* etiket = new QLabel;
    // Left to itself a QLabel guesses whether its text is markup; template texts have to appear
    // letter for letter, even with a "<" in them.
    etiket->setTextFormat(Qt::PlainText);
    etiket->setWordWrap(true);
    return etiket;
}

// Dynamic property in which a watched button keeps how it was last pressed.
constexpr char FAREYLE[] = "vesikon_fareyle_basildi";

// Sits on a button as an event filter and so sees a press before the button does: by the time
// clicked is emitted, the property already tells how that click began. The note is kept on the
// button itself, so the filter needs no state.
class BasisIzi : public QObject {
public:
    using QObject::QObject;

protected:
    // Returns false in every case, since true would swallow the event and the button would no
    // longer react.
    bool eventFilter(QObject* nesne, QEvent* olay) override {
        switch (olay->type()) {
            case QEvent::MouseButtonPress:
            // Qt sends the second press of a quick pair as a double click in place of a press.
            // Without this case, a key pressed between the two would leave the property at false
            // for a mouse click.
            case QEvent::MouseButtonDblClick:
                nesne->setProperty(FAREYLE, true);
                break;
            case QEvent::KeyPress:
                nesne->setProperty(FAREYLE, false);
                break;
            default:
                break;
        }
        return false;
    }
};

}  // namespace

// The filter is a child of the button and goes away with it, so nobody has to keep or delete it.
void ic::basisi_izle(QPushButton* dugme) { dugme->installEventFilter(new BasisIzi(dugme)); }

// A button not pressed yet has no such property; the invalid QVariant then reads as false, the
// same as for a key.
bool ic::fareyle_basildi(const QPushButton* dugme) { return dugme->property(FAREYLE).toBool(); }

QWidget* AnaPencere::_panel_kur() {
    auto* panel = new QWidget;
    auto* duzen = new QVBoxLayout(panel);
    duzen->setContentsMargins(0, 0, BOSLUK_8, 0);
    duzen->setSpacing(BOSLUK_16);

    auto* sablon_kutusu = new QGroupBox(D("panel.sablon"));
    auto* sablon_duzeni = _kutu_duzeni(sablon_kutusu);
    _sablon = new QComboBox;
    _sablon->setAccessibleName(D("panel.sablon"));
    // Long template names would otherwise set the right column's width; the
    // list itself still shows them whole.
    _sablon->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    _sablon->setMinimumContentsLength(_SABLON_EN_AZ_HARF);
    tekerlegi_odaga_bagla(_sablon);
    const Json secili = ayarlar::al("sablon");
    // A stored value that is no text becomes nullopt and selects row 0, as does a code no longer
    // in the list. Neither overwrites the setting, because nothing listens to the combo yet.
    _sablonlari_doldur(secili.is_string() ? std::optional(secili.get<std::string>())
                                          : std::nullopt);
    // Only now, so that the first filling is no change.
    connect(_sablon, &QComboBox::currentIndexChanged, this,
            gunluk::korumali([this] { _sablon_degisti(); }));
    _sablon_bilgi = sarili_etiket();
    _sablon_bilgi->setForegroundRole(QPalette::PlaceholderText);
    _sartlar = new QToolButton;
    _sartlar->setText(D("panel.kullanim.baslik"));
    _sartlar->setCheckable(true);
    _sartlar->setAutoRaise(true);
    _sartlar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // toggled is emitted only on a change, so the closed state needs its arrow set by hand here;
    // afterwards _sartlari_ac keeps it in step.
    _sartlar->setArrowType(Qt::RightArrow);
    connect(_sartlar, &QToolButton::toggled, this,
            gunluk::korumali([this](bool acik) { _sartlari_ac(acik); }));
    _kullanim = sarili_etiket();
    _kullanim->setTextInteractionFlags(Qt::TextSelectableByMouse);
    sablon_duzeni->addWidget(_sablon);
    sablon_duzeni->addWidget(_sablon_bilgi);
    sablon_duzeni->addWidget(_sartlar, 0, Qt::AlignLeading);
    sablon_duzeni->addWidget(_kullanim);
    duzen->addWidget(sablon_kutusu);

    auto* kilavuz_kutusu = new QGroupBox(D("panel.kilavuz"));
    auto* kilavuz_duzeni = _kutu_duzeni(kilavuz_kutusu);
    _kilavuz = sarili_etiket();
    _kilavuz_durumu = sarili_etiket();
    auto* cizgi_satiri = _dugme_satiri();
    // Emptied first, so that the list holds the buttons of this panel and none from an earlier
    // one.
    _cizgi_dugmeleri.clear();
    for (const auto& [metin, ad, yon] : {std::tuple{"kilavuz.yukari", "kilavuz.yukari.ad", 1.0},
                                         std::tuple{"kilavuz.asagi", "kilavuz.asagi.ad", -1.0}}) {
        auto* dugme = new QPushButton(D(metin));
        dugme->setAccessibleName(D(ad));
        // A button held down emits clicked again and again, and each one is a full step through
        // _ayarla.
        dugme->setAutoRepeat(true);
        // The sign carries the direction: the first button passes +ADIM_MM to cizgi_kaydir, the
        // second -ADIM_MM. The lambda copies mm, as the loop's variables are gone by the time of a
        // click.
        const double mm = yon * ADIM_MM;
        connect(dugme, &QPushButton::clicked, this,
                gunluk::korumali([this, mm] { _ayarla([mm](Oturum& o) { o.cizgi_kaydir(mm); }); }));
        ic::basisi_izle(dugme);
        cizgi_satiri->addWidget(dugme);
        _cizgi_dugmeleri.push_back(dugme);
    }
    _onayla = new QPushButton(D("kilavuz.onayla"));
    connect(_onayla, &QPushButton::clicked, this, gunluk::korumali([this] { _cizgiyi_onayla(); }));
    ic::basisi_izle(_onayla);
    cizgi_satiri->addWidget(_onayla, 1);
    kilavuz_duzeni->addWidget(_kilavuz);
    kilavuz_duzeni->addWidget(_kilavuz_durumu);
    kilavuz_duzeni->addLayout(cizgi_satiri);
    duzen->addWidget(kilavuz_kutusu);

    auto* ayar_kutusu = new QGroupBox(D("panel.ayar"));
    auto* ayar_duzeni = _kutu_duzeni(ayar_kutusu);
    _ayar_dugmeleri.clear();
    // Makes one adjustment button, notes it in _ayar_dugmeleri and returns it without a parent;
    // the caller has to add it to a layout, which also gives it an owner.
    const auto ayar_dugmesi = [this](const char* anahtar, bool tekrar,
                                     std::function<void(Oturum&)> islem) {
        auto* dugme = new QPushButton(D(anahtar));
        dugme->setAutoRepeat(tekrar);
        connect(dugme, &QPushButton::clicked, this,
                gunluk::korumali([this, islem = std::move(islem)] { _ayarla(islem); }));
        _ayar_dugmeleri.push_back(dugme);
        return dugme;
    };
    auto* satir1 = _dugme_satiri();
    satir1->addWidget(
        ayar_dugmesi("ayar.yakinlastir", true, [](Oturum& o) { o.yakinlastir(YAKINLIK_ADIMI); }));
    // The reciprocal rather than a negative step, so that one step in and one out cancel as
    // factors: with a step of 1.25, say, 1.25 × 0.8 = 1.
    satir1->addWidget(ayar_dugmesi("ayar.uzaklastir", true,
                                   [](Oturum& o) { o.yakinlastir(1.0 / YAKINLIK_ADIMI); }));
    auto* satir2 = _dugme_satiri();
    satir2->addWidget(
        ayar_dugmesi("ayar.sola_dondur", true, [](Oturum& o) { o.dondur(-DONME_ADIMI); }));
    satir2->addWidget(
        ayar_dugmesi("ayar.saga_dondur", true, [](Oturum& o) { o.dondur(DONME_ADIMI); }));
    // No repeat here: unlike a step, going back to automatic gains nothing from being done again
    // while the button is held.
    auto* otomatik = ayar_dugmesi("ayar.otomatik", false, [](Oturum& o) { o.otomatige_don(); });
    ayar_duzeni->addLayout(satir1);
    ayar_duzeni->addLayout(satir2);
    ayar_duzeni->addWidget(otomatik);
    duzen->addWidget(ayar_kutusu);

    // Takes up the spare height, so the boxes stay together at the top.
    duzen->addStretch();
    return panel;
}

QGroupBox* AnaPencere::_disa_kur() {
    auto* kutu = new QGroupBox(D("panel.disa"));
    auto* duzen = new QHBoxLayout(kutu);
    duzen->setContentsMargins(BOSLUK_12, BOSLUK_12, BOSLUK_12, BOSLUK_12);
    duzen->setSpacing(BOSLUK_12);

    _onizleme = new QLabel;
    // A fixed size keeps the group from shifting when the preview appears or changes shape.
    _onizleme->setFixedSize(_ONIZLEME_KUTUSU, _ONIZLEME_KUTUSU);
    _onizleme->setAlignment(Qt::AlignCenter);
    _onizleme->setAccessibleName(D("onizleme.ad"));
    duzen->addWidget(_onizleme);

    auto* sag = new QVBoxLayout;
    sag->setSpacing(BOSLUK_8);
    duzen->addLayout(sag, 1);

    _dpi = new QComboBox;
    _dpi->setAccessibleName(D("panel.dpi"));
    // The number goes along as item data, and hepsini_kaydet reads it from there; the shown text
    // is translated and can't be parsed back.
    for (const int dpi : COZUNURLUKLER) _dpi->addItem(D("panel.dpi.deger", {{"dpi", dpi}}), dpi);
    // A stored value that is not offered picks the first without being
    // overwritten until the user chooses.
    const Json kayitli = ayarlar::al("dpi");
    // Rows and COZUNURLUKLER share their indexes, as the loop above adds one item per value in
    // order. If the list were 300 and 600, a stored 600 would give row 1, while 450 or the text
    // "600" would stay at row 0. The type is tested first because get would throw on a text.
    int bulunan = 0;
    for (int i = 0; i < _dpi->count(); ++i)
        if (kayitli.is_number_integer() &&
            kayitli.get<long long>() == COZUNURLUKLER[static_cast<std::size_t>(i)])
            bulunan = i;
    _dpi->setCurrentIndex(bulunan);
    connect(_dpi, &QComboBox::currentIndexChanged, this,
            gunluk::korumali([this] { _dpi_degisti(); }));

    _fotograf_dugmesi = new orlavik_tema::BirincilDugme(D("disa.fotograf"));
    connect(_fotograf_dugmesi, &QPushButton::clicked, this,
            gunluk::korumali([this] { fotograf_kaydet(); }));
    _sayfa_dugmesi = new QPushButton(D("disa.sayfa"));
    connect(_sayfa_dugmesi, &QPushButton::clicked, this,
            gunluk::korumali([this] { sayfa_kaydet(); }));

    sag->addWidget(_dpi);
    sag->addWidget(_fotograf_dugmesi);
    sag->addWidget(_sayfa_dugmesi);
    return kutu;
}

}  // namespace vesikon
