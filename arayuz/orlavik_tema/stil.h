// The application's style and palette, kept in step with the colour scheme.
// uygula runs once at start, before the first window; from then on every
// change of the scheme in force rebuilds the palette and sends
// tema_degisti_sinyali()'s degisti, on which long-lived widgets that colour
// themselves read etkin_belirtecler() again.
#pragma once

#include <QObject>
#include <QPalette>
#include <QProxyStyle>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include "arayuz/orlavik_tema/belirtecler.h"
#include "arayuz/orlavik_tema/renk_semasi.h"

class QApplication;

namespace vesikon::orlavik_tema {

// The lowest Windows build number that counts as Windows 11.
inline constexpr int WINDOWS11_TABAN_DERLEME = 22000;

// Carries the theme's change signal; one instance lives as long as the process.
class TemaSinyalleri : public QObject {
    Q_OBJECT

signals:
    // After every palette change the theme makes.
    void degisti();
};

// Style ("windows11" or Fusion under OrlavikStili), the palette for the
// scheme in force, and following the scheme from then on; a window that a key
// opens shows its keyboard focus at once (klavye_izi.h). A second call sets
// everything again and adds one more following connection.
void uygula(QApplication& app);

// The colour set in force: KOYU when the scheme is dark, else ACIK. Read it
// at paint or restyle time rather than keeping it.
const Belirtecler& etkin_belirtecler();

// The object whose degisti signal the theme sends; connect restyling to it.
TemaSinyalleri* tema_degisti_sinyali();

// The style name this machine gets: "windows11" or "Fusion".
QString secilecek_stil();

// Fusion with mends of what it draws too faint or the wrong way round:
// check-box, item-check and radio outlines in metin_soluk, and the outlines
// of fields, frames, buttons and the progress groove too; keyboard focus on
// buttons, fields, check boxes, lists and text panes as a band in
// vurgu_dolgu inside the outline (in vurgu_dolgu_metin round a face in
// vurgu_dolgu), with room for it inside the frames of lists and panes and
// beside a button's text, and focus rectangles as a line in it (in
// vurgu_dolgu_metin on a selected row); menu and list separators from
// metin_soluk, and group-box frames as strong as they; disabled text flat,
// without Fusion's etched shadow; the scroll bar's handle drawn from
// metin_soluk, so that it stands out from its groove in both looks.
class OrlavikStili : public QProxyStyle {
    Q_OBJECT

public:
    // Takes ownership of taban.
    explicit OrlavikStili(QStyle* taban);

    void drawPrimitive(PrimitiveElement oge, const QStyleOption* secenek, QPainter* boyaci,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement oge, const QStyleOption* secenek, QPainter* boyaci,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl kontrol, const QStyleOptionComplex* secenek,
                            QPainter* boyaci, const QWidget* widget = nullptr) const override;
    QRect subElementRect(SubElement oge, const QStyleOption* secenek,
                         const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType tur, const QStyleOption* secenek, const QSize& icerik,
                           const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint ipucu, const QStyleOption* secenek = nullptr,
                  const QWidget* widget = nullptr,
                  QStyleHintReturn* donus = nullptr) const override;
};

// The pieces below are internal to the theme; tests call them directly.

// "windows11" only on Windows from build WINDOWS11_TABAN_DERLEME on, and only
// when the style keys hold "windows11" exactly; "Fusion" otherwise.
QString _stil_adi(int derleme, const QString& sistem, const QStringList& mevcut_stiller);
// The palette for a scheme; Unknown gives the light one.
QPalette _palet_kur(RenkSemasi sema);
// Re-reads the scheme, sets the palette and sends degisti.
void _yeniden_uygula(QApplication& app);

}  // namespace vesikon::orlavik_tema
