/*
 * Supplies the heading fonts and the widgets that colour themselves from the token set in force.
 * Each widget writes its style sheet in its constructor and again whenever the theme signal fires,
 * so an open window follows a theme change without being rebuilt. Fonts and layout spacings are
 * set at construction only. The statistic box is a card without a heading that puts its own two
 * labels into the card's layout.
 */
#include "arayuz/orlavik_tema/bilesenler.h"

#include <QLabel>
#include <QVBoxLayout>

#include "arayuz/orlavik_tema/belirtecler.h"
#include "arayuz/orlavik_tema/stil.h"

namespace vesikon::orlavik_tema {

// Works on a copy, so the caller has to set the result. Without a point size the widget's own
// stays, while the weight is overwritten either way.
QFont _yazi(const QWidget* kaynak, std::optional<int> punto, bool kalin) {
    QFont yazi = kaynak->font();
    if (punto) yazi.setPointSize(*punto);
    yazi.setBold(kalin);
    return yazi;
}

QFont baslik_yazisi(const QWidget* kaynak) { return _yazi(kaynak, PUNTO_BASLIK, KALIN_BASLIK); }

QFont alt_baslik_yazisi(const QWidget* kaynak) {
    return _yazi(kaynak, PUNTO_ALT_BASLIK, KALIN_ALT_BASLIK);
}

Kart::Kart(const QString& baslik, QWidget* ebeveyn) : QFrame(ebeveyn) {
    // The style sheet in _boya selects by this name; change both together or the card loses its
    // look.
    setObjectName(QStringLiteral("OrlavikKart"));
    _duzen = new QVBoxLayout(this);
    _duzen->setContentsMargins(BOSLUK_16, BOSLUK_16, BOSLUK_16, BOSLUK_16);
    _duzen->setSpacing(BOSLUK_8);
    // A card built without a heading never gets one later: baslik_ayarla then does nothing.
    if (!baslik.isEmpty()) {
        _baslik_etiketi = new QLabel(baslik, this);
        _baslik_etiketi->setFont(alt_baslik_yazisi(this));
        _duzen->addWidget(_baslik_etiketi);
    }
    _boya();
    connect(tema_degisti_sinyali(), &TemaSinyalleri::degisti, this, &Kart::_boya);
}

void Kart::baslik_ayarla(const QString& metin) {
    if (_baslik_etiketi) _baslik_etiketi->setText(metin);
}

// With the light set this gives a #F5F7FA face, a 1px #E2E7EE border and corners of 8px.
void Kart::_boya() {
    const Belirtecler& b = etkin_belirtecler();
    // The selector keeps the sheet off the widgets inside the card.
    setStyleSheet(QStringLiteral("QFrame#OrlavikKart { background-color: ") + b.zemin_alt +
                  QStringLiteral("; border: 1px solid ") + b.cizgi +
                  QStringLiteral("; border-radius: ") + QString::number(YARICAP_PANEL) +
                  QStringLiteral("px; }"));
}

IstatistikKutusu::IstatistikKutusu(const QString& aciklama, QWidget* ebeveyn)
    : Kart(QString(), ebeveyn) {
    // Replaces the wider spacing the card's constructor has just set.
    duzen()->setSpacing(BOSLUK_4);
    _deger = new QLabel(QStringLiteral("--"), this);
    _deger->setFont(baslik_yazisi(_deger));
    duzen()->addWidget(_deger);
    _aciklama = new QLabel(aciklama, this);
    _aciklama_boya();
    duzen()->addWidget(_aciklama);
    // A second connection beside the card's own: that one repaints the frame, this one the
    // caption.
    connect(tema_degisti_sinyali(), &TemaSinyalleri::degisti, this,
            &IstatistikKutusu::_aciklama_boya);
}

// The tooltip is replaced on each call, so an empty one clears the last. It sits on the box and
// also shows over the labels, which have none.
void IstatistikKutusu::ayarla(const QString& deger, const QString& ipucu) {
    _deger->setText(deger);
    setToolTip(ipucu);
}

void IstatistikKutusu::aciklama_ayarla(const QString& metin) { _aciklama->setText(metin); }

void IstatistikKutusu::_aciklama_boya() {
    _aciklama->setStyleSheet(QStringLiteral("color: ") + etkin_belirtecler().metin_soluk +
                             QStringLiteral(";"));
}

BirincilDugme::BirincilDugme(const QString& metin, QWidget* ebeveyn) : QPushButton(metin, ebeveyn) {
    setObjectName(QStringLiteral("OrlavikBirincilDugme"));
    _boya();
    connect(tema_degisti_sinyali(), &TemaSinyalleri::degisti, this, &BirincilDugme::_boya);
}

// The disabled rule changes colours only; border width, radius, padding and weight carry over from
// the first rule. With the light set an enabled button is #FFFFFF on #2B62D9, a disabled one
// #566171 on #F5F7FA.
void BirincilDugme::_boya() {
    const Belirtecler& b = etkin_belirtecler();
    // No hover, pressed, focus or default rule: those states keep the normal
    // look.
    setStyleSheet(QStringLiteral("QPushButton#OrlavikBirincilDugme { color: ") +
                  b.vurgu_dolgu_metin + QStringLiteral("; background-color: ") + b.vurgu_dolgu +
                  QStringLiteral("; border: 1px solid ") + b.vurgu_dolgu +
                  QStringLiteral("; border-radius: ") + QString::number(YARICAP_KONTROL) +
                  QStringLiteral("px; padding: ") + QString::number(BOSLUK_4) +
                  QStringLiteral("px ") + QString::number(BOSLUK_12) +
                  QStringLiteral("px; font-weight: 600; }"
                                 "QPushButton#OrlavikBirincilDugme:disabled { color: ") +
                  b.metin_soluk + QStringLiteral("; background-color: ") + b.zemin_alt +
                  QStringLiteral("; border-color: ") + b.cizgi + QStringLiteral("; }"));
}

}  // namespace vesikon::orlavik_tema
