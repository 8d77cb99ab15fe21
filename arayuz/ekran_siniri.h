// Keeping a window that grows with its content inside its screen: how tall
// its content may become, pulling a grown window back into view, a first
// size that fits the screen, and a message box whose long informative text
// scrolls instead of growing.
#pragma once

#include <QMessageBox>
#include <QRect>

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

// Where a window goes whose content, now at `icerik`, asks for `boy`: that
// size where its frame (`cerceve` around the content) fits in `alan`, else
// the most that fits but never below `en_az`; and moved, where its frame
// reaches out of `alan`, as far into it as its size allows.
QRect alana_sigdir(const QRect& icerik, QSize boy, const QMargins& cerceve, const QRect& alan,
                   QSize en_az);

// Keeps the size `pencere` has now as its first size where the window, frame
// included, fits in the available area of its screen, and shrinks it to fit
// where it does not. On X11 the frame is known only once the window manager
// has put it around the shown window: until then the style's title bar
// stands for it, and the window is fitted again, and moved into the area,
// as soon as its own frame is known.
void ilk_boyutu_sigdir(QWidget* pencere);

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
