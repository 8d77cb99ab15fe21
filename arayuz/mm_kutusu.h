// A box for a length in millimetres. It reads a decimal point in every
// language as well as the interface language's own decimal separator, and
// shows its value in the language's form. A text it cannot read as exactly
// one number (a second separator, group separators, more decimals than it
// shows) is refused as typed, never read as another number.
#pragma once

#include <QDoubleSpinBox>

namespace vesikon {

class MmKutusu : public QDoubleSpinBox {
    Q_OBJECT

public:
    explicit MmKutusu(QWidget* ust = nullptr);

    QValidator::State validate(QString& metin, int& yer) const override;
    double valueFromText(const QString& metin) const override;
    QString textFromValue(double deger) const override;
    // Qt's own would drop the locale's group separator, which in some
    // languages is the point this box reads as the decimal one.
    void fixup(QString& metin) const override;
};

}  // namespace vesikon
