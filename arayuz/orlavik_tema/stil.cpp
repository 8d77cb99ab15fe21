#include "arayuz/orlavik_tema/stil.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QColor>
#include <QGroupBox>
#include <QPainter>
#include <QPen>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOption>
#include <QSysInfo>
#include <algorithm>

#include "arayuz/orlavik_tema/klavye_izi.h"
#include "kabuk/gunluk.h"

namespace vesikon::orlavik_tema {

namespace {

// Never Unknown once _yeniden_uygula has run.
RenkSemasi _gecerli_sema = RenkSemasi::Light;
QPointer<OrlavikStili> _stil_nesnesi;

QColor renk(QLatin1StringView belirtec) { return QColor(belirtec); }

// How much of its colour a disabled outline or handle keeps, of 255.
constexpr int PASIF_ALFA = 110;

// How much of metin_soluk a separator line takes, of 255: a line, not a
// frame, yet about 2:1 against the menu in both looks.
constexpr int AYIRICI_ALFA = 110;

// Fusion draws the outline of fields, frames and buttons in the Window colour
// taken down to 100/140 of its value: invisible in dark, about 2:1 in light.
// The option gets a Window colour 1.4 times as bright as metin_soluk, so the
// outline comes out in metin_soluk, as the check-box frames do.
template <class Secenek>
Secenek kenari_belirgin(const Secenek& secenek) {
    const QColor soluk = renk(etkin_belirtecler().metin_soluk);
    constexpr float FUSION_KOYULTMA = 1.4F;
    QColor zemin = QColor::fromRgbF(std::min(1.0F, soluk.redF() * FUSION_KOYULTMA),
                                    std::min(1.0F, soluk.greenF() * FUSION_KOYULTMA),
                                    std::min(1.0F, soluk.blueF() * FUSION_KOYULTMA));
    if (!(secenek.state & QStyle::State_Enabled)) zemin.setAlpha(PASIF_ALFA);
    Secenek kopya = secenek;
    kopya.palette.setColor(QPalette::Window, zemin);
    return kopya;
}

// Keyboard focus where Fusion shows it: a field whenever it has focus, a
// button or a check box only once the keyboard has moved it there.
bool odakli(const QStyleOption& secenek, bool alan) {
    const QStyle::State durum = secenek.state;
    return (durum & QStyle::State_HasFocus) && (durum & QStyle::State_Enabled) &&
           (alan || (durum & QStyle::State_KeyboardFocusChange));
}

// The focus band's width, just inside a control's one-pixel outline.
constexpr int KALINLIK = 2;

// Fusion's focused outline is a pale accent, under 2:1 from the resting
// metin_soluk one. A band of two pixels in the accent fill just inside the
// outline stands at least 3:1 from the face or field under it in both looks.
void odak_halkasi_ciz(QPainter* boyaci, const QRect& yer, int iceri, qreal yaricap = 1,
                      QLatin1StringView belirtec = etkin_belirtecler().vurgu_dolgu) {
    boyaci->save();
    boyaci->setRenderHint(QPainter::Antialiasing);
    boyaci->setPen(QPen(renk(belirtec), KALINLIK, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    boyaci->setBrush(Qt::NoBrush);
    // The pen straddles the path, so the band covers the pixels iceri and
    // iceri + 1 from each edge.
    const qreal kenar = iceri + KALINLIK / 2.0;
    boyaci->drawRoundedRect(QRectF(yer).adjusted(kenar, kenar, -kenar, -kenar), yaricap, yaricap);
    boyaci->restore();
}

// Fusion draws a group box's frame from a pixmap in translucent black,
// about 1.25:1 in both looks, though the frame tells which fields belong
// together. The line goes over it, where Fusion puts it, as strong as a
// separator.
void grup_cercevesi_ciz(const QStyleOption& secenek, QPainter* boyaci, const QWidget* widget,
                        const QStyle* stil) {
    // Fusion keeps a title's line clear above the frame, unless the box has
    // neither title nor check box.
    constexpr int FUSION_UST_BOSLUK = 3;
    int ust = FUSION_UST_BOSLUK;
    const auto* kutu = qobject_cast<const QGroupBox*>(widget);
    if (!kutu || kutu->isCheckable() || !kutu->title().isEmpty())
        ust += std::max(stil->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, &secenek, widget),
                        secenek.fontMetrics.height());
    QColor cizgi = renk(etkin_belirtecler().metin_soluk);
    cizgi.setAlpha(AYIRICI_ALFA);
    boyaci->save();
    boyaci->setRenderHint(QPainter::Antialiasing);
    boyaci->setPen(QPen(cizgi, 1));
    boyaci->setBrush(Qt::NoBrush);
    // Fusion's line leaves the first column and row of its rectangle free.
    const QRect cizgi_yeri = secenek.rect.adjusted(1, ust + 1, -1, -1);
    boyaci->drawRoundedRect(QRectF(cizgi_yeri).translated(0.5, 0.5), 2, 2);
    boyaci->restore();
}

// A framed list or text pane: its viewport covers all but the frame, so the
// frame keeps room inside its outline for the focus band.
const QAbstractScrollArea* bantli_alan(const QWidget* widget) {
    const auto* alan = qobject_cast<const QAbstractScrollArea*>(widget);
    return alan && alan->frameShape() == QFrame::StyledPanel ? alan : nullptr;
}

// How far a push button's text keeps from its left and right edges: as far
// as on the primary button, so that the focus band never crowds the letters.
constexpr int DUGME_IC_PAYI = BOSLUK_12;

}  // namespace

TemaSinyalleri* tema_degisti_sinyali() {
    // Never destroyed: receivers disconnect themselves when they go.
    static TemaSinyalleri* const sinyaller = new TemaSinyalleri;
    return sinyaller;
}

const Belirtecler& etkin_belirtecler() { return _gecerli_sema == RenkSemasi::Dark ? KOYU : ACIK; }

QString _stil_adi(int derleme, const QString& sistem, const QStringList& mevcut_stiller) {
    // The build number decides, not whether Qt offers the style: Windows 10
    // lists and accepts "windows11" but does not draw it natively.
    if (sistem == QLatin1StringView("Windows") && derleme >= WINDOWS11_TABAN_DERLEME &&
        mevcut_stiller.contains(QLatin1StringView("windows11"), Qt::CaseSensitive))
        return QStringLiteral("windows11");
    return QStringLiteral("Fusion");
}

QString secilecek_stil() {
#ifdef Q_OS_WIN
    const QString sistem = QStringLiteral("Windows");
    // "10.0.22631": major, minor, build.
    const QStringList parcalar = QSysInfo::kernelVersion().split(QLatin1Char('.'));
    const int derleme = parcalar.size() >= 3 ? parcalar[2].toInt() : 0;
#else
    const QString sistem = QSysInfo::kernelType();
    const int derleme = 0;
#endif
    return _stil_adi(derleme, sistem, QStyleFactory::keys());
}

QPalette _palet_kur(RenkSemasi sema) {
    const Belirtecler& b = sema == RenkSemasi::Dark ? KOYU : ACIK;
    QPalette p;
    // Without a group setColor fills Active, Inactive and Disabled alike; the
    // Disabled rows after them override that group alone.
    p.setColor(QPalette::Window, renk(b.zemin));
    p.setColor(QPalette::WindowText, renk(b.metin));
    p.setColor(QPalette::Base, renk(sema == RenkSemasi::Dark ? b.zemin_alt : b.zemin));
    p.setColor(QPalette::AlternateBase, renk(b.zemin_alt));
    p.setColor(QPalette::ToolTipBase, renk(b.zemin_alt));
    p.setColor(QPalette::ToolTipText, renk(b.metin));
    p.setColor(QPalette::Text, renk(b.metin));
    p.setColor(QPalette::PlaceholderText, renk(b.metin_soluk));
    p.setColor(QPalette::Button, renk(b.zemin_alt));
    p.setColor(QPalette::ButtonText, renk(b.metin));
    p.setColor(QPalette::BrightText, renk(b.olumsuz));
    p.setColor(QPalette::Link, renk(b.vurgu_dolgu));
    p.setColor(QPalette::LinkVisited, renk(b.vurgu_dolgu));
    // Selections, the current item of lists and menus and the progress fill:
    // the accent fill stands at least 3:1 from every background and carries
    // its own text colour at least 4.5:1.
    p.setColor(QPalette::Highlight, renk(b.vurgu_dolgu));
    p.setColor(QPalette::HighlightedText, renk(b.vurgu_dolgu_metin));
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    p.setColor(QPalette::Accent, renk(b.vurgu));
#endif
    p.setColor(QPalette::Disabled, QPalette::WindowText, renk(b.metin_soluk));
    p.setColor(QPalette::Disabled, QPalette::Text, renk(b.metin_soluk));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, renk(b.metin_soluk));
    p.setColor(QPalette::Disabled, QPalette::PlaceholderText, renk(b.metin_soluk));
    p.setColor(QPalette::Disabled, QPalette::Highlight, renk(b.zemin_alt));
    p.setColor(QPalette::Disabled, QPalette::HighlightedText, renk(b.metin_soluk));
    p.setColor(QPalette::Disabled, QPalette::Base, renk(b.zemin));
    p.setColor(QPalette::Disabled, QPalette::Button, renk(b.zemin_alt));
    return p;
}

void _yeniden_uygula(QApplication& app) {
    RenkSemasi sema = SemaIpuclari::ornek()->renk_semasi();
    if (sema == RenkSemasi::Unknown) sema = RenkSemasi::Light;
    _gecerli_sema = sema;
    app.setPalette(_palet_kur(sema));
    emit tema_degisti_sinyali()->degisti();
}

void uygula(QApplication& app) {
    if (secilecek_stil() == QLatin1StringView("Fusion")) {
        _stil_nesnesi = new OrlavikStili(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setStyle(_stil_nesnesi);  // the application owns it from here
    } else {
        QApplication::setStyle(QStringLiteral("windows11"));
    }
    _yeniden_uygula(app);
    klavye_izini_kur(app);
    // The scheme handed over is not used: the palette follows what the
    // scheme reads when the palette is built.
    QObject::connect(SemaIpuclari::ornek(), &SemaIpuclari::renk_semasi_degisti, &app,
                     gunluk::korumali([&app](RenkSemasi) { _yeniden_uygula(app); }));
}

OrlavikStili::OrlavikStili(QStyle* taban) : QProxyStyle(taban) {}

void OrlavikStili::drawPrimitive(PrimitiveElement oge, const QStyleOption* secenek,
                                 QPainter* boyaci, const QWidget* widget) const {
    if (oge == PE_Frame) {
        // The band's room between outline and viewport takes the viewport's
        // face, not the window's.
        if (const QAbstractScrollArea* alan = bantli_alan(widget);
            alan && alan->viewport()->autoFillBackground()) {
            const QWidget* ic = alan->viewport();
            boyaci->fillRect(secenek->rect.adjusted(1, 1, -1, -1),
                             ic->palette().color(ic->backgroundRole()));
        }
    }
    if (oge == PE_PanelButtonCommand || oge == PE_FrameLineEdit || oge == PE_Frame) {
        // Copied as the kind it is: Fusion reads a button's flat and default
        // marks and a frame's line width from it.
        if (const auto* dugme = qstyleoption_cast<const QStyleOptionButton*>(secenek)) {
            const QStyleOptionButton kopya = kenari_belirgin(*dugme);
            QProxyStyle::drawPrimitive(oge, &kopya, boyaci, widget);
        } else if (const auto* cerceve = qstyleoption_cast<const QStyleOptionFrame*>(secenek)) {
            const QStyleOptionFrame kopya = kenari_belirgin(*cerceve);
            QProxyStyle::drawPrimitive(oge, &kopya, boyaci, widget);
        } else {
            const QStyleOption kopya = kenari_belirgin(*secenek);
            QProxyStyle::drawPrimitive(oge, &kopya, boyaci, widget);
        }
        if (oge != PE_Frame && odakli(*secenek, oge == PE_FrameLineEdit))
            odak_halkasi_ciz(boyaci, secenek->rect, 1);
        // A list or text pane takes keys as a field does, so it shows its
        // focus as a field does, whether the mouse or the keyboard put it there.
        if (oge == PE_Frame && bantli_alan(widget) && odakli(*secenek, true))
            odak_halkasi_ciz(boyaci, secenek->rect, 1, 0);
        return;
    }
    if (oge == PE_FrameFocusRect) {
        const Belirtecler& b = etkin_belirtecler();
        // A face in the accent fill, the primary button's, would hide the line
        // and show Fusion's tint as a pale box: the band goes round the button
        // in the fill's text colour instead.
        if (widget && secenek->palette.color(QPalette::Button) == renk(b.vurgu_dolgu)) {
            if (odakli(*secenek, false))
                odak_halkasi_ciz(boyaci, widget->rect(), 1, YARICAP_KONTROL - 1,
                                 b.vurgu_dolgu_metin);
            return;
        }
        // Fusion's focus rectangle, around a check box's text for one, is a
        // translucent tint under 1.6:1; a line in the accent fill stands 3:1
        // from the window. On a selected row, whose face is that fill, the
        // line takes the fill's text colour.
        QProxyStyle::drawPrimitive(oge, secenek, boyaci, widget);
        if (!odakli(*secenek, false)) return;
        const auto* odak = qstyleoption_cast<const QStyleOptionFocusRect*>(secenek);
        const bool dolguda = odak && odak->backgroundColor == renk(b.vurgu_dolgu);
        boyaci->save();
        boyaci->setPen(QPen(renk(dolguda ? b.vurgu_dolgu_metin : b.vurgu_dolgu), 1));
        boyaci->setBrush(Qt::NoBrush);
        boyaci->drawRect(secenek->rect.adjusted(0, 0, -1, -1));
        boyaci->restore();
        return;
    }
    QProxyStyle::drawPrimitive(oge, secenek, boyaci, widget);
    if (oge == PE_FrameGroupBox) {
        grup_cercevesi_ciz(*secenek, boyaci, widget, this);
        return;
    }
    if (oge != PE_IndicatorCheckBox && oge != PE_IndicatorItemViewItemCheck &&
        oge != PE_IndicatorRadioButton)
        return;
    // Fusion's own outline is a darkened background: invisible in dark and
    // below 3:1 contrast in light.
    QColor cizgi = renk(etkin_belirtecler().metin_soluk);
    if (!(secenek->state & State_Enabled)) cizgi.setAlpha(PASIF_ALFA);
    boyaci->save();
    boyaci->setPen(QPen(cizgi, 1));
    boyaci->setBrush(Qt::NoBrush);
    const QRect dikdortgen = secenek->rect.adjusted(0, 0, -1, -1);
    if (oge == PE_IndicatorRadioButton) {
        boyaci->setRenderHint(QPainter::Antialiasing);
        boyaci->drawEllipse(dikdortgen);
    } else {
        boyaci->drawRect(dikdortgen);
    }
    boyaci->restore();
    if (oge == PE_IndicatorCheckBox && odakli(*secenek, false))
        odak_halkasi_ciz(boyaci, secenek->rect, 1, 0);  // square, as the box is
}

void OrlavikStili::drawControl(ControlElement oge, const QStyleOption* secenek, QPainter* boyaci,
                               const QWidget* widget) const {
    if (oge == CE_ProgressBarGroove) {
        // Fusion outlines the groove as it does a field, in a darkened window
        // colour: in dark the bar's extent did not show, only its filled part.
        if (const auto* cubuk = qstyleoption_cast<const QStyleOptionProgressBar*>(secenek)) {
            const QStyleOptionProgressBar kopya = kenari_belirgin(*cubuk);
            QProxyStyle::drawControl(oge, &kopya, boyaci, widget);
            return;
        }
    }
    const auto* girdi = qstyleoption_cast<const QStyleOptionMenuItem*>(secenek);
    if (oge != CE_MenuItem || !girdi || girdi->menuItemType != QStyleOptionMenuItem::Separator ||
        !girdi->text.isEmpty()) {
        QProxyStyle::drawControl(oge, secenek, boyaci, widget);
        return;
    }
    // Fusion draws a separator in black at a fixed low opacity: about 1.8:1
    // in light, next to nothing in dark. Menus and the template list alike.
    QColor cizgi = renk(etkin_belirtecler().metin_soluk);
    cizgi.setAlpha(AYIRICI_ALFA);
    const QRect& yer = girdi->rect;
    boyaci->save();
    boyaci->setPen(QPen(cizgi, 1));
    boyaci->drawLine(yer.left() + BOSLUK_4, yer.center().y(), yer.right() - BOSLUK_4,
                     yer.center().y());
    boyaci->restore();
}

void OrlavikStili::drawComplexControl(ComplexControl kontrol, const QStyleOptionComplex* secenek,
                                      QPainter* boyaci, const QWidget* widget) const {
    if (kontrol == CC_SpinBox) {
        if (const auto* kutu = qstyleoption_cast<const QStyleOptionSpinBox*>(secenek)) {
            const QStyleOptionSpinBox kopya = kenari_belirgin(*kutu);
            QProxyStyle::drawComplexControl(kontrol, &kopya, boyaci, widget);
            if (odakli(*kutu, true)) odak_halkasi_ciz(boyaci, kutu->rect, 1);
            return;
        }
    }
    const auto* cubuk = qstyleoption_cast<const QStyleOptionSlider*>(secenek);
    if (kontrol != CC_ScrollBar || !cubuk || !(cubuk->subControls & SC_ScrollBarSlider)) {
        QProxyStyle::drawComplexControl(kontrol, secenek, boyaci, widget);
        return;
    }
    // Fusion derives groove and handle from the Button role, the handle a
    // little lighter: in light the handle is the pale part and in dark both
    // are nearly the background. The handle is drawn on its own, from a
    // Button role of the muted text colour, so Fusion's shape and its hover
    // and pressed shades stay.
    QStyleOptionSlider oluk = *cubuk;
    oluk.subControls &= ~SC_ScrollBarSlider;
    QProxyStyle::drawComplexControl(kontrol, &oluk, boyaci, widget);
    QStyleOptionSlider tutamak = *cubuk;
    tutamak.subControls = SC_ScrollBarSlider;
    tutamak.palette.setColor(QPalette::Button, renk(etkin_belirtecler().metin_soluk));
    boyaci->save();
    // Fusion drops the alpha of the Button role, so a disabled handle fades
    // through the painter, as faint as a disabled check-box outline.
    if (!(cubuk->state & State_Enabled)) boyaci->setOpacity(PASIF_ALFA / 255.0);
    QProxyStyle::drawComplexControl(kontrol, &tutamak, boyaci, widget);
    boyaci->restore();
}

QRect OrlavikStili::subElementRect(SubElement oge, const QStyleOption* secenek,
                                   const QWidget* widget) const {
    QRect yer = QProxyStyle::subElementRect(oge, secenek, widget);
    if (oge == SE_FrameContents && bantli_alan(widget))
        yer.adjust(KALINLIK, KALINLIK, -KALINLIK, -KALINLIK);
    return yer;
}

QSize OrlavikStili::sizeFromContents(ContentsType tur, const QStyleOption* secenek,
                                     const QSize& icerik, const QWidget* widget) const {
    QSize boyut = QProxyStyle::sizeFromContents(tur, secenek, icerik, widget);
    // Fusion leaves a long text four pixels from the edge, one or two from
    // the band.
    if (tur == CT_PushButton)
        boyut.setWidth(std::max(boyut.width(), icerik.width() + 2 * DUGME_IC_PAYI));
    return boyut;
}

int OrlavikStili::styleHint(StyleHint ipucu, const QStyleOption* secenek, const QWidget* widget,
                            QStyleHintReturn* donus) const {
    // Fusion draws disabled text a second time, one pixel down and right, in
    // the Light role, which stays white: in dark the unavailable entries of a
    // menu looked bolder than the available ones.
    if (ipucu == SH_EtchDisabledText) return 0;
    return QProxyStyle::styleHint(ipucu, secenek, widget, donus);
}

}  // namespace vesikon::orlavik_tema
