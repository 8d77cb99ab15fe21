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

// Digits in any of the locale's scripts, at most one decimal separator ('.'
// or the locale's own) and at most `ondalik` digits after it, nothing else;
// blanks around it are ignored.
std::optional<double> oku(const QString& metin, const QLocale& yerel, int ondalik) {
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
            if (ayirac_var) return std::nullopt;
            ayirac_var = true;
            c_bicimi += u'.';
            i += ayirac_boyu;
            continue;
        }
        const int rakam = kalan.front().digitValue();
        if (rakam < 0) return std::nullopt;
        basamak_var = true;
        if (ayirac_var && ++ondalik_basamak > ondalik) return std::nullopt;
        c_bicimi += QChar(u'0' + rakam);
        ++i;
    }
    if (!basamak_var) return std::nullopt;
    return QLocale::c().toDouble(c_bicimi);
}

bool onaylar(Qt::FocusReason neden) {
    // Another window or a popup taking the keyboard does not leave the box.
    return neden != Qt::ActiveWindowFocusReason && neden != Qt::PopupFocusReason;
}

}  // namespace

MmKutusu::MmKutusu(QWidget* ust) : QDoubleSpinBox(ust) {
    connect(lineEdit(), &QLineEdit::textChanged, this, [this] {
        if (_reddedildi && _alinir()) _reddet(false);
    });
    connect(orlavik_tema::tema_degisti_sinyali(), &orlavik_tema::TemaSinyalleri::degisti, this,
            [this] { _renkleri_kur(); });
}

std::optional<double> MmKutusu::yazilan() const { return oku(text(), locale(), decimals()); }

bool MmKutusu::_alinir() const {
    const std::optional<double> sayi = yazilan();
    return sayi && minimum() <= *sayi && *sayi <= maximum();
}

// Nothing is Invalid: Qt drops a keystroke that makes a text Invalid, and
// "999" would stand as 99. What is not taken waits for the user's confirming.
QValidator::State MmKutusu::validate(QString& metin, int&) const {
    const std::optional<double> sayi = oku(metin, locale(), decimals());
    return sayi && minimum() <= *sayi && *sayi <= maximum() ? QValidator::Acceptable
                                                            : QValidator::Intermediate;
}

double MmKutusu::valueFromText(const QString& metin) const {
    return oku(metin, locale(), decimals()).value_or(value());
}

QString MmKutusu::textFromValue(double deger) const {
    QLocale yerel = locale();
    yerel.setNumberOptions(yerel.numberOptions() | QLocale::OmitGroupSeparator);
    return yerel.toString(deger, 'f', decimals());
}

void MmKutusu::fixup(QString&) const {}

void MmKutusu::stepBy(int adim) {
    const std::optional<double> sayi = yazilan();
    if (sayi && !_alinir()) {
        setValue(std::clamp(*sayi, minimum(), maximum()));
        return;
    }
    QDoubleSpinBox::stepBy(adim);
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
    if (!_reddedildi) return;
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
