// Spin and combo boxes inside a scrolling area take the wheel only while they
// have the keyboard focus; otherwise a turn of the wheel scrolls the area, so
// scrolling past a box under the pointer never changes its value.
#pragma once

class QWidget;

namespace vesikon {

// For a spin box or combo box inside a scroll area: the wheel no longer gives
// it the focus, and while it has none, its wheel turns scroll the nearest
// scroll area around it instead.
void tekerlegi_odaga_bagla(QWidget* kutu);

}  // namespace vesikon
