// The window's stored place, bringing it to the front for a second start, and
// closing: workers stopped or waited for, geometry and settings stored.
#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QScreen>
#include <algorithm>
#include <limits>

#include "arayuz/ana_pencere.h"
#include "arayuz/toplu_isler.h"
#include "kabuk/ayarlar.h"
#include "kabuk/kanal.h"

namespace vesikon {

namespace {

// A side longer than the screens' area shrinks to it and starts where the
// area does (a damaged file must not ask for a window of gigabytes); a side
// that fits stays as stored, also partly off a screen.
QRect ekranlara_sigdir(const QRect& alan, const QRect& ekranlar) {
    QRect r = alan;
    if (r.width() > ekranlar.width()) {
        r.setLeft(ekranlar.left());
        r.setWidth(ekranlar.width());
    }
    if (r.height() > ekranlar.height()) {
        r.setTop(ekranlar.top());
        r.setHeight(ekranlar.height());
    }
    return r;
}

}  // namespace

const char* AnaPencere::_sinirli_bekle(QThread* is, SinyalGelince sinyal_gelince) {
    const QDeadlineTimer son(_KAPANIS_BEKLEME_MS);
    while (
        !is->wait(QDeadlineTimer(std::min<qint64>(_SON_BEKLEME_ADIMI_MS, son.remainingTime())))) {
        if (_sinyal_geldi && _sinyal_geldi()) {
            if (sinyal_gelince == SinyalGelince::bekleme_biter) return "sinyal";
            // The run is to end: the writer finishes the file it is on
            // within this wait and begins no other.
            if (auto* yazan = qobject_cast<YazmaIsi*>(is)) yazan->durdur();
        }
        if (son.hasExpired()) return "sure";
    }
    return nullptr;
}

AnaPencere::~AnaPencere() {
    // Only a window destroyed without being closed still has workers here;
    // a thread object must not die while its thread runs.
    for (QThread* is : {static_cast<QThread*>(_is), _toplu_is}) {
        if (!is) continue;
        disconnect(is, nullptr, this, nullptr);
        is->wait();
    }
    // What answered the signal question may be gone by now.
    _sinyal_geldi = nullptr;
    yazilan_dosyayi_bekle();
}

void AnaPencere::kapat(std::string_view sebep) {
    _cikis_sebebi = sebep;
    close();
}

bool AnaPencere::yazilan_dosyayi_bekle() {
    if (!_kalan_yazan) return true;
    // The writer was asked at the close to stop after the file it was on, so
    // this is one file; but a folder that stopped answering (a network share)
    // may never finish it, and the run must end all the same. A file left
    // keeps its temporary name: no name ever holds part of a photo.
    const char* neden = _sinirli_bekle(_kalan_yazan, SinyalGelince::bekleme_biter);
    if (neden) {
        // The file by its place among the jobs: its name stays out of the log.
        if (const int sira = _kalan_yazan->yazilan_dosya(); sira > 0)
            ic::ana_gunluk().warning("toplu yazma birakildi: dosya=%d/%d neden=%s", sira,
                                     _kalan_yazan->toplam(), neden);
        else
            ic::ana_gunluk().warning("toplu yazma birakildi: yarim dosya yok neden=%s", neden);
    }
    _kalan_yazan = nullptr;
    return !neden;
}

void AnaPencere::_geometri_yukle() {
    const Json deger = ayarlar::al("pencere");
    if (!deger.is_array() || deger.size() != 4) return;
    int sayilar[4];
    for (std::size_t i = 0; i < 4; ++i) {
        // A number written without a fraction or an exponent, within an int.
        const Json& s = deger[i];
        if (!s.is_number_integer()) return;
        const long long n = s.get<long long>();
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return;
        sayilar[i] = static_cast<int>(n);
    }
    const QRect alan(sayilar[0], sayilar[1], sayilar[2], sayilar[3]);
    QRect ekranlar;
    bool gorunur = false;
    for (const QScreen* ekran : QGuiApplication::screens()) {
        ekranlar |= ekran->availableGeometry();
        gorunur = gorunur || ekran->availableGeometry().intersects(alan);
    }
    if (gorunur) setGeometry(ekranlara_sigdir(alan, ekranlar));
}

void AnaPencere::one_getir() {
    showNormal();
    raise();
    activateWindow();
}

void AnaPencere::one_getir_istegi() {
    gunluk::korumali([this] {
        if (auto* sunucu = qobject_cast<QLocalServer*>(sender())) {
            if (QLocalSocket* baglanti = sunucu->nextPendingConnection()) {
                // A knock is all the second start says: what it sends is read
                // away in small bites so it cannot pile up, and never used.
                if (baglanti->state() == QLocalSocket::UnconnectedState) {
                    baglanti->deleteLater();
                } else {
                    connect(baglanti, &QLocalSocket::disconnected, baglanti, &QObject::deleteLater);
                    connect(baglanti, &QLocalSocket::readyRead, baglanti,
                            [baglanti] { baglanti->read(tek_ornek::AZAMI); });
                }
            }
        }
        ic::ana_gunluk().info("ikinci acilis: pencere one getirildi");
        one_getir();
    })();
}

void AnaPencere::closeEvent(QCloseEvent* olay) {
    gunluk::korumali([this] {
        // Reports already on their way must not open a photo or a box now.
        _kapandi = true;
        _sepet.clear();
        // The preparer stops before its next photo; the writer goes on.
        if (auto* hazirlayan = qobject_cast<HazirlamaIsi*>(_toplu_is)) hazirlayan->iptal();
        // Each worker gets a bounded wait and is then left to finish on its
        // own (the opener and the preparer holding the detector themselves),
        // so a stalled folder cannot hold the window open. A writer still
        // busy then stops after the file it is on, and the end of the run
        // waits for that file (yazilan_dosyayi_bekle), so none is cut.
        // A signal that comes meanwhile cuts none of these waits: a file a
        // working disk would finish is finished.
        const auto birak = [this](QThread* is) {
            if (!is) return;
            const bool bitti = !_sinirli_bekle(is, SinyalGelince::yazan_durur);
            disconnect(is, nullptr, this, nullptr);
            if (!bitti) {
                if (auto* yazan = qobject_cast<YazmaIsi*>(is)) {
                    yazan->durdur();
                    _kalan_yazan = yazan;
                }
                is->setParent(nullptr);
                connect(is, &QThread::finished, is, &QObject::deleteLater);
            }
        };
        birak(_is);
        _is = nullptr;
        birak(_toplu_is);
        _toplu_is = nullptr;
        if (!isMaximized()) {
            const QRect g = geometry();
            ayarlar::ata("pencere", Json::array({g.x(), g.y(), g.width(), g.height()}));
        }
        ayarlar::kaydet();
        gunluk::cikis(_cikis_sebebi);
    })();
    QMainWindow::closeEvent(olay);
}

}  // namespace vesikon
