// What the single-instance parts share: the lock file's name in the data
// folder, and what crosses the channel from the second start that sends to
// the main window that receives.
#pragma once

#include <QByteArray>
#include <string_view>

namespace vesikon::tek_ornek {

inline constexpr std::string_view KILIT_DOSYASI = "calisiyor.lock";

// The only message a second start sends: "come to the front".
inline const QByteArray GOSTER = QByteArrayLiteral("goster");
// The most bytes the receiver reads from a connection at one time.
inline constexpr qint64 AZAMI = 512;

}  // namespace vesikon::tek_ornek
