// A window that opens while the user works the keyboard (a menu entry chosen
// with Enter, a shortcut, a key that leads to a question) shows its keyboard
// focus at once, as it would after a Tab; one opened by a click stays calm
// until the keyboard moves the focus.
#pragma once

class QApplication;

namespace vesikon::orlavik_tema {

// Follows the keyboard and the mouse in every window of `app` from now on.
// Once per application; further calls do nothing.
void klavye_izini_kur(QApplication& app);

}  // namespace vesikon::orlavik_tema
