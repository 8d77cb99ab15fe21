#include "arayuz/sayi_kutusu.h"

#include <QColor>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QList>
#include <QLocale>
#include <QPainter>
#include <QPen>
#include <QScopedValueRollback>
#include <QString>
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
    SayiKutusu::Sorun sorun;
};

// A text as a number, its sign aside.
struct Yazim {
    bool eksi = false;
    bool gruplu = false;
    bool ayirac = false;
    int ondalik = 0;  // digits after the decimal separator
    // Digits and a point, as the C locale writes it; empty without a digit.
    QString c_bicimi;
};

// Decimal digits of any script and at most one decimal separator,
// any of `ayiraclar`; nothing else.
bool duz_oku(QStringView yazi, const QString& ayiraclar, Yazim& y) {
    for (const QChar c : yazi) {
        if (ayiraclar.contains(c)) {
            if (y.ayirac) return false;
            y.ayirac = true;
            y.c_bicimi += u'.';
            continue;
        }
        // Superscript and circled figures have a digit value too, but write
        // no digit of a number.
        const int rakam = c.category() == QChar::Number_DecimalDigit ? c.digitValue() : -1;
        if (rakam < 0) return false;
        if (y.ayirac) ++y.ondalik;
        y.c_bicimi += QChar(u'0' + rakam);
    }
    return true;
}

// The language's own form with group separators: "1.000,5" in Turkish,
// "1,000.5" in English.
bool gruplu_oku(QStringView yazi, const QLocale& yerel, Yazim& y) {
    const QString ayirac = yerel.decimalPoint();
    const qsizetype yer = yazi.indexOf(ayirac);
    const QStringView tam = yer < 0 ? yazi : yazi.first(yer);
    const QList<QStringView> gruplar = tam.split(yerel.groupSeparator());
    if (gruplar.size() < 2 || gruplar.front().isEmpty() || gruplar.front().size() > 3) return false;
    for (qsizetype i = 1; i < gruplar.size(); ++i)
        if (gruplar[i].size() != 3) return false;
    Yazim tam_yazim;
    for (const QStringView grup : gruplar)
        if (!duz_oku(grup, {}, tam_yazim)) return false;
    y.c_bicimi = tam_yazim.c_bicimi;
    y.gruplu = true;
    if (yer < 0) return true;
    Yazim kesir;
    if (!duz_oku(yazi.mid(yer + ayirac.size()), {}, kesir)) return false;
    y.ayirac = true;
    y.ondalik = kesir.c_bicimi.size();
    y.c_bicimi += u'.' + kesir.c_bicimi;
    return true;
}

// A minus, then digits with at most one decimal separator, a point or the
// language's own, or else the language's own form with group separators.
std::optional<Yazim> yazim(QStringView yazi, const QLocale& yerel) {
    Yazim y;
    for (const QString& eksi : {yerel.negativeSign(), QStringLiteral("-")})
        if (yazi.startsWith(eksi)) {
            y.eksi = true;
            yazi = yazi.mid(eksi.size());
            break;
        }
    Yazim duz = y;
    if (duz_oku(yazi, u'.' + yerel.decimalPoint(), duz)) return duz;
    if (gruplu_oku(yazi, yerel, y)) return y;
    return std::nullopt;
}

// What the box takes, and why it takes no other text: decimal digits of any
// script, at most one decimal separator ('.' or the locale's own)
// and at most `ondalik` digits after it, nothing else; blanks around it are
// ignored. Without decimals no separator is taken.
Okunan oku(const QString& metin, const QLocale& yerel, int ondalik, double en_az, double en_cok) {
    using Sorun = SayiKutusu::Sorun;
    const QStringView yazi = QStringView(metin).trimmed();
    if (yazi.isEmpty()) return {QValidator::Intermediate, {}, Sorun::bos};
    const std::optional<Yazim> y = yazim(yazi, yerel);
    if (!y || y->c_bicimi.count(u'.') == y->c_bicimi.size()) {
        // A lone separator may be the start of a number.
        const bool yolda = y && !y->eksi && (!y->ayirac || ondalik > 0);
        return {yolda ? QValidator::Intermediate : QValidator::Invalid, {}, Sorun::bicim};
    }
    const double mutlak = QLocale::c().toDouble(y->c_bicimi);
    const double sayi = y->eksi ? -mutlak : mutlak;
    const bool fazla_ondalik = y->ondalik > ondalik || (y->ayirac && ondalik == 0);
    const Sorun sorun = sayi < en_az || sayi > en_cok ? Sorun::sinir
                        : y->eksi || y->gruplu        ? Sorun::bicim
                        : fazla_ondalik               ? Sorun::ondalik
                                                      : Sorun::yok;
    if (sorun == Sorun::yok) return {QValidator::Acceptable, sayi, sorun};
    if (y->eksi || y->gruplu || fazla_ondalik) return {QValidator::Invalid, {}, sorun};
    // More digits only make a number larger; one below the range may still
    // be on its way.
    return {sayi > en_cok ? QValidator::Invalid : QValidator::Intermediate, sayi, sorun};
}

Okunan oku(const SayiKutusu& kutu, const QString& metin) {
    return oku(metin, kutu.locale(), kutu.decimals(), kutu.minimum(), kutu.maximum());
}

bool onaylar(Qt::FocusReason neden) {
    // Another window or a popup taking the keyboard does not leave the box.
    return neden != Qt::ActiveWindowFocusReason && neden != Qt::PopupFocusReason;
}

}  // namespace

SayiKutusu::SayiKutusu(QWidget* ust) : QDoubleSpinBox(ust) {
    // Sent before Qt reads the edited text: the value is still the one from
    // before the keystroke.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
        _yaziliyor = true;
        if (!_onceki) _onceki = value();
    });
    connect(lineEdit(), &QLineEdit::textChanged, this, [this](const QString& metin) {
        _metin_degisti(metin);
        _yaziliyor = false;
    });
    // Qt sets the text for a value with the field's signals held back. A
    // value set other than by typing is one the box holds at rest.
    connect(this, &QDoubleSpinBox::valueChanged, this, [this] {
        if (!_yaziliyor) _onceki.reset();
        if (_alinir()) _reddet(false);
    });
    connect(orlavik_tema::tema_degisti_sinyali(), &orlavik_tema::TemaSinyalleri::degisti, this,
            [this] { _renkleri_kur(); });
}

std::optional<double> SayiKutusu::yazilan() const { return oku(*this, text()).sayi; }

SayiKutusu::Sorun SayiKutusu::sorun() const { return oku(*this, text()).sorun; }

bool SayiKutusu::reddedildi() const { return _reddedildi && !_alinir(); }

bool SayiKutusu::_alinir() const { return sorun() == Sorun::yok; }

void SayiKutusu::_metin_degisti(const QString& metin) {
    const QValidator::State durum = oku(*this, metin).durum;
    if (durum == QValidator::Acceptable) {
        _reddet(false);
        return;
    }
    // A keystroke that no further typing can mend is refused at once; a
    // number below the range waits for the user to confirm it.
    if (durum == QValidator::Invalid) _reddet(true);
    _geri_al();
}

void SayiKutusu::_geri_al() {
    if (!_onceki || value() == *_onceki) return;
    const QScopedValueRollback kalsin(_metin_kalsin, true);
    setValue(*_onceki);
}

// Never Invalid: Qt drops a keystroke that makes a text Invalid, and "999"
// would stand as 99.
QValidator::State SayiKutusu::validate(QString& metin, int&) const {
    return oku(*this, metin).durum == QValidator::Acceptable ? QValidator::Acceptable
                                                             : QValidator::Intermediate;
}

double SayiKutusu::valueFromText(const QString& metin) const {
    return oku(*this, metin).sayi.value_or(value());
}

QString SayiKutusu::textFromValue(double deger) const {
    // Qt leaves a text that already reads as the value in place; these boxes
    // have no prefix or suffix around it.
    if (_metin_kalsin) return lineEdit()->displayText();
    QLocale yerel = locale();
    yerel.setNumberOptions(yerel.numberOptions() | QLocale::OmitGroupSeparator);
    return yerel.toString(deger, 'f', decimals());
}

void SayiKutusu::fixup(QString&) const {}

void SayiKutusu::stepBy(int adim) {
    if (_alinir()) {
        QDoubleSpinBox::stepBy(adim);
    } else {
        const std::optional<double> sayi = yazilan();
        setValue(sayi ? std::clamp(*sayi, minimum(), maximum()) : value());
    }
    _onceki.reset();
    if (_alinir()) _reddet(false);
}

void SayiKutusu::changeEvent(QEvent* olay) {
    QDoubleSpinBox::changeEvent(olay);
    // A box turned off is being given a value of the window's choosing.
    if (olay->type() == QEvent::EnabledChange && !isEnabled()) {
        _onceki.reset();
        _reddet(false);
    }
}

void SayiKutusu::keyPressEvent(QKeyEvent* olay) {
    const bool onay = olay->key() == Qt::Key_Return || olay->key() == Qt::Key_Enter;
    if (!onay || _alinir()) {
        QDoubleSpinBox::keyPressEvent(olay);
        if (onay) _onceki.reset();
        return;
    }
    // Qt would put the value back in place of the text.
    _reddet(true);
    selectAll();
    // A dialog's default button still answers, to say what is wrong.
    olay->ignore();
    emit editingFinished();
}

void SayiKutusu::focusOutEvent(QFocusEvent* olay) {
    if (_alinir()) {
        QDoubleSpinBox::focusOutEvent(olay);
        if (onaylar(olay->reason())) _onceki.reset();
        return;
    }
    // As Qt's own, without putting the value back in place of the text. The
    // box has let the focus go before it says the text is refused, which may
    // bring the focus back to it.
    lineEdit()->event(olay);
    QWidget::focusOutEvent(olay);
    if (!onaylar(olay->reason())) return;
    _reddet(true);
    emit editingFinished();
}

void SayiKutusu::_reddet(bool reddedildi) {
    if (_reddedildi == reddedildi) return;
    _reddedildi = reddedildi;
    _renkleri_kur();
    update();
    emit reddedildi_degisti(reddedildi);
}

void SayiKutusu::_renkleri_kur() {
    if (!_reddedildi) {
        setPalette(QPalette());
        return;
    }
    QPalette palet;
    palet.setColor(QPalette::Text, QColor(QString(orlavik_tema::etkin_belirtecler().olumsuz)));
    setPalette(palet);
}

void SayiKutusu::paintEvent(QPaintEvent* olay) {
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
