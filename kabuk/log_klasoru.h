// The command that shows the log folder in the file manager.
#pragma once

namespace vesikon {

// Creates the log folder (with the data folder) when it is missing and asks
// the desktop to open it. Raises DosyaHatasi when the folder cannot be
// created or the desktop refuses; callers are menu commands and buttons,
// whose guard logs it.
void log_klasoru_ac();

}  // namespace vesikon
