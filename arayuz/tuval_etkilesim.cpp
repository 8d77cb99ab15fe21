// The canvas's input: mouse drags, the wheel and keys become operations of
// the session, each followed by degisti(); a drag or a held key is one
// gesture, framed by hareket_basladi() and hareket_bitti().
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "arayuz/tuval.h"
#include "kabuk/gunluk.h"

namespace vesikon {

namespace {
const QString CIZGI = QStringLiteral("cizgi");
const QString CERCEVE = QStringLiteral("cerceve");
}  // namespace

bool Tuval::_cizgiye_yakin(QPointF p) const {
    if (!_oturum->yuz_var()) return false;
    const auto [a, b] = cizgi_uclari();
    const QPointF ab = b - a;
    const QPointF ap = p - a;
    const double boy2 = ab.x() * ab.x() + ab.y() * ab.y();
    const double t = boy2 == 0.0
                         ? 0.0
                         : std::max(0.0, std::min(1.0, (ap.x() * ab.x() + ap.y() * ab.y()) / boy2));
    const QPointF en_yakin = a + ab * t;
    const double dx = p.x() - en_yakin.x();
    const double dy = p.y() - en_yakin.y();
    return dx * dx + dy * dy <= _TUTMA_PAYI * _TUTMA_PAYI;
}

void Tuval::_bildir() {
    update();
    emit degisti();
}

// The argument is a reference to one of the two members that hareket_suruyor() reads, so the state
// must be taken before the assignment. Signals follow the combined state: a key pressed during a
// mouse drag announces nothing, and the end comes when the last hold is dropped.
void Tuval::_tut(bool& tutma, bool deger) {
    const bool once = hareket_suruyor();
    tutma = deger;
    if (!once && hareket_suruyor())
        emit hareket_basladi();
    else if (once && !hareket_suruyor())
        emit hareket_bitti();
}

void Tuval::mousePressEvent(QMouseEvent* olay) {
    gunluk::korumali([this, olay] { _bas(olay); })();
}

void Tuval::_bas(QMouseEvent* olay) {
    if (!_oturum || olay->button() != Qt::LeftButton) return;
    setFocus();
    const QPointF p = olay->position();
    // The line runs across the frame, so it is tested first; otherwise a press on it inside the
    // frame would grab the frame. A press that hits neither still starts a gesture.
    if (_cizgiye_yakin(p))
        _surukle = CIZGI;
    else if (_cerceve_cokgeni().containsPoint(p, Qt::OddEvenFill))
        _surukle = CERCEVE;
    _son = p;
    _tut(_fare_basili, true);
}

void Tuval::mouseMoveEvent(QMouseEvent* olay) {
    gunluk::korumali([this, olay] { _hareket(olay); })();
}

void Tuval::_hareket(QMouseEvent* olay) {
    if (!_oturum) return;
    const QPointF p = olay->position();
    if (_surukle == CIZGI) {
        // The guide point goes straight to the pointer's place in the photo, so _son plays no part
        // here.
        _oturum->cizgi_tasi(_goruntu_noktasi(p));
        _bildir();
    } else if (_surukle == CERCEVE) {
        const Kirpma k = _oturum->cerceve();
        const double s = _gorunum().s;
        // Dividing by s turns widget pixels into photo pixels, and dividing by olcek turns those
        // into millimetres. With an upright frame, s = 0.2 and olcek = 20, a drag of 10 pixels to
        // the right is 50 photo pixels or 2.5 mm. The upward part is negated below because
        // kaydir() counts down as positive.
        const double dx = (p.x() - _son.x()) / s;
        const double dy = (p.y() - _son.y()) / s;
        const Nokta saga = k.saga();
        // The step along the frame's own axes, so a turned frame follows the
        // mouse exactly.
        _oturum->kaydir((dx * saga.x + dy * saga.y) / k.olcek,
                        -(dx * k.yukari.x + dy * k.yukari.y) / k.olcek);
        // The next event must measure from here, or this step would be added again.
        _son = p;
        _bildir();
    } else if (_cizgiye_yakin(p)) {
        // With no drag, the same order of tests as in _bas() shows what a press would grab. Mouse
        // tracking delivers these moves without a button down.
        setCursor(Qt::SizeVerCursor);
    } else if (_cerceve_cokgeni().containsPoint(p, Qt::OddEvenFill)) {
        setCursor(Qt::SizeAllCursor);
    } else {
        unsetCursor();
    }
}

void Tuval::mouseReleaseEvent(QMouseEvent*) {
    gunluk::korumali([this] {
        // Cleared before the end is announced, so a listener of hareket_bitti() already finds
        // surukle() empty.
        _surukle.clear();
        _tut(_fare_basili, false);
    })();
}

void Tuval::wheelEvent(QWheelEvent* olay) {
    gunluk::korumali([this, olay] {
        if (!_oturum) return;
        // One notch is 120 units: two notches up give 1.05² = 1.1025, one down gives 1 / 1.05, and
        // finer deltas a fraction of a step.
        _oturum->yakinlastir(std::pow(YAKINLIK_ADIMI, olay->angleDelta().y() / 120.0));
        _bildir();
    })();
}

void Tuval::keyPressEvent(QKeyEvent* olay) {
    gunluk::korumali([this, olay] { _tus(olay); })();
}

void Tuval::_tus(QKeyEvent* olay) {
    if (!_oturum) {
        QWidget::keyPressEvent(olay);
        return;
    }
    const double adim = olay->modifiers() & Qt::ShiftModifier ? ADIM_MM * 4 : ADIM_MM;
    const bool ctrl = olay->modifiers() & Qt::ControlModifier;
    const int tus = olay->key();
    Oturum& o = *_oturum;
    if (ctrl && (tus == Qt::Key_PageUp || tus == Qt::Key_PageDown)) {
        // The main window's shortcuts for the previous and next queued photo.
        QWidget::keyPressEvent(olay);
        return;
    }
    // The Ctrl cases must precede the plain arrows, which do not test for Ctrl and would move the
    // frame instead.
    if (ctrl && tus == Qt::Key_Up)
        o.cizgi_kaydir(adim);
    else if (ctrl && tus == Qt::Key_Down)
        o.cizgi_kaydir(-adim);
    else if (tus == Qt::Key_Left)
        o.kaydir(-adim, 0);
    else if (tus == Qt::Key_Right)
        o.kaydir(adim, 0);
    else if (tus == Qt::Key_Up)
        o.kaydir(0, -adim);
    else if (tus == Qt::Key_Down)
        o.kaydir(0, adim);
    else if (tus == Qt::Key_Plus || tus == Qt::Key_Equal)
        o.yakinlastir(YAKINLIK_ADIMI);
    else if (tus == Qt::Key_Minus)
        o.yakinlastir(1 / YAKINLIK_ADIMI);
    else if (tus == Qt::Key_PageUp)
        o.dondur(-DONME_ADIMI);
    else if (tus == Qt::Key_PageDown)
        o.dondur(DONME_ADIMI);
    else {
        QWidget::keyPressEvent(olay);
        return;
    }
    // A key that returns in time cancels the pending end, and _tut() then finds the gesture open
    // and stays silent. _tut() runs before _bildir() so that hareket_basladi() precedes the first
    // degisti().
    _birakma.stop();
    _tut(_tus_basili, true);
    _bildir();
}

void Tuval::keyReleaseEvent(QKeyEvent* olay) {
    gunluk::korumali([this, olay] {
        // A held key sends auto-repeated releases; a modifier let go while a
        // step key repeats ends nothing.
        const int tus = olay->key();
        const bool degistirici = tus == Qt::Key_Shift || tus == Qt::Key_Control ||
                                 tus == Qt::Key_Alt || tus == Qt::Key_Meta;
        if (_tus_basili && !olay->isAutoRepeat() && !degistirici) _birakma.start();
        QWidget::keyReleaseEvent(olay);
    })();
}

void Tuval::focusOutEvent(QFocusEvent* olay) {
    gunluk::korumali([this, olay] {
        // The release may go to another window now.
        _birakma.stop();
        // When both holds were set, the first call is silent and the second emits the single end.
        _tut(_tus_basili, false);
        _tut(_fare_basili, false);
        QWidget::focusOutEvent(olay);
    })();
}

}  // namespace vesikon
