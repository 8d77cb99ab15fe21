#include "arayuz/sayfa_penceresi.h"

#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#include "arayuz/ekran_siniri.h"
#include "arayuz/mm_kutusu.h"
#include "arayuz/orlavik_tema/orlavik_tema.h"
#include "arayuz/sayi_kutusu.h"
#include "arayuz/tekerlek.h"
#include "arayuz/tuval.h"
#include "arayuz/yardim.h"
#include "cekirdek/hatalar.h"
#include "kabuk/ceviri.h"
#include "kabuk/gunluk.h"
#include "sistem/sayfa_ciz.h"

namespace vesikon {

using ceviri::D;
using gunluk::korumali;
using orlavik_tema::BirincilDugme;
using orlavik_tema::BOSLUK_12;
using orlavik_tema::BOSLUK_16;
using orlavik_tema::BOSLUK_8;

namespace {

QString metin(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QLabel* duz_etiket(const QString& yazi) {
    auto* etiket = new QLabel(yazi);
    etiket->setTextFormat(Qt::PlainText);
    etiket->setWordWrap(true);
    return etiket;
}

// No push button of this window may answer Enter: an Enter typed into a
// copies box would otherwise reach whichever button Qt made the default.
QPushButton* dugme(QPushButton* d) {
    d->setAutoDefault(false);
    d->setDefault(false);
    return d;
}

MmKutusu* mm_kutusu(const QString& ad) {
    auto* kutu = new MmKutusu;
    kutu->setRange(OZEL_KAGIT_SINIRI.first, OZEL_KAGIT_SINIRI.second);
    kutu->setAccessibleName(ad);
    kutu->setEnabled(false);
    return kutu;
}

// A row's copies box: one to as many as fit on the paper, and room for a
// number of three digits, so that one typed over its bounds stays in view.
SayiKutusu* adet_kutusu(const SepetOgesi& oge, Kagit kagit) {
    auto* kutu = new SayiKutusu;
    kutu->setDecimals(0);
    kutu->setRange(1, 999);
    kutu->setMinimumWidth(kutu->sizeHint().width());
    kutu->setRange(1, adet_siniri(oge, kagit));
    kutu->setValue(oge.adet);
    kutu->setAccessibleName(D("sayfa.adet.ad", {{"ad", oge.ad}}));
    tekerlegi_odaga_bagla(kutu);
    return kutu;
}

// The bounds of a custom paper, said when a side typed outside them is
// refused.
QString kagit_sorunu() {
    const QLocale yerel;
    const auto [alt, ust] = OZEL_KAGIT_SINIRI;
    return D("ozel.sorun.boyut",
             {{"alt", yerel.toString(alt, 'g', 4)}, {"ust", yerel.toString(ust, 'g', 4)}});
}

// A copies box's bounds, said when a count typed outside them is refused.
QString adet_sorunu(int sira, const SepetOgesi& oge, const SayiKutusu& kutu) {
    const QLocale yerel;
    return D("sayfa.sorun.adet", {{"sira", yerel.toString(sira + 1)},
                                  {"ad", oge.ad},
                                  {"alt", yerel.toString(static_cast<int>(kutu.minimum()))},
                                  {"ust", yerel.toString(static_cast<int>(kutu.maximum()))}});
}

// The height the window's content asks for at its present width.
int dogal_yukseklik(const QWidget* pencere) {
    return pencere->hasHeightForWidth() ? pencere->heightForWidth(pencere->width())
                                        : pencere->sizeHint().height();
}

}  // namespace

SayfaPenceresi::SayfaPenceresi(Sepet& sepet, int dpi, std::function<void()> acik_fotografi_ekle,
                               QWidget* ust)
    : QDialog(ust), _sepet(sepet), _acik_fotografi_ekle(std::move(acik_fotografi_ekle)) {
    _f1 = f1_bagla(this, "baski");
    setWindowTitle(D("sayfa.baslik"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* duzen = new QHBoxLayout(this);
    duzen->setContentsMargins(BOSLUK_16, BOSLUK_16, BOSLUK_16, BOSLUK_16);
    duzen->setSpacing(BOSLUK_16);

    _onizleme = new QLabel;
    _onizleme->setObjectName("onizleme");
    _onizleme->setFixedSize(ONIZLEME_KENARI, ONIZLEME_KENARI);
    _onizleme->setAlignment(Qt::AlignCenter);
    _onizleme->setAccessibleName(D("sayfa.onizleme.ad"));
    duzen->addWidget(_onizleme, 0, Qt::AlignTop);

    _sag = new QVBoxLayout;
    _sag->setSpacing(BOSLUK_16);
    duzen->addLayout(_sag, 1);

    _kagit = new QComboBox;
    _kagit->setAccessibleName(D("sayfa.kagit"));
    for (const auto& [kod, kagit] : KAGITLAR)
        _kagit->addItem(D("sayfa.kagit." + std::string(kod)), metin(kod));
    _kagit->addItem(D("sayfa.kagit." + std::string(OZEL_KAGIT)), metin(OZEL_KAGIT));
    _en = mm_kutusu(D("sayfa.kagit.en"));
    _boy = mm_kutusu(D("sayfa.kagit.boy"));
    _dpi = new QComboBox;
    _dpi->setAccessibleName(D("panel.dpi"));
    for (const int d : COZUNURLUKLER) _dpi->addItem(D("panel.dpi.deger", {{"dpi", d}}), d);
    _dpi->setCurrentIndex(std::max(0, _dpi->findData(dpi)));

    auto* kagit_kutusu = new QGroupBox(D("sayfa.kagit"));
    auto* form = new QFormLayout(kagit_kutusu);
    form->setContentsMargins(BOSLUK_12, BOSLUK_12, BOSLUK_12, BOSLUK_12);
    form->setSpacing(BOSLUK_8);
    form->addRow(D("sayfa.kagit.boyut"), _kagit);
    form->addRow(D("sayfa.kagit.en"), _en);
    form->addRow(D("sayfa.kagit.boy"), _boy);
    form->addRow(D("panel.dpi"), _dpi);
    _sag->addWidget(kagit_kutusu);

    // The box grows with the tray until the window would leave the screen;
    // from there on its rows scroll (_tepsiyi_sigdir).
    auto* icerik = new QGroupBox(D("sayfa.icerik"));
    auto* icerik_duzeni = new QVBoxLayout(icerik);
    icerik_duzeni->setContentsMargins(BOSLUK_12, BOSLUK_12, BOSLUK_12, BOSLUK_12);
    auto* satirlar = new QWidget;
    satirlar->setObjectName("satirlar");
    _satirlar = new QVBoxLayout(satirlar);
    _satirlar->setContentsMargins(0, 0, 0, 0);
    _satirlar->setSpacing(BOSLUK_8);
    _satirlar->setAlignment(Qt::AlignTop);
    _tepsi = new QScrollArea;
    _tepsi->setWidgetResizable(true);
    _tepsi->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _tepsi->setFrameShape(QFrame::NoFrame);
    // Its rows' controls are the Tab stops; the area only follows them.
    _tepsi->setFocusPolicy(Qt::NoFocus);
    _tepsi->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    _tepsi->setWidget(satirlar);
    // The box's own face shows through, as it did around rows without one.
    _tepsi->viewport()->setAutoFillBackground(false);
    satirlar->setAutoFillBackground(false);
    icerik_duzeni->addWidget(_tepsi);
    _sag->addWidget(icerik);

    _durum = duz_etiket({});
    _durum->setObjectName("durum");
    _sag->addWidget(_durum);
    _sag->addStretch();

    _ekle = dugme(new QPushButton(D("sayfa.ekle")));
    _bosalt = dugme(new QPushButton(D("sayfa.bosalt")));
    _jpg = dugme(new BirincilDugme(D("sayfa.jpg")));
    _pdf = dugme(new QPushButton(D("sayfa.pdf")));
    _kapat = dugme(new QPushButton(D("sayfa.kapat")));
    auto* dugmeler = new QHBoxLayout;
    dugmeler->setSpacing(BOSLUK_8);
    dugmeler->addWidget(_ekle);
    dugmeler->addWidget(_bosalt);
    dugmeler->addStretch();
    dugmeler->addWidget(_jpg);
    dugmeler->addWidget(_pdf);
    dugmeler->addWidget(_kapat);
    _sag->addLayout(dugmeler);

    connect(_kagit, &QComboBox::currentIndexChanged, this,
            korumali([this](int) { _kagit_degisti(); }));
    for (MmKutusu* kutu : {_en, _boy}) {
        connect(kutu, &QDoubleSpinBox::valueChanged, this, korumali([this](double) { _yenile(); }));
        connect(kutu, &MmKutusu::reddedildi_degisti, this, korumali([this](bool) { _yenile(); }));
    }
    connect(_ekle, &QPushButton::clicked, this, korumali([this] { _ekle_tiklandi(); }));
    connect(_bosalt, &QPushButton::clicked, this, korumali([this] { bosalt(); }));
    connect(_jpg, &QPushButton::clicked, this, korumali([this] { jpg_kaydet(); }));
    connect(_pdf, &QPushButton::clicked, this, korumali([this] { pdf_kaydet(); }));
    connect(_kapat, &QPushButton::clicked, this, &QDialog::reject);

    _kagit_degisti();
    _satirlari_kur();
}

Kagit SayfaPenceresi::kagit() const {
    if (_ozel_secili()) return {_en->value(), _boy->value()};
    return kagit_olcusu(_kagit->currentData().toString().toStdString()).value();
}

bool SayfaPenceresi::_ozel_secili() const {
    return _kagit->currentData().toString() == metin(OZEL_KAGIT);
}

int SayfaPenceresi::dpi() const { return _dpi->currentData().toInt(); }

void SayfaPenceresi::kagit_sec(std::string_view kod, std::optional<double> en_mm,
                               std::optional<double> boy_mm) {
    const int sira = _kagit->findData(metin(kod));
    if (sira < 0) throw GecersizDeger("bilinmeyen kagit: " + std::string(kod));
    _kagit->setCurrentIndex(sira);
    if (en_mm && boy_mm) {
        _en->setValue(*en_mm);
        _boy->setValue(*boy_mm);
    }
}

void SayfaPenceresi::adet_ata(int sira, int adet) {
    _sepet.at(static_cast<std::size_t>(sira))->adet = adet;
    _satirlari_kur();
}

std::optional<Sayfa> SayfaPenceresi::yerlesim() const {
    if (!_sorunlar().empty()) return std::nullopt;
    return sepet_yerlesimi(_sepet, kagit());
}

std::optional<cv::Mat> SayfaPenceresi::sayfa_goruntusu(int dpi) const {
    if (!_sorunlar().empty()) return std::nullopt;
    return sepet_goruntusu(_sepet, kagit(), dpi);
}

// A refused box holds its earlier value, which the sheet must not take in
// place of the number the box shows.
std::vector<SayfaPenceresi::Sorun> SayfaPenceresi::_sorunlar() const {
    std::vector<Sorun> sorunlar;
    // A side being turned off for a named paper may still hold its mark.
    if (_ozel_secili())
        for (SayiKutusu* kutu : {_en, _boy})
            if (kutu->reddedildi()) {
                sorunlar.push_back({kutu, kagit_sorunu()});
                break;
            }
    const std::vector<SayiKutusu*> adetler = _adet_kutulari();
    for (std::size_t i = 0; i < adetler.size() && i < _sepet.size(); ++i)
        if (adetler[i]->reddedildi())
            sorunlar.push_back(
                {adetler[i], adet_sorunu(static_cast<int>(i), *_sepet[i], *adetler[i])});
    return sorunlar;
}

std::vector<SayiKutusu*> SayfaPenceresi::_adet_kutulari() const {
    std::vector<SayiKutusu*> kutular;
    for (int i = 0; i < _satirlar->count(); ++i)
        if (QWidget* satir = _satirlar->itemAt(i)->widget())
            if (auto* kutu = satir->findChild<SayiKutusu*>()) kutular.push_back(kutu);
    return kutular;
}

void SayfaPenceresi::bosalt() {
    _sepet.clear();
    _satirlari_kur();
}

void SayfaPenceresi::kaldir(int sira) {
    _sepet.at(static_cast<std::size_t>(sira));
    _sepet.erase(_sepet.begin() + sira);
    _satirlari_kur();
}

void SayfaPenceresi::_kagit_degisti() {
    // Leaving the custom paper: keep what the user confirmed for coming
    // back. A side whose text was refused holds the one confirmed before.
    if (_en->isEnabled()) _ozel_kagit = {_en->value(), _boy->value()};
    const bool ozel = _ozel_secili();
    const Kagit olcu = ozel ? _ozel_kagit : kagit();
    for (const auto& [kutu, deger] :
         {std::pair{_en, olcu.genislik_mm}, std::pair{_boy, olcu.yukseklik_mm}}) {
        const QSignalBlocker sessiz(kutu);
        kutu->setValue(deger);
        _ac(kutu, ozel);
    }
    _yenile();
}

void SayfaPenceresi::_ekle_tiklandi() {
    if (!_acik_fotografi_ekle) return;
    _acik_fotografi_ekle();
    _satirlari_kur();
}

void SayfaPenceresi::_satirlari_kur() {
    // The focus keeps its place in the rows: the same control of the row now
    // at that position. It is let go first, so that hiding the old rows does
    // not pass it on along the chain.
    const std::optional<SatirOdagi> odak = _satir_odagi();
    if (odak) QApplication::focusWidget()->clearFocus();

    // A remove button may be the sender of this very rebuild: old rows go
    // only once control is back in the event loop.
    while (QLayoutItem* oge = _satirlar->takeAt(0)) {
        if (QWidget* w = oge->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete oge;
    }
    if (_sepet.empty()) {
        QLabel* bos = duz_etiket(D("sayfa.bos"));
        _satirlar->addWidget(bos);
        // Shown now, not at the next turn, so that it is measured below.
        bos->show();
    }

    const QLocale yerel;
    const Kagit kagit_ = kagit();
    // Tab runs in reading order: the paper group, the rows, the buttons below.
    std::vector<QWidget*> sekme_sirasi{_kagit, _en, _boy, _dpi};
    for (std::size_t i = 0; i < _sepet.size(); ++i) {
        const std::shared_ptr<SepetOgesi> oge = _sepet[i];
        auto* satir = new QWidget;
        auto* yatay = new QHBoxLayout(satir);
        yatay->setContentsMargins(0, 0, 0, 0);
        yatay->setSpacing(BOSLUK_8);

        yatay->addWidget(
            duz_etiket(D("sayfa.oge",
                         {{"sira", yerel.toString(static_cast<int>(i) + 1)}, {"ad", oge->ad}})),
            1);

        SayiKutusu* adet = adet_kutusu(*oge, kagit_);
        oge->adet = static_cast<int>(adet->value());
        connect(adet, &QDoubleSpinBox::valueChanged, this, korumali([this, oge](double deger) {
                    _adet_degisti(oge, static_cast<int>(deger));
                }));
        connect(adet, &SayiKutusu::reddedildi_degisti, this, korumali([this](bool) { _yenile(); }));
        yatay->addWidget(adet);

        auto* kaldir_ = dugme(new QPushButton(D("sayfa.kaldir")));
        kaldir_->setAccessibleName(D("sayfa.kaldir.ad", {{"ad", oge->ad}}));
        const int sira = static_cast<int>(i);
        connect(kaldir_, &QPushButton::clicked, this, korumali([this, sira] { kaldir(sira); }));
        yatay->addWidget(kaldir_);

        _satirlar->addWidget(satir);
        satir->show();
        sekme_sirasi.insert(sekme_sirasi.end(), {adet, kaldir_});
    }
    sekme_sirasi.insert(sekme_sirasi.end(), {_ekle, _bosalt, _jpg, _pdf, _kapat});
    for (std::size_t i = 1; i < sekme_sirasi.size(); ++i)
        setTabOrder(sekme_sirasi[i - 1], sekme_sirasi[i]);
    _tepsiyi_sigdir();
    _yenile();
    if (odak) _odagi_yerlestir(*odak);
}

std::optional<SayfaPenceresi::SatirOdagi> SayfaPenceresi::_satir_odagi() const {
    QWidget* odak = QApplication::focusWidget();
    if (!odak || !isAncestorOf(odak)) return std::nullopt;
    for (int i = 0; i < _satirlar->count(); ++i) {
        QWidget* satir = _satirlar->itemAt(i)->widget();
        if (satir && satir->isAncestorOf(odak))
            return SatirOdagi{i, qobject_cast<QPushButton*>(odak) != nullptr};
    }
    return std::nullopt;
}

void SayfaPenceresi::_odagi_yerlestir(SatirOdagi odak) {
    QWidget* hedef = nullptr;
    if (!_sepet.empty()) {
        // The row now at that place, or the last one when the last went.
        const int sira = std::min(odak.sira, static_cast<int>(_sepet.size()) - 1);
        QWidget* satir = _satirlar->itemAt(sira)->widget();
        hedef = odak.kaldir ? static_cast<QWidget*>(satir->findChild<QPushButton*>())
                            : satir->findChild<SayiKutusu*>();
    } else {
        hedef = _sonraki_adim();
    }
    if (hedef) hedef->setFocus(Qt::OtherFocusReason);
}

QWidget* SayfaPenceresi::_sonraki_adim() const {
    const std::vector<Sorun> sorunlar = _sorunlar();
    if (!sorunlar.empty()) return sorunlar.front().kutu;
    if (_sepet.empty() && _acik_fotografi_ekle) return _ekle;
    return _kagit;
}

void SayfaPenceresi::_ac(QWidget* denetim, bool acik) {
    // Qt would hand the focus on down the Tab chain, where the first control
    // still on is often Close.
    if (!acik && focusWidget() == denetim) _sonraki_adim()->setFocus(Qt::OtherFocusReason);
    denetim->setEnabled(acik);
}

void SayfaPenceresi::showEvent(QShowEvent* olay) {
    QDialog::showEvent(olay);
    // Only now are the screen and the window it stands over known.
    korumali([this] {
        _tepsiyi_sigdir();
        // The first size was found before the rows knew their width.
        resize(width(), dogal_yukseklik(this));
        _durumu_sigdir();
        ekrana_yerlestir(this);
    })();
}

void SayfaPenceresi::resizeEvent(QResizeEvent* olay) {
    QDialog::resizeEvent(olay);
    // A window that grew with its tray is pulled back up into view.
    if (isVisible() && olay->size().height() > olay->oldSize().height())
        korumali([this] { ekrana_cek(this); })();
    // Another width wraps the status line anew.
    if (isVisible() && olay->size().width() != olay->oldSize().width())
        korumali([this] { _durumu_sigdir(); })();
}

void SayfaPenceresi::_durumu_sigdir() {
    if (!isVisible()) return;
    // A wrapped label's height for its width is not part of the window's
    // minimum: without this floor a status that wraps takes its second line
    // from the paper group instead of growing the window.
    // A label that has held no text yet has no height for a width (Qt's
    // answer is -1, no size): it needs no floor.
    const int gereken = _durum->hasHeightForWidth() ? _durum->heightForWidth(_durum->width()) : 0;
    if (gereken == _durum->minimumHeight()) return;
    _durum->setMinimumHeight(gereken);
    // The tray's share of the screen is what the rest leaves it.
    _tepsiyi_sigdir();
}

void SayfaPenceresi::_tepsiyi_sigdir() {
    const int onceki = _tepsi->minimumHeight();
    QWidget* satirlar = _tepsi->widget();
    // Room for the scroll bar is kept, so rows never need a horizontal one.
    _tepsi->setMinimumWidth(satirlar->minimumSizeHint().width() +
                            _tepsi->verticalScrollBar()->sizeHint().width());
    // Once shown the rows have their width, and wrapped texts their height.
    const int tam = isVisible() && satirlar->hasHeightForWidth()
                        ? satirlar->heightForWidth(_tepsi->viewport()->width())
                        : satirlar->sizeHint().height();
    // What the right column needs besides the rows, with the window's
    // margins: the column measured with the tray at one pixel. The layouts
    // would learn of that only at their next turn; they are told now.
    _tepsi->setMinimumHeight(1);
    _tepsi->parentWidget()->updateGeometry();
    _sag->invalidate();
    const int geri_kalan = _sag->minimumSize().height() - 1 + 2 * BOSLUK_16;
    const int satir = QFontMetrics(font()).lineSpacing();
    const int yer = std::max(en_fazla_yukseklik(this) - geri_kalan, satir);
    // Exactly that high, so that the window's size hint is the height it
    // needs for the rows it holds.
    _tepsi->setFixedHeight(std::min(tam, yer));
    if (!isVisible()) return;
    _tepsi->parentWidget()->updateGeometry();
    _sag->invalidate();
    layout()->activate();
    // Qt grows a window to its content's minimum but never shrinks it back:
    // the rows taken out give back the height they took, down to what the
    // rows left need.
    const int fark = onceki - _tepsi->minimumHeight();
    if (fark > 0) resize(width(), std::max(height() - fark, dogal_yukseklik(this)));
}

void SayfaPenceresi::_adet_degisti(const std::shared_ptr<SepetOgesi>& oge, int deger) {
    oge->adet = deger;
    _yenile();
}

void SayfaPenceresi::_yenile() {
    const std::optional<Sayfa> sayfa = yerlesim();
    _ac(_ekle, static_cast<bool>(_acik_fotografi_ekle));
    _ac(_bosalt, !_sepet.empty());
    _ac(_jpg, sayfa.has_value());
    _ac(_pdf, sayfa.has_value());
    if (!sayfa) {
        _onizleme->clear();
        QStringList sorunlar;
        for (const Sorun& sorun : _sorunlar()) sorunlar << sorun.metin;
        _durum->setText(!sorunlar.isEmpty() ? sorunlar.join('\n')
                        : _sepet.empty()    ? QString()
                                            : D("sayfa.durum.sigmiyor"));
        _durumu_sigdir();
        return;
    }

    const QLocale yerel;
    _durum->setText(
        D("sayfa.durum.sigiyor", {{"adet", yerel.toString(static_cast<int>(sayfa->kutular.size()))},
                                  {"en", yerel.toString(sayfa->genislik_mm, 'g', 5)},
                                  {"boy", yerel.toString(sayfa->yukseklik_mm, 'g', 5)}}));
    _durumu_sigdir();

    // Drawn at the size it is shown, not at print resolution: a refresh runs
    // for every keystroke in the size boxes, and a large sheet at 300 dpi is
    // a hundred megabytes of pixels.
    const double oran = devicePixelRatioF();
    const int kenar = static_cast<int>(std::nearbyint(ONIZLEME_KENARI * oran));
    QPixmap resim_ = pixmap_yap(onizleme_ciz(sepet_fotolari(_sepet, ONIZLEME_DPI), *sayfa, kenar));
    {
        // Drawn before the ratio is set, so the frame is one device pixel wide.
        QPainter boya(&resim_);
        boya.setPen(QColor(QString(orlavik_tema::etkin_belirtecler().metin_soluk)));
        boya.drawRect(0, 0, resim_.width() - 1, resim_.height() - 1);
    }
    resim_.setDevicePixelRatio(oran);
    _onizleme->setPixmap(resim_);
}

}  // namespace vesikon
