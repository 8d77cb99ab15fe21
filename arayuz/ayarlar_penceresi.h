// The settings window: interface language (for the next start) and colour
// theme (at once). OK stores both, applies the theme, writes the settings
// file and, when the language changed, says it applies after a restart.
#pragma once

#include <QDialog>

#include "cekirdek/json_dosya.h"

class QComboBox;
class QShortcut;
class QShowEvent;

namespace vesikon {

// Applies a value of the setting `tema` through the colour-scheme layer:
// "acik" light, "koyu" dark, anything else (the default "sistem", a value
// that is not text) follows the system.
void tema_uygula(const Json& deger);

class AyarlarPenceresi : public QDialog {
    Q_OBJECT

public:
    explicit AyarlarPenceresi(QWidget* ust = nullptr);

protected:
    // Fixes the size on every show: at least 400 wide, the size hint's height.
    void showEvent(QShowEvent* olay) override;

private:
    void _kaydet();

    QShortcut* _f1;
    QComboBox* _dil;
    QComboBox* _tema;
};

namespace ic {
// The language combo's label of a code: "Türkçe", "English", else the code.
QString dil_etiketi(const QString& kod);
}  // namespace ic

}  // namespace vesikon
