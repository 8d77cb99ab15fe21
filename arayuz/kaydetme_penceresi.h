// The target dialog of every save of one file: Qt's file dialog, which adds
// the file kind's extension to a name typed without one, as the Windows
// dialog does.
#pragma once

#include <QString>

class QWidget;

namespace vesikon {

// The chosen path, empty when cancelled. `baslangic` is the starting file; a
// bare name starts in the dialog's default folder. A name without any
// extension gets "." + `uzanti`; one with another extension stays as typed,
// for the writer to refuse. Replacing a file that exists is asked as ever.
QString kaydetme_yeri_sor(QWidget* ust, const QString& baslik, const QString& baslangic,
                          const QString& filtre, const QString& uzanti);

}  // namespace vesikon
