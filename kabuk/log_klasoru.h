// The command that shows the log folder in the file manager.
#pragma once

#include <QUrl>
#include <filesystem>

namespace vesikon {

// Creates the log folder (with the data folder) when it is missing and asks
// the desktop to open it. Raises DosyaHatasi when the folder cannot be
// created or the desktop refuses; callers are menu commands and buttons,
// whose guard logs it.
void log_klasoru_ac();

namespace ic {
// The folder's file URL of its own bytes: a path that is not UTF-8 goes
// percent-encoded, which the desktop reads back as those bytes, never as
// text that replaced what did not decode.
QUrl dosya_adresi(const std::filesystem::path& klasor);
}  // namespace ic

}  // namespace vesikon
