#include "kabuk/log_klasoru.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

#include "cekirdek/hatalar.h"
#include "kabuk/veri_klasoru.h"
#include "kabuk/yollar.h"

namespace vesikon {

void log_klasoru_ac() {
    const auto& klasor = yollar::gunluk_dizini();
    if (!veri_klasoru::ozel_olustur(klasor)) throw DosyaHatasi("gunluk klasoru olusturulamadi");
    // A file URL handed to the desktop, never a command line: the path cannot
    // turn into arguments of another program.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(klasor.string()))))
        throw DosyaHatasi("gunluk klasoru acilamadi");
}

}  // namespace vesikon
