/*
 * Carries one photo from its path to a result on a separate thread. The owner builds an AcmaIsi,
 * connects its signals and starts it through is_baslat; run() then reads the file, obtains the
 * detector through the getter it was given and reduces the face to four points. Reports are
 * emitted in the worker thread and reach the window through its event loop.
 */
#include "arayuz/acma_isi.h"

#include <exception>

#include "kabuk/gunluk.h"
#include "sistem/goruntu.h"

namespace vesikon {

namespace {

const gunluk::Kaydedici& gunluk_() {
    static const gunluk::Kaydedici kaydedici = gunluk::kaydedici("arayuz.isci");
    return kaydedici;
}

}  // namespace

std::optional<YuzNoktalari> yuz_noktalari(const std::optional<Yuz>& bulunan) {
    if (!bulunan) return std::nullopt;
    const auto gozler = bulunan->gozler();
    return YuzNoktalari{gozler[0], gozler[1], bulunan->cene(), bulunan->alin()};
}

std::shared_ptr<YuzAlgilayici> AlgilayiciTutucu::al() {
    const std::lock_guard kilit(_kilit);
    // The lock stays held while the detector is built, so a second caller waits and gets the same
    // one instead of building another.
    if (!_algilayici) _algilayici = std::make_shared<YuzAlgilayici>(_klasor);
    return _algilayici;
}

AcmaIsi::AcmaIsi(std::filesystem::path yol, AlgilayiciAl algilayici_al, QObject* ust)
    : QThread(ust), _yol(std::move(yol)), _algilayici_al(std::move(algilayici_al)) {
    // Queued delivery copies the argument through Qt's meta-type system, so the type is made known
    // before a worker can emit bitti.
    qRegisterMetaType<AcmaSonucu>();
}

void AcmaIsi::run() {
    const auto& log = gunluk_();
    bool bildirildi = false;
    try {
        cv::Mat bgr;
        std::optional<Yuz> bulunan;
        try {
            bgr = oku(_yol);
            // Held to the end of the detection, whatever the owner does meanwhile.
            const std::shared_ptr<YuzAlgilayici> algilayici = _algilayici_al();
            if (!algilayici) throw GecersizDeger("yuz algilayici yok");
            bulunan = algilayici->algila(bgr);
        } catch (const GoruntuHatasi& hata) {
            log.info("fotograf acilamadi: %s", hata.kod());
            bildirildi = true;
            emit sorun(QString::fromStdString(hata.kod()));
            return;
        }
        const int yuz_sayisi = bulunan ? bulunan->yuz_sayisi : 0;
        log.info("fotograf acildi: %dx%d, yuz=%d", bgr.cols, bgr.rows, yuz_sayisi);
        AcmaSonucu sonuc{_yol, bgr, yuz_noktalari(bulunan), yuz_sayisi,
                         static_cast<std::uint64_t>(
                             reinterpret_cast<std::uintptr_t>(QThread::currentThreadId()))};
        // Set before the emit: if that throws, the outer catch logs the error without adding sorun
        // as a second report.
        bildirildi = true;
        emit bitti(sonuc);
    } catch (...) {
        // Also what fails after the reading, which the caller would otherwise
        // never hear of: the thread must end with exactly one report.
        try {
            log.error("acma isi: %s", gunluk::iz_ozeti(std::current_exception()));
            if (!bildirildi) emit sorun(QStringLiteral("beklenmeyen"));
        } catch (...) {
        }
    }
}

void is_baslat(QThread& is, std::function<void()> baslamadi) {
    is.start();
    // A thread that ran and ended already counts as started.
    if (is.isRunning() || is.isFinished()) return;
    gunluk_().error("is parcacigi baslatilamadi");
    // The worker is the context object: the call runs in the thread it lives in, and Qt drops it
    // if the worker is destroyed first.
    QMetaObject::invokeMethod(&is, std::move(baslamadi), Qt::QueuedConnection);
}

}  // namespace vesikon
