// The form in which the user defines a size of their own: a name, width and
// height in mm and, if wanted, a head range with what it measures. Save
// checks the entry the way the stored sizes are checked and either accepts
// or says in a line inside the form what to correct; kayit() gives the entry.
#pragma once

#include <QDialog>

#include "cekirdek/json_dosya.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QShortcut;

namespace vesikon {

class OzelOlcuPenceresi : public QDialog {
    Q_OBJECT

public:
    explicit OzelOlcuPenceresi(QWidget* ust = nullptr);

    // "ad" as typed, "genislik_mm", "yukseklik_mm" and, only while the head
    // range is ticked, "bas_mm" [lower, upper] and "bas_tanimi". No size key.
    Json kayit() const;

    // The save button: accepts a valid entry, else shows its problem.
    void dene();

private:
    static QDoubleSpinBox* _mm(double deger, const QString& ad, double en_az = 10.0);
    void _bas_alanlari(bool acik);

    QShortcut* _f1;
    QLineEdit* _ad;
    QDoubleSpinBox* _en;
    QDoubleSpinBox* _boy;
    QCheckBox* _bas_var;
    QDoubleSpinBox* _alt;
    QDoubleSpinBox* _ust;
    QComboBox* _tanim;
    QLabel* _sorun;
};

}  // namespace vesikon
