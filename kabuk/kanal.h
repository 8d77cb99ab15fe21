// What crosses the single-instance channel: shared by the second start that
// sends and the main window that receives.
#pragma once

#include <QByteArray>

namespace vesikon::tek_ornek {

// The only message a second start sends: "come to the front".
inline const QByteArray GOSTER = QByteArrayLiteral("goster");
// The most bytes the receiver reads from a connection at one time.
inline constexpr qint64 AZAMI = 512;

}  // namespace vesikon::tek_ornek
