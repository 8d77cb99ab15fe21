#include "arayuz/mm_kutusu.h"

#include <QColor>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPen>
#include <QStringView>
#include <algorithm>

#include "arayuz/orlavik_tema/belirtecler.h"
#include "arayuz/orlavik_tema/stil.h"

namespace vesikon {

namespace {

struct Okunan {
    // Invalid: no further typing makes it a value of the range.
    QValidator::State durum;
    // The number the text shows, for a text that is exactly one.
    std::optional<double> sayi;
};

// Digits in any of the locale's scripts, at most one decimal separator ('.'
// or the locale's own) and at most `ondalik` digits after it, nothing else;
// blanks around it are ignored.
Okunan oku(const QString& metin, const QLocale& yerel, int ondalik, double en_az, double en_cok) {
    const QString ayirac = yerel.decimalPoint();
    const QStringView yazi = QStringView(metin).trimmed();
    QString c_bicimi;
    bool basamak_var = false;
    bool ayirac_var = false;
    int ondalik_basamak = 0;
    for (qsizetype i = 0; i < yazi.size();) {
        const QStringView kalan = yazi.mid(i);
        const qsizetype ayirac_boyu = kalan.startsWith(ayirac) ? ayirac.size()
                                      : kalan.front() == u'.'  ? 1
                                                               : 0;
        if (ayirac_boyu > 0) {
            if (ayirac_var) return {QValidator::Invalid};
            ayirac_var = true;
            c_bicimi += u'.';
            i += ayirac_boyu;
            continue;
        }
        const int rakam = kalan.front().digitValue();
        if (rakam < 0) return {QValidator::Invalid};
        basamak_var = true;
        if (ayirac_var && ++ondalik_basamak > ondalik) return {QValidator::Invalid};
        c_bicimi += QChar(u'0' + rakam);
        ++i;
    }
    if (!basamak_var) return {QValidator::Intermediate};
    const double sayi = QLocale::c().toDouble(c_bicimi);
    // More digits only make a number larger; one below the range may still
    // be on its way.
    if (sayi > en_cok) return {QValidator::Invalid, sayi};
    if (sayi < en_az) return {QValidator::Intermediate, sayi};
    return {QValidator::Acceptable, sayi};
}

Okunan oku(const MmKutusu& kutu, const QString& metin) {
    return oku(metin, kutu.locale(), kutu.decimals(), kutu.minimum(), kutu.maximum());
}

bool onaylar(Qt::FocusReason neden) {
    // Another window or a popup taking the keyboard does not leave the box.
    return neden != Qt::ActiveWindowFocusReason && neden != Qt::PopupFocusReason;
}

}  // namespace

MmKutusu::MmKutusu(QWidget* ust) : QDoubleSpinBox(ust) {
    // A keystroke that no further typing can mend is refused at once; a
    // number below the range waits for the user to confirm it.
    connect(lineEdit(), &QLineEdit::textChanged, this, [this](const QString& metin) {
        const QValidator::State durum = oku(*this, metin).durum;
        if (durum != QValidator::Intermediate) _reddet(durum == QValidator::Invalid);
    });
    // Qt sets the text for a value with the field's signals held back.
    connect(this, &QDoubleSpinBox::valueChanged, this, [this] {
        if (_alinir()) _reddet(false);
    });
    connect(orlavik_tema::tema_degisti_sinyali(), &orlavik_tema::TemaSinyalleri::degisti, this,
            [this] { _renkleri_kur(); });
}

std::optional<double> MmKutusu::yazilan() const { return oku(*this, text()).sayi; }

bool MmKutusu::reddedildi() const { return _reddedildi && !_alinir(); }

bool MmKutusu::_alinir() const { return oku(*this, text()).durum == QValidator::Acceptable; }

// Never Invalid: Qt drops a keystroke that makes a text Invalid, and "999"
// would stand as 99.
QValidator::State MmKutusu::validate(QString& metin, int&) const {
    return oku(*this, metin).durum == QValidator::Acceptable ? QValidator::Acceptable
                                                             : QValidator::Intermediate;
}

double MmKutusu::valueFromText(const QString& metin) const {
    return oku(*this, metin).sayi.value_or(value());
}

QString MmKutusu::textFromValue(double deger) const {
    QLocale yerel = locale();
    yerel.setNumberOptions(yerel.numberOptions() | QLocale::OmitGroupSeparator);
    return yerel.toString(deger, 'f', decimals());
}

void MmKutusu::fixup(QString&) const {}

void MmKutusu::stepBy(int adim) {
    const std::optional<double> sayi = yazilan();
    if (sayi && !_alinir())
        setValue(std::clamp(*sayi, minimum(), maximum()));
    else
        QDoubleSpinBox::stepBy(adim);
    if (_alinir()) _reddet(false);
}

void MmKutusu::changeEvent(QEvent* olay) {
    QDoubleSpinBox::changeEvent(olay);
    // A box turned off is being given a value of the window's choosing.
    if (olay->type() == QEvent::EnabledChange && !isEnabled()) _reddet(false);
}

void MmKutusu::keyPressEvent(QKeyEvent* olay) {
    const bool onay = olay->key() == Qt::Key_Return || olay->key() == Qt::Key_Enter;
    if (!onay || _alinir()) {
        QDoubleSpinBox::keyPressEvent(olay);
        return;
    }
    // Qt would put the value back in place of the text.
    _reddet(true);
    selectAll();
    // A dialog's default button still answers, to say what is wrong.
    olay->ignore();
    emit editingFinished();
}

void MmKutusu::focusOutEvent(QFocusEvent* olay) {
    if (_alinir()) {
        QDoubleSpinBox::focusOutEvent(olay);
        return;
    }
    // As Qt's own, without putting the value back in place of the text.
    if (onaylar(olay->reason())) _reddet(true);
    lineEdit()->event(olay);
    QWidget::focusOutEvent(olay);
    if (onaylar(olay->reason())) emit editingFinished();
}

void MmKutusu::_reddet(bool reddedildi) {
    if (_reddedildi == reddedildi) return;
    _reddedildi = reddedildi;
    _renkleri_kur();
    update();
    emit reddedildi_degisti(reddedildi);
}

void MmKutusu::_renkleri_kur() {
    if (!_reddedildi) {
        setPalette(QPalette());
        return;
    }
    QPalette palet;
    palet.setColor(QPalette::Text, QColor(QString(orlavik_tema::etkin_belirtecler().olumsuz)));
    setPalette(palet);
}

void MmKutusu::paintEvent(QPaintEvent* olay) {
    QDoubleSpinBox::paintEvent(olay);
    if (!reddedildi()) return;
    // The outline in the error colour; while the box has no focus, also the
    // two pixels inside it that the focus band takes, so the mark is as
    // strong as the band and never hides it.
    const int kalinlik = hasFocus() ? 1 : 3;
    const qreal kenar = kalinlik / 2.0;
    QPainter boya(this);
    boya.setRenderHint(QPainter::Antialiasing);
    boya.setPen(QPen(QColor(QString(orlavik_tema::etkin_belirtecler().olumsuz)), kalinlik,
                     Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    boya.setBrush(Qt::NoBrush);
    boya.drawRoundedRect(QRectF(rect()).adjusted(kenar, kenar, -kenar, -kenar), 2, 2);
}

}  // namespace vesikon
