// The theme's shared widgets and font helpers. Kart, IstatistikKutusu and
// BirincilDugme are the only widgets of the program with a style sheet; each
// builds it from etkin_belirtecler() when made and again on every
// tema_degisti_sinyali(), so live widgets follow light and dark.
#pragma once

#include <QFont>
#include <QFrame>
#include <QPushButton>
#include <QString>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace vesikon::orlavik_tema {

// A copy of kaynak's font with the point size set (when given) and bold on or
// off; kaynak's own font stays as it is.
QFont _yazi(const QWidget* kaynak, std::optional<int> punto, bool kalin);
// Heading: PUNTO_BASLIK, bold.
QFont baslik_yazisi(const QWidget* kaynak);
// Subheading: PUNTO_ALT_BASLIK, bold.
QFont alt_baslik_yazisi(const QWidget* kaynak);

// A rounded card ("OrlavikKart") with a vertical layout for its content and
// an optional subheading as its first item.
class Kart : public QFrame {
    Q_OBJECT

public:
    explicit Kart(const QString& baslik = {}, QWidget* ebeveyn = nullptr);

    // Owned by the card; users add the card's content to it.
    QVBoxLayout* duzen() const { return _duzen; }
    // The subheading label, or null when the card was made without one.
    QLabel* baslik_etiketi() const { return _baslik_etiketi; }

    // Re-texts the subheading; a card without one stays without.
    void baslik_ayarla(const QString& metin);

private:
    void _boya();

    QVBoxLayout* _duzen;
    QLabel* _baslik_etiketi = nullptr;
};

// A card showing one large value ("--" until set) above a muted caption.
class IstatistikKutusu : public Kart {
    Q_OBJECT

public:
    explicit IstatistikKutusu(const QString& aciklama = {}, QWidget* ebeveyn = nullptr);

    QLabel* deger() const { return _deger; }
    QLabel* aciklama() const { return _aciklama; }

    // Sets the value and the whole box's tooltip; an empty ipucu clears it.
    void ayarla(const QString& deger, const QString& ipucu = {});
    void aciklama_ayarla(const QString& metin);

private:
    void _aciklama_boya();

    QLabel* _deger;
    QLabel* _aciklama;
};

// A window's one primary, accent-filled push button ("OrlavikBirincilDugme").
// It does not make itself the dialog's default button.
class BirincilDugme : public QPushButton {
    Q_OBJECT

public:
    explicit BirincilDugme(const QString& metin = {}, QWidget* ebeveyn = nullptr);

private:
    void _boya();
};

}  // namespace vesikon::orlavik_tema
