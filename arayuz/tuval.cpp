/*
 * Paints the photo with its crop frame and guide line, and holds the coordinate mapping that
 * painting and mouse input share. The view is not cached: scale and offsets are worked out anew
 * from the widget size and the session, so a resize or a moved frame needs only a repaint.
 * goster() stores pixmap and session and schedules that repaint, and paintEvent() then runs
 * _ciz(). Frame positions start as millimetres, become photo pixels through Kirpma and end as
 * widget points in ekran_noktasi().
 */
#include "arayuz/tuval.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <algorithm>
#include <opencv2/imgproc.hpp>

#include "arayuz/orlavik_tema/stil.h"
#include "cekirdek/hatalar.h"
#include "kabuk/ceviri.h"
#include "kabuk/gunluk.h"

namespace vesikon {

using ceviri::D;

namespace {

QColor renk(QLatin1StringView belirtec, int alfa = 255) {
    QColor c(belirtec);
    c.setAlpha(alfa);
    return c;
}

}  // namespace

QPixmap pixmap_yap(const cv::Mat& bgr) {
    if (bgr.empty() || bgr.type() != CV_8UC3)
        throw GecersizDeger("8 bitlik uc kanalli BGR goruntu bekleniyor");
    cv::Mat rgb;
    cv::cvtColor(bgr, rgb, cv::COLOR_BGR2RGB);
    // The row stride is passed because QImage otherwise assumes rows padded to 4 bytes: a row of
    // 101 RGB pixels has 303 bytes, not 304, and the picture would shear.
    const QImage sarili(rgb.data, rgb.cols, rgb.rows, static_cast<qsizetype>(rgb.step),
                        QImage::Format_RGB888);
    // A deep copy: the pixmap must not refer to rgb's memory once it is gone.
    return QPixmap::fromImage(sarili.copy());
}

Tuval::Tuval(QWidget* ust) : QWidget(ust) {
    setMinimumSize(320, 240);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAccessibleName(D("tuval.ad"));
    setAccessibleDescription(D("tuval.aciklama"));
    _birakma.setSingleShot(true);
    _birakma.setInterval(_BIRAKMA_PAYI_MS);
    // A timeout means the key did not come again, so only the key's hold is dropped; a mouse
    // button still held keeps the gesture open.
    connect(&_birakma, &QTimer::timeout, this,
            gunluk::korumali([this] { _tut(_tus_basili, false); }));
}

void Tuval::goster(const QPixmap& pixmap, std::shared_ptr<Oturum> oturum) {
    _pixmap = pixmap;
    _oturum = std::move(oturum);
    update();
}

Tuval::Gorunum Tuval::_gorunum() const {
    // The smaller ratio wins, so the whole photo fits and the spare room is split evenly. A 4000 x
    // 3000 photo in an 800 x 800 widget gives s = 0.2, ox = 0 and oy = (800 - 600) / 2 = 100.
    const double s = std::min(static_cast<double>(width()) / _oturum->genislik,
                              static_cast<double>(height()) / _oturum->yukseklik);
    return {s, (width() - _oturum->genislik * s) / 2.0, (height() - _oturum->yukseklik * s) / 2.0};
}

QPointF Tuval::ekran_noktasi(Nokta p) const {
    const Gorunum g = _gorunum();
    return {p.x * g.s + g.ox, p.y * g.s + g.oy};
}

Nokta Tuval::_goruntu_noktasi(QPointF ekran) const {
    const Gorunum g = _gorunum();
    // The inverse of ekran_noktasi(). Nothing is clamped, so a point in the margin gives
    // coordinates outside the photo.
    return {(ekran.x() - g.ox) / g.s, (ekran.y() - g.oy) / g.s};
}

std::pair<QPointF, QPointF> Tuval::cizgi_uclari() const {
    const Kirpma k = _oturum->cerceve();
    const double y_mm = k.cerceveye(_oturum->cizgi).y;
    return {ekran_noktasi(k.goruntuye(0, y_mm)), ekran_noktasi(k.goruntuye(k.genislik_mm, y_mm))};
}

QPolygonF Tuval::_cerceve_cokgeni() const {
    QPolygonF cokgen;
    for (const Nokta kose : _oturum->cerceve().koseler()) cokgen << ekran_noktasi(kose);
    return cokgen;
}

void Tuval::paintEvent(QPaintEvent*) {
    gunluk::korumali([this] { _ciz(); })();
}

void Tuval::_ciz() {
    // The mappings below dereference the session, so this test has to come first.
    if (_pixmap.isNull() || !_oturum) return;
    const auto& b = orlavik_tema::etkin_belirtecler();
    const Oturum& oturum = *_oturum;
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);

    const Gorunum g = _gorunum();
    p.drawPixmap(QRectF(g.ox, g.oy, oturum.genislik * g.s, oturum.yukseklik * g.s), _pixmap,
                 QRectF(_pixmap.rect()));

    const QPolygonF cokgen = _cerceve_cokgeni();
    QPainterPath butun;
    butun.addRect(QRectF(rect()));
    QPainterPath cerceve;
    cerceve.addPolygon(cokgen);
    cerceve.closeSubpath();
    p.fillPath(butun.subtracted(cerceve), renk(b.zemin, 175));

    p.setPen(QPen(renk(b.vurgu), 2));
    p.drawPolygon(cokgen);

    if (oturum.yuz_var()) {
        if (oturum.olcu.bas_mm) {
            const Kirpma k = oturum.cerceve();
            const double cene_y = k.cerceveye(oturum.yuz->cene).y;
            p.setPen(QPen(renk(b.metin_soluk), 1, Qt::DotLine));
            // Each limit is a head height measured up from the chin while y grows downward: with
            // the chin at 40 mm, a range of 32 to 36 puts the lines at 8 and 4 mm.
            for (const double mm : {oturum.olcu.bas_mm->first, oturum.olcu.bas_mm->second}) {
                p.drawLine(ekran_noktasi(k.goruntuye(0, cene_y - mm)),
                           ekran_noktasi(k.goruntuye(k.genislik_mm, cene_y - mm)));
            }
        }

        const auto [bas, son] = cizgi_uclari();
        p.setPen(QPen(renk(oturum.cizgi_onayli ? b.vurgu : b.uyari), 2, Qt::DashLine));
        p.drawLine(bas, son);

        // An empty optional compares unequal to both texts, so the dereference happens only when
        // there is a value.
        const std::string tanim = oturum.olcu.bas_tanimi == "tepe_sac_haric" ||
                                          oturum.olcu.bas_tanimi == "sac_bitimi_cene"
                                      ? *oturum.olcu.bas_tanimi
                                      : "tepe";
        const QString metin =
            D("tuval.cizgi." + tanim + (oturum.cizgi_onayli ? ".onayli" : ".oneri"));
        QRectF kutu = QRectF(p.fontMetrics().boundingRect(metin)).adjusted(-4, -2, 4, 2);
        const double sol = std::max(0.0, std::min(bas.x(), son.x())) + 4;
        // The label sits 4 pixels above the higher line end, so a tilted line does not cross it;
        // where that would leave the widget's top, it moves below the lower end.
        kutu.moveBottomLeft({sol, std::min(bas.y(), son.y()) - 4});
        if (kutu.top() < 0) kutu.moveTopLeft({sol, std::max(bas.y(), son.y()) + 4});
        p.fillRect(kutu, renk(b.zemin, 220));
        p.setPen(renk(b.metin));
        p.drawText(kutu, Qt::AlignCenter, metin);
    }

    if (hasFocus()) {
        p.setPen(QPen(renk(b.vurgu), 1, Qt::DotLine));
        p.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}

}  // namespace vesikon
