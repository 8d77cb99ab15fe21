// The checklist: findings as sentences in the interface language, one row
// per finding (state icon and sentence), inside a scroll area that asks for
// the height of its rows. The state is always said in words too, in each
// sentence's accessible name.
#pragma once

#include <QScrollArea>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "cekirdek/denetim.h"

class QVBoxLayout;

namespace vesikon {

// The states that count as warnings, everywhere in the program.
inline constexpr std::array<std::string_view, 2> UYARI_DURUMLARI{UYARI, ARALIK_DISI};

// The finding's sentence, its numbers in the default QLocale: head height,
// offset and tilt with one decimal, other reals with at most four
// significant digits, integers with the locale's grouping.
QString bulgu_metni(const Bulgu& bulgu);
// The state's name in the interface language ("denetim.durum." + state).
QString durum_adi(std::string_view durum);
// The icons the checklist draws, as simge takes their names, each once.
QStringList denetim_simgeleri();

// One row per finding, in the order given; rebuilt on every goster and on
// every theme change (the icons take the new text colour).
class DenetimPaneli : public QWidget {
    Q_OBJECT

public:
    explicit DenetimPaneli(QWidget* ust = nullptr);

    void goster(const std::vector<Bulgu>& bulgular);
    // (state, sentence) of every finding shown, the sentences worded anew.
    std::vector<std::pair<QString, QString>> satirlar() const;
    // The sentences whose state is a warning, in order.
    QStringList uyarilar() const;
    // The row of the first warning, or null when there is none.
    QWidget* ilk_uyari_satiri() const;

    // Exactly one item per finding shown: item i is the row of finding i.
    QVBoxLayout* duzen() const { return _duzen; }
    const std::vector<Bulgu>& bulgular() const { return _bulgular; }

    void _yeniden_ciz();

private:
    QVBoxLayout* _duzen;
    std::vector<Bulgu> _bulgular;
};

// The scroll area that carries the checklist. The height it asks for grows
// with the rows but never shrinks until sifirla(), another width, so a
// finding that comes and goes during a drag does not make the photo jump.
class DenetimAlani : public QScrollArea {
    Q_OBJECT

public:
    explicit DenetimAlani(QWidget* ust = nullptr);

    void goster(const std::vector<Bulgu>& bulgular);
    // Forgets the asked height and measures afresh.
    void sifirla();
    // While held, the asked height does not grow either, so the photo above
    // keeps its size during a whole drag; let go, the area measures once and
    // grows if the rows need it. A reset still measures afresh.
    void buyumeyi_beklet(bool beklet);
    // Brings the first warning row into view and takes the keyboard focus.
    void uyariya_git();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Owned by the area.
    DenetimPaneli* const liste;
    // The height asked for the rows, frame excluded; 0 = not measured.
    int istenen() const { return _istenen; }

protected:
    // Qt hands this the viewport's resizes.
    void resizeEvent(QResizeEvent* olay) override;

private:
    // The rows' height at the full inner width, as if no scroll bar stood
    // beside them.
    int _gereken() const;
    void _olc();
    void _cubugu_ayarla();

    int _istenen = 0;
    bool _beklet = false;
    // The area's width at the last resize; -1 before the first.
    int _son_genislik = -1;
};

// The least height the checklist area asks for.
inline constexpr int _EN_AZ_YUKSEKLIK = 48;

}  // namespace vesikon
