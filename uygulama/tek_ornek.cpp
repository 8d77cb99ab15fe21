#include "uygulama/tek_ornek.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <cerrno>
#include <cstring>

#include "kabuk/gunluk.h"
#include "kabuk/veri_klasoru.h"

namespace vesikon::tek_ornek {

namespace {

#ifndef Q_OS_WIN
// A socket's address holds 107 bytes, and Qt needs a few of them while it
// makes a socket open to this user only.
constexpr qsizetype ADRES_AZAMI = 100;
#endif

constexpr int KILIT_ADIMI_MS = 10;

#ifndef Q_OS_WIN
// An absolute path of a folder of this user's that nobody else may enter.
bool kendi_kapali_klasoru(const QString& yol) {
    struct stat durum {};
    return QDir::isAbsolutePath(yol) && ::stat(QFile::encodeName(yol).constData(), &durum) == 0 &&
           S_ISDIR(durum.st_mode) && durum.st_uid == ::geteuid() && (durum.st_mode & 077) == 0;
}
#endif

struct AsamaMetni {
    std::string_view ad;
    const char* neden;
};

// A stage as the lock file holds it, and why a second start that finds
// nobody answering gives up, for the console. Only a stage that ends by
// itself is worth another try.
constexpr AsamaMetni metni(Asama asama) {
    switch (asama) {
        case Asama::baslatiliyor:
            return {"baslatiliyor", "it did not answer; it is starting, so try again in a moment"};
        case Asama::kanalli:
            return {"kanalli", "it did not answer"};
        case Asama::kanalsiz:
            return {"kanalsiz", "it runs without its single-instance channel (its log says why)"};
        case Asama::kapaniyor:
            return {"kapaniyor", "it did not answer; it is closing, so try again in a moment"};
    }
    return {"", "it did not answer"};
}

// Every stage, for reading one back.
constexpr Asama ASAMALAR[] = {Asama::baslatiliyor, Asama::kanalli, Asama::kanalsiz,
                              Asama::kapaniyor};

std::string_view hata_adi(int hata) {
    const char* ad = ::strerrorname_np(hata);
    return ad ? ad : "bilinmeyen";
}

}  // namespace

Kilit::~Kilit() { birak(); }

void Kilit::birak() {
    // A stage left behind would speak for the next holder that writes none
    // of its own (an older build, the user's own flock).
    if (_tutuyor) {
        [[maybe_unused]] const int bosaltildi = ::ftruncate(_fd, 0);
        ::flock(_fd, LOCK_UN);
        _tutuyor = false;
    }
    if (_fd >= 0) ::close(_fd);
    _fd = -1;
}

Kilit::Durum Kilit::_alinamadi(Engel engel, int hata) {
    _engel = engel;
    _hata = hata;
    return Durum::alinamadi;
}

Kilit::Durum Kilit::al(int bekleme_ms) {
    if (_fd < 0) {
        const int fd =
            ::open(_dosya.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        if (fd < 0) return _alinamadi(Engel::acilamadi, errno);
        struct stat durum {};
        const bool duzenli = ::fstat(fd, &durum) == 0 && S_ISREG(durum.st_mode);
        if (!duzenli || !veri_klasoru::guvenilir_sahip(durum.st_uid)) {
            ::close(fd);
            return _alinamadi(duzenli ? Engel::baskasinin : Engel::duzenli_degil, 0);
        }
        _fd = fd;
    }
    const QDeadlineTimer son(bekleme_ms);
    for (;;) {
        if (::flock(_fd, LOCK_EX | LOCK_NB) == 0) {
            _tutuyor = true;
            return Durum::alindi;
        }
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) return _alinamadi(Engel::kilitlenemedi, errno);
        if (son.hasExpired()) return Durum::baskasinda;
        QThread::msleep(KILIT_ADIMI_MS);
    }
}

std::string_view Kilit::neden() const {
    switch (_engel) {
        case Engel::duzenli_degil:
            return "duzenli dosya degil";
        case Engel::baskasinin:
            return "sahibi baska kullanici";
        case Engel::yok:
            return "";
        case Engel::acilamadi:
        case Engel::kilitlenemedi:
            break;
    }
    return hata_adi(_hata);
}

std::string Kilit::aciklama() const {
    switch (_engel) {
        case Engel::duzenli_degil:
            return "is not a regular file";
        case Engel::baskasinin:
            return "belongs to another user";
        case Engel::yok:
            return "";
        case Engel::kilitlenemedi:
            return std::string("cannot be locked: ") + std::strerror(_hata);
        case Engel::acilamadi:
            break;
    }
    if (_hata == EISDIR) return "is a folder";
    if (_hata == ELOOP) return "is a link";
    return std::string("cannot be opened: ") + std::strerror(_hata);
}

void Kilit::asama_yaz(Asama asama) {
    if (_fd < 0) return;
    const std::string_view ad = metni(asama).ad;
    if (::ftruncate(_fd, 0) != 0) return;
    [[maybe_unused]] const ssize_t yazilan = ::pwrite(_fd, ad.data(), ad.size(), 0);
}

std::optional<Asama> Kilit::asama_oku() const {
    char tampon[32];
    const ssize_t n = _fd < 0 ? -1 : ::pread(_fd, tampon, sizeof tampon, 0);
    if (n <= 0) return std::nullopt;
    const std::string_view okunan(tampon, static_cast<std::size_t>(n));
    for (const Asama asama : ASAMALAR)
        if (okunan == metni(asama).ad) return asama;
    return std::nullopt;
}

QString _kanal_adi(const std::filesystem::path& dizin) {
    std::string yol = dizin.lexically_normal().native();
    if (yol.size() > 1 && yol.back() == '/') yol.pop_back();
    const QByteArray bayt = QByteArray::fromStdString(yol);
    const QByteArray metin = bayt.isValidUtf8() ? QString::fromUtf8(bayt).toLower().toUtf8() : bayt;
    const QByteArray ozet = QCryptographicHash::hash(metin, QCryptographicHash::Sha256).toHex();
    return QStringLiteral("Vesikon-") + QString::fromLatin1(ozet.left(16));
}

QString kanal_adresi(const std::filesystem::path& dizin) {
    const QString ad = _kanal_adi(dizin);
#ifdef Q_OS_WIN
    // A named pipe; UserAccessOption limits it to this user.
    return ad;
#else
    // Not the data folder, which may lie too deep for a socket's address. The
    // session's runtime folder is the user's alone, so nobody else can take
    // the place first; without it, one short folder per user under the
    // temporary folder. Either is checked before every use
    // (kanal_yeri_sorunu).
    const QString calisma = QDir::cleanPath(qEnvironmentVariable("XDG_RUNTIME_DIR"));
    if (kendi_kapali_klasoru(calisma) &&
        QFile::encodeName(calisma + QLatin1Char('/') + ad).size() <= ADRES_AZAMI)
        return calisma + QLatin1Char('/') + ad;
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
    const auto klasor =
        std::filesystem::path(QFile::encodeName(QFileInfo(adres).path()).toStdString());
    const auto red = veri_klasoru::hazirla(klasor, veri_klasoru::Erisim::kapali);
    if (!red) return std::nullopt;
    switch (red->sorun) {
        case veri_klasoru::Sorun::olusturulamadi:
            return "kanal klasoru olusturulamadi";
        case veri_klasoru::Sorun::ulasilamaz:
            return "kanal klasorune ulasilamadi";
        case veri_klasoru::Sorun::ayirt_edilemez:
            return "kanal klasoru reddedildi: sahipler ayirt edilemez";
        case veri_klasoru::Sorun::klasor_degil:
        case veri_klasoru::Sorun::bag_sonu_yok:
        case veri_klasoru::Sorun::dosya_degil:
            return "kanal klasoru reddedildi: klasor degil";
        case veri_klasoru::Sorun::bag:
        case veri_klasoru::Sorun::baskasinin:
            return "kanal klasoru reddedildi: sahibi baska kullanici";
        case veri_klasoru::Sorun::baskalarina_acik:
            break;
    }
    return "kanal klasoru reddedildi: baskalarina acik";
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

std::optional<std::string> _ikinci_ornek_cikisi(const QString& kanal_adi,
                                                const gunluk::Kaydedici& log, const Kilit& kilit) {
    gunluk::cikis("tek_ornek");
    std::optional<std::string> neden;
    if (const auto sorun = kanal_yeri_sorunu(kanal_adi)) {
        log.warning("%s", *sorun);
        neden = "the folder of its channel, " + QFileInfo(kanal_adi).path().toStdString() +
                ", may not be used (the log says why)";
    } else if (!_ilk_ornege_haber_ver(kanal_adi)) {
        // Nobody listens while the running one builds its window or after
        // its window has begun to close, nor where it has no channel.
        neden = metni(kilit.asama_oku().value_or(Asama::kanalli)).neden;
    }
    if (neden) log.info("zaten calisiyor, iletim basarisiz");
    return neden;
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
