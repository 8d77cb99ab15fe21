// Keeping a window that grows with its content inside its screen: how tall
// its content may become, pulling a grown window back into view, and a
// message box whose long informative text scrolls instead of growing.
#pragma once

#include <QMessageBox>

class QShowEvent;
class QWidget;

namespace vesikon {

// The greatest height of `pencere`'s content for which its frame still fits
// in the available area of its screen. The frame the window manager adds is
// the window's own once known, else that of the window it stands over.
int en_fazla_yukseklik(const QWidget* pencere);

// Places a window that is being shown over the window it belongs to (or in
// the middle of its screen), its frame inside the available area as far as
// its size allows.
void ekrana_yerlestir(QWidget* pencere);

// Moves a shown window up, as far as the area's top, until its frame's
// bottom is inside the available area of its screen.
void ekrana_cek(QWidget* pencere);

// A message box that, when its informative text would make it taller than
// the available area of its screen, shows that text in a read-only area
// that scrolls, of the height that leaves the box's frame on the screen.
// Its buttons, texts and answers stay those of a message box.
class SiganMesajKutusu : public QMessageBox {
    Q_OBJECT

public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* olay) override;
};

}  // namespace vesikon
