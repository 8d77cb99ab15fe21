// The editing canvas: the whole photo fitted into the widget with the
// session's frame, the dimmed outside, the head-range lines, the guide line
// with its label and a focus mark over it. A drag moves the guide line or
// the frame, the wheel zooms and keys move, zoom and turn the frame; each
// such change is made on the session and announced by degisti(). A gesture
// (a press until its release, or a key held until it is let go) is framed
// by hareket_basladi() and hareket_bitti().
#pragma once

#include <QPixmap>
#include <QPointF>
#include <QPolygonF>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <opencv2/core.hpp>
#include <utility>

#include "arayuz/oturum.h"

namespace vesikon {

// Millimetres of the framed photo per move or guide-line step; four times
// that with Shift.
inline constexpr double ADIM_MM = 0.5;
// Zoom factor per step; the wheel raises it to the power of the notches.
inline constexpr double YAKINLIK_ADIMI = 1.05;
// Degrees per turn step.
inline constexpr double DONME_ADIMI = 0.5;
// How far from the guide line, in widget pixels, a press still grabs it.
inline constexpr double _TUTMA_PAYI = 8.0;
// How long after a key's release a held key's gesture waits for the key to
// come again: on X11 Qt may report a repeat's release and press as not
// auto-repeated when the press arrives a moment late.
inline constexpr int _BIRAKMA_PAYI_MS = 100;

// An 8-bit BGR image as a pixmap holding its own RGB copy, at the image's
// pixel size. GecersizDeger for an empty image or one of another kind.
QPixmap pixmap_yap(const cv::Mat& bgr);

class Tuval : public QWidget {
    Q_OBJECT

public:
    // Photo pixels to widget points: (x * s + ox, y * s + oy).
    struct Gorunum {
        double s = 1.0;
        double ox = 0.0;
        double oy = 0.0;
        bool operator==(const Gorunum&) const = default;
    };

    explicit Tuval(QWidget* ust = nullptr);

    // The photo (any reduced copy; it is stretched over the full-resolution
    // rectangle) and the session to draw; either may be empty, and then
    // nothing is drawn. The drag state stays as it is.
    void goster(const QPixmap& pixmap, std::shared_ptr<Oturum> oturum);
    const std::shared_ptr<Oturum>& oturum() const { return _oturum; }

    // The view and the mappings, computed from the widget size and session
    // at every call. They need a session.
    Gorunum _gorunum() const;
    QPointF ekran_noktasi(Nokta goruntu_noktasi) const;
    Nokta _goruntu_noktasi(QPointF ekran) const;
    // The widget points of the guide line's left and right ends: across the
    // frame, parallel to its top edge, through the session's guide point.
    std::pair<QPointF, QPointF> cizgi_uclari() const;
    // The frame's corners: top left, top right, bottom right, bottom left.
    QPolygonF _cerceve_cokgeni() const;
    // Within _TUTMA_PAYI widget pixels of the guide line; never without a face.
    bool _cizgiye_yakin(QPointF p) const;

    // What a left drag holds: "" (nothing), "cizgi" or "cerceve".
    const QString& surukle() const { return _surukle; }
    // From a left press to a release, or from a handled key to its release
    // that is not auto-repeated (and not followed by the key within
    // _BIRAKMA_PAYI_MS).
    bool hareket_suruyor() const { return _fare_basili || _tus_basili; }

signals:
    // The user changed the session on the canvas (drag step, wheel, key).
    void degisti();
    // A gesture began (before its first degisti()), or it ended.
    void hareket_basladi();
    void hareket_bitti();

protected:
    void paintEvent(QPaintEvent* olay) override;
    void mousePressEvent(QMouseEvent* olay) override;
    void mouseMoveEvent(QMouseEvent* olay) override;
    void mouseReleaseEvent(QMouseEvent* olay) override;
    void wheelEvent(QWheelEvent* olay) override;
    void keyPressEvent(QKeyEvent* olay) override;
    void keyReleaseEvent(QKeyEvent* olay) override;
    void focusOutEvent(QFocusEvent* olay) override;

private:
    void _ciz();
    void _bas(QMouseEvent* olay);
    void _hareket(QMouseEvent* olay);
    void _tus(QKeyEvent* olay);
    void _bildir();
    // Sets one of the two holds and announces a gesture's start or end.
    void _tut(bool& tutma, bool deger);

    QPixmap _pixmap;
    std::shared_ptr<Oturum> _oturum;
    QString _surukle;
    QPointF _son;
    bool _fare_basili = false;
    bool _tus_basili = false;
    // Ends a key's gesture unless the key comes again first.
    QTimer _birakma;
};

}  // namespace vesikon
