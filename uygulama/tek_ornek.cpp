#include "uygulama/tek_ornek.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

#include "kabuk/gunluk.h"

namespace vesikon::tek_ornek {

#ifndef Q_OS_WIN
namespace {
// A socket's address holds 107 bytes, and Qt needs a few of them while it
// makes a socket open to this user only.
constexpr qsizetype ADRES_AZAMI = 100;
}  // namespace
#endif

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
    // Neither the data folder, which may lie too deep for a socket's address,
    // nor the session's runtime folder, which a start from outside the session
    // lacks and would then look elsewhere: one short folder per user under the
    // temporary folder, checked before every use (kanal_yeri_sorunu).
    const QString kisim = QStringLiteral("/vesikon-%1/").arg(::geteuid()) + ad;
    QString gecici = QDir::cleanPath(qEnvironmentVariable("TMPDIR"));
    if (gecici.endsWith(QLatin1Char('/'))) gecici.chop(1);
    if (QDir::isAbsolutePath(gecici) && QFileInfo(gecici).isDir() &&
        QFile::encodeName(gecici + kisim).size() <= ADRES_AZAMI)
        return gecici + kisim;
    return QStringLiteral("/tmp") + kisim;
#endif
}

std::optional<std::string_view> kanal_yeri_sorunu(const QString& adres) {
#ifdef Q_OS_WIN
    Q_UNUSED(adres);
    return std::nullopt;
#else
    const QByteArray klasor = QFile::encodeName(QFileInfo(adres).path());
    if (::mkdir(klasor.constData(), 0700) != 0 && errno != EEXIST)
        return "kanal klasoru olusturulamadi";
    // lstat: a link is refused, not followed.
    struct stat durum {};
    if (::lstat(klasor.constData(), &durum) != 0) return "kanal klasoru olusturulamadi";
    if (!S_ISDIR(durum.st_mode)) return "kanal klasoru reddedildi: klasor degil";
    if (durum.st_uid != ::geteuid()) return "kanal klasoru reddedildi: sahibi baska kullanici";
    if ((durum.st_mode & 077) != 0) return "kanal klasoru reddedildi: baskalarina acik";
    return std::nullopt;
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
    bool gitti = false;
    if (const auto sorun = kanal_yeri_sorunu(kanal_adi))
        log.warning("%s", *sorun);
    else
        gitti = _ilk_ornege_haber_ver(kanal_adi);
    if (!gitti) log.info("zaten calisiyor, iletim basarisiz");
}

QLocalServer* kanal_ac(const QString& ad, QObject* ust, const gunluk::Kaydedici& log) {
    if (const auto sorun = kanal_yeri_sorunu(ad)) {
        log.warning("%s", *sorun);
        log.warning("tek ornek kanali acilamadi");
        return nullptr;
    }
    auto* kanal = new QLocalServer(ust);
    kanal->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(ad);
    if (kanal->listen(ad)) return kanal;
    delete kanal;
    log.warning("tek ornek kanali acilamadi");
    return nullptr;
}

}  // namespace vesikon::tek_ornek
