#include "uygulama/tek_ornek.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include "kabuk/gunluk.h"

namespace vesikon::tek_ornek {

QString _kanal_adi(const std::filesystem::path& dizin) {
    const QString yol = QString::fromStdString(dizin.lexically_normal().string());
    const QString metin = yol.size() > 1 && yol.endsWith(QLatin1Char('/')) ? yol.chopped(1) : yol;
    const QByteArray ozet =
        QCryptographicHash::hash(metin.toLower().toUtf8(), QCryptographicHash::Sha256).toHex();
    return QStringLiteral("Vesikon-") + QString::fromLatin1(ozet.left(16));
}

QString kanal_adresi(const std::filesystem::path& dizin) {
    const QString ad = _kanal_adi(dizin);
#ifdef Q_OS_WIN
    // A named pipe; UserAccessOption limits it to this user.
    return ad;
#else
    // A bare name would put the socket in the shared temporary folder, where
    // another user could take the name first. The session's runtime folder is
    // this user's alone (Qt refuses one that is not) and keeps the path short
    // enough for a socket address; the data folder serves without one.
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString calisma = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (!calisma.isEmpty()) return calisma + QLatin1Char('/') + ad;
    }
    return QFile::decodeName(QByteArray::fromStdString(dizin.string())) + QLatin1Char('/') + ad;
#endif
}

bool _ilk_ornege_haber_ver(const QString& ad, const QByteArray& mesaj) {
    QLocalSocket soket;
    soket.connectToServer(ad);
    if (!soket.waitForConnected(BAGLANMA_BEKLEME_MS)) return false;
    soket.write(mesaj);
    const QDeadlineTimer son(YAZMA_SURESI_MS);
    while (soket.bytesToWrite() > 0 && !son.hasExpired()) soket.waitForBytesWritten(YAZMA_ADIMI_MS);
    const bool gitti = soket.bytesToWrite() == 0;
    soket.disconnectFromServer();
    return gitti;
}

void _ikinci_ornek_cikisi(const QString& kanal_adi, const gunluk::Kaydedici& log) {
    gunluk::cikis("tek_ornek");
    if (!_ilk_ornege_haber_ver(kanal_adi)) log.info("zaten calisiyor, iletim basarisiz");
}

QLocalServer* kanal_ac(const QString& ad, QObject* ust, const gunluk::Kaydedici& log) {
    auto* kanal = new QLocalServer(ust);
    kanal->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(ad);
    if (kanal->listen(ad)) return kanal;
    delete kanal;
    log.warning("tek ornek kanali acilamadi");
    return nullptr;
}

}  // namespace vesikon::tek_ornek
