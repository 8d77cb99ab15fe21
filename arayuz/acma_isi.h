// Opening one photo off the GUI thread: read it upright, find the face, and
// hand back either the pixels with the four face points or an error code.
// Signals: bitti(AcmaSonucu) on success, sorun(code) otherwise; exactly one
// per run, always before the thread's finished().
#pragma once

#include <QString>
#include <QThread>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <opencv2/core.hpp>
#include <optional>

#include "cekirdek/kirpma.h"
#include "sistem/algilama.h"

namespace vesikon {

// What a successful opening hands back. The image is the full-resolution
// upright BGR photo.
struct AcmaSonucu {
    std::filesystem::path yol;
    cv::Mat bgr;
    std::optional<YuzNoktalari> yuz;  // none when no face was found
    int yuz_sayisi = 0;               // 0 when yuz is none
    std::uint64_t is_parcacigi = 0;   // the worker thread that opened it
};

// The four points the crop geometry needs: iris 468 as the right eye, 473 as
// the left, the chin and the top of the forehead. None for none.
std::optional<YuzNoktalari> yuz_noktalari(const std::optional<Yuz>& bulunan);

// Gives the shared face detector. The pointer keeps it alive for as long as
// the caller (a worker) holds it, whatever happens to its owner meanwhile.
using AlgilayiciAl = std::function<std::shared_ptr<YuzAlgilayici>()>;

// The one face detector of the run, made on first use by the worker that
// asks first (loading the models takes a moment). A failed creation keeps
// nothing and its error goes to the caller, so the next call tries again.
// Only one worker uses the detector at a time; the lock guards the pointer.
class AlgilayiciTutucu {
public:
    explicit AlgilayiciTutucu(std::filesystem::path model_klasoru = MODELLER)
        : _klasor(std::move(model_klasoru)) {}

    std::shared_ptr<YuzAlgilayici> al();

private:
    std::filesystem::path _klasor;
    std::mutex _kilit;
    std::shared_ptr<YuzAlgilayici> _algilayici;
};

class AcmaIsi : public QThread {
    Q_OBJECT

public:
    AcmaIsi(std::filesystem::path yol, AlgilayiciAl algilayici_al, QObject* ust = nullptr);

signals:
    void bitti(const vesikon::AcmaSonucu& sonuc);
    // A reading code of GoruntuHatasi, or "beklenmeyen" for anything else.
    void sorun(const QString& kod);

protected:
    // Logs on "vesikon.arayuz.isci"; no error leaves it.
    void run() override;

private:
    const std::filesystem::path _yol;
    const AlgilayiciAl _algilayici_al;
};

// Starts a worker's thread. When the system makes none (its memory or
// address space spent), no report of the worker will ever come: one error
// line is logged and `baslamadi` runs from the event loop instead, where the
// worker's reports would have arrived, to report the failure as the worker's
// own unexpected error.
void is_baslat(QThread& is, std::function<void()> baslamadi);

}  // namespace vesikon

Q_DECLARE_METATYPE(vesikon::AcmaSonucu)
