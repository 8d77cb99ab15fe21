#include "kabuk/log_klasoru.h"

#include <QByteArray>
#include <QDesktopServices>
#include <QString>
#include <QUrl>

#include "cekirdek/hatalar.h"
#include "kabuk/veri_klasoru.h"
#include "kabuk/yollar.h"

namespace vesikon {

namespace ic {
QUrl dosya_adresi(const std::filesystem::path& klasor) {
    const QByteArray bayt = QByteArray::fromStdString(klasor.native());
    if (bayt.isValidUtf8()) return QUrl::fromLocalFile(QString::fromUtf8(bayt));
    QUrl adres;
    adres.setScheme(QStringLiteral("file"));
    adres.setPath(QString::fromLatin1(bayt.toPercentEncoding("/")), QUrl::TolerantMode);
    return adres;
}
}  // namespace ic

void log_klasoru_ac() {
    const auto& klasor = yollar::gunluk_dizini();
    if (!veri_klasoru::ozel_olustur(klasor)) throw DosyaHatasi("gunluk klasoru olusturulamadi");
    // A file URL handed to the desktop, never a command line: the path cannot
    // turn into arguments of another program.
    if (!QDesktopServices::openUrl(ic::dosya_adresi(klasor)))
        throw DosyaHatasi("gunluk klasoru acilamadi");
}

}  // namespace vesikon
