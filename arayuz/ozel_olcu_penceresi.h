// The form in which the user defines a size of their own: a name, width and
// height in mm and, if wanted, a head range with what it measures. Save
// checks the entry the way the stored sizes are checked and either accepts
// or says in a line inside the form what to correct; kayit() gives the entry.
#pragma once

#include <QDialog>

#include "cekirdek/json_dosya.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QShortcut;

namespace vesikon {

class MmKutusu;

class OzelOlcuPenceresi : public QDialog {
    Q_OBJECT

public:
    explicit OzelOlcuPenceresi(QWidget* ust = nullptr);

    // "ad" as typed, "genislik_mm", "yukseklik_mm" and, only while the head
    // range is ticked, "bas_mm" [lower, upper] and "bas_tanimi". No size key.
    // Each number is what its box shows, in the range or not; null for a
    // text that is no number.
    Json kayit() const;

    // The save button: accepts a valid entry, else shows its problem.
    void dene();

private:
    static MmKutusu* _mm(double deger, const QString& ad, double en_az = 10.0);
    void _bas_alanlari(bool acik);

    QShortcut* _f1;
    QLineEdit* _ad;
    MmKutusu* _en;
    MmKutusu* _boy;
    QCheckBox* _bas_var;
    MmKutusu* _alt;
    MmKutusu* _ust;
    QComboBox* _tanim;
    QLabel* _sorun;
};

}  // namespace vesikon
