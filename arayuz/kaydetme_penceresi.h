// The target dialog of every save of one file. The program adds the file
// kind's extension to a name typed without one, as the Windows dialog does,
// and asks itself before that completed name replaces a file: a platform's
// dialog (the GTK one, for one) asks only about the name as typed.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace vesikon {

// The file dialog opened at the starting file: the path as chosen, without
// any extension added, empty when cancelled.
using DosyaSecimi = std::function<QString(const QString& baslangic)>;

// Whether the existing file of this name may be replaced.
using DegistirmeOnayi = std::function<bool(const QString& ad)>;

// The chosen path, empty when cancelled. A name without any extension gets
// "." + `uzanti`, and when that file exists `degistir_mi` is asked; on no
// the dialog opens again at the name as typed, as after the dialog's own no.
// A name with an extension stays as typed (another one is for the writer to
// refuse): the dialog has asked about it already.
QString kaydetme_yeri_sec(const DosyaSecimi& sec, const DegistirmeOnayi& degistir_mi,
                          const QString& baslangic, const QString& uzanti);

// The same with Qt's file dialog and the replace question. `baslangic` is the
// starting file; a bare name starts in the dialog's default folder.
QString kaydetme_yeri_sor(QWidget* ust, const QString& baslik, const QString& baslangic,
                          const QString& filtre, const QString& uzanti);

}  // namespace vesikon
