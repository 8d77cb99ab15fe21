#include "kabuk/log_klasoru.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>
#include <system_error>

#include "cekirdek/hatalar.h"
#include "kabuk/yollar.h"

namespace vesikon {

void log_klasoru_ac() {
    const auto& klasor = yollar::gunluk_dizini();
    std::error_code hata;
    std::filesystem::create_directories(klasor, hata);
    if (hata) throw DosyaHatasi("gunluk klasoru olusturulamadi");
    // A file URL handed to the desktop, never a command line: the path cannot
    // turn into arguments of another program.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(klasor.string()))))
        throw DosyaHatasi("gunluk klasoru acilamadi");
}

}  // namespace vesikon
