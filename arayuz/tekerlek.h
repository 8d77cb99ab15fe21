// How controls inside scrolling areas meet the wheel and the keyboard focus.
// Spin and combo boxes take the wheel only while they have the keyboard
// focus; otherwise a turn of the wheel scrolls the area, so scrolling past a
// box under the pointer never changes its value. A control that takes the
// focus is scrolled into view, so the keyboard never acts where nobody sees.
#pragma once

class QWidget;

namespace vesikon {

// For a spin box or combo box inside a scroll area: the wheel no longer gives
// it the focus, and while it has none, its wheel turns scroll the nearest
// scroll area around it instead.
void tekerlegi_odaga_bagla(QWidget* kutu);

// From now on, in every window: a control that takes the keyboard focus by
// Tab, Shift+Tab, a shortcut or the program, or as its window's first, is
// scrolled into view in each scroll area around it. A click leaves the areas
// where they are, under the pointer, and so does a window coming back to the
// control it had: the areas stay where the user last put them. A focused
// control in view stays in view when the window's layout moves it or
// shrinks an area around it; one the user scrolled away stays away. Once
// per application; further calls do nothing.
void odagi_gorunur_tut();

}  // namespace vesikon
