// The form in which the user defines a size of their own: a name, width and
// height in mm and, if wanted, a head range with what it measures. Save
// reads the form once, checks that entry the way the stored sizes are checked
// and either accepts or says in a line inside the form what to correct;
// kayit() gives the entry it accepted.
#pragma once

#include <QDialog>
#include <string_view>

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

    // The entry the save accepted: "ad" as typed, "genislik_mm",
    // "yukseklik_mm" and, only with the head range ticked, "bas_mm" [lower,
    // upper] and "bas_tanimi". No size key. Null until a save is accepted;
    // the boxes are not read again, since a closed dialog's box may have put
    // its old value back.
    const Json& kayit() const;

    // The save button: takes what each box shows, or names the box that
    // does not take its text and what it takes; then accepts a valid entry,
    // else shows its problem.
    void dene();

private:
    static MmKutusu* _mm(double deger, const QString& ad, double en_az = 10.0);
    void _bas_alanlari(bool acik);
    // Why a box does not take its text, as the error line says it; empty
    // when it takes it. `sinir_sorunu` names the line of the box's bounds.
    QString _kutu_sorunu(const MmKutusu* kutu, std::string_view sinir_sorunu) const;

    QShortcut* _f1;
    QLineEdit* _ad;
    MmKutusu* _en;
    MmKutusu* _boy;
    QCheckBox* _bas_var;
    MmKutusu* _alt;
    MmKutusu* _ust;
    QComboBox* _tanim;
    QLabel* _sorun;
    Json _kayit;
};

}  // namespace vesikon
