// A box for a number: a length in millimetres, a count of copies. It reads a
// decimal point in every language as well as the interface language's own
// decimal separator, and shows its value in the language's form. It never
// drops a keystroke: a text it does not take as a value (a number out of its
// range, a second separator, group separators, more decimals than it shows)
// stays as typed and is marked refused in the error colour, at once when no
// further typing can mend it, else when the user confirms it (Enter, leaving
// the box); the mark goes once the text is one it takes. While its text is
// not one it takes, the box holds the value it had before that typing began,
// never one that a part of the text gave on the way ("60" on the way to
// "600").
#pragma once

#include <QDoubleSpinBox>
#include <optional>

namespace vesikon {

class SayiKutusu : public QDoubleSpinBox {
    Q_OBJECT
    Q_PROPERTY(bool reddedildi READ reddedildi NOTIFY reddedildi_degisti)

public:
    explicit SayiKutusu(QWidget* ust = nullptr);

    // Why the box does not take a text.
    enum class Sorun {
        yok,      // it takes it
        bos,      // nothing typed
        bicim,    // no number, or one with a sign or group separators, which
                  // the box takes in no range
        ondalik,  // a number of the range, of more decimals than it shows
        sinir,    // a number out of the range
    };

    // The number the text shows, in the range or not; none for a text that
    // is not exactly one number with at most decimals() decimals.
    std::optional<double> yazilan() const;
    // Why it does not take its text, by the one reading that decides what
    // it takes. A minus or the language's group separators ("-5", "1.000,5"
    // in Turkish) are read only to tell a number out of the range.
    Sorun sorun() const;
    // The text shown is one the box did not take.
    bool reddedildi() const;

    QValidator::State validate(QString& metin, int& yer) const override;
    double valueFromText(const QString& metin) const override;
    QString textFromValue(double deger) const override;
    // Qt's own would drop the locale's group separator, which in some
    // languages is the point this box reads as the decimal one.
    void fixup(QString& metin) const override;
    // From a number out of the range a step lands on the nearest bound, from
    // a text that is no number on the box's value.
    void stepBy(int adim) override;

signals:
    void reddedildi_degisti(bool reddedildi);

protected:
    void keyPressEvent(QKeyEvent* olay) override;
    void focusOutEvent(QFocusEvent* olay) override;
    void changeEvent(QEvent* olay) override;
    void paintEvent(QPaintEvent* olay) override;

private:
    bool _alinir() const;
    void _metin_degisti(const QString& metin);
    // Back to the value from before the typing, the text as typed.
    void _geri_al();
    void _reddet(bool reddedildi);
    void _renkleri_kur();

    bool _reddedildi = false;
    // The value before the typing since the last confirmed text began; none
    // while nothing is being typed.
    std::optional<double> _onceki;
    // Between a keystroke and the box's reading of it.
    bool _yaziliyor = false;
    // Set while the value goes back under a typed text, which stays.
    bool _metin_kalsin = false;
};

}  // namespace vesikon
