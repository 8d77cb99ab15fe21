// What the user sees between preparing and writing a queue: the rule that
// sorts the prepared results, the progress window of the preparation and the
// summary window with the saving choices.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <string>
#include <utility>
#include <vector>

#include "arayuz/kuyruk.h"

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace vesikon {

// The results sorted by their places (0-based, ascending). Every result
// stands in exactly one of temiz, uyarili and acilamayan; onaysiz repeats
// prepared ones whose head height was not judged.
struct TopluOzet {
    std::vector<int> temiz;       // prepared, no warning
    std::vector<int> uyarili;     // prepared, at least one warning
    std::vector<int> acilamayan;  // not prepared
    std::vector<int> onaysiz;     // prepared, guide line not confirmed

    bool operator==(const TopluOzet&) const = default;
};

// A result is warned by a warning finding other than the usage note, which
// is asked once for the whole queue instead.
TopluOzet ozet(const std::vector<Hazir>& hazirlar);

// The bar of the preparation and a Cancel button. Cancel, Escape and closing
// the window reject it (rejected()); it knows nothing of the preparer.
class IlerlemePenceresi : public QDialog {
    Q_OBJECT

public:
    explicit IlerlemePenceresi(int toplam, QWidget* ust = nullptr);

    // Moves the bar; the range set at construction stays.
    void ilerle(int yapilan, int toplam);

    QProgressBar* cubuk() const { return _cubuk; }

private:
    QProgressBar* _cubuk;
};

// The sections in a box that scrolls, one button per option and Back, the
// default and the Escape answer. After it closes, secilen holds the chosen
// option's places, or nothing after Back.
class OzetPenceresi : public QDialog {
    Q_OBJECT

public:
    OzetPenceresi(const QString& giris, const QStringList& bolumler,
                  const std::vector<std::pair<QString, std::vector<int>>>& secenekler,
                  QWidget* ust = nullptr);

    std::vector<int> secilen;

    // Chooses the places and accepts.
    void _sec(const std::vector<int>& siralar);

    QLabel* giris() const { return _giris; }
    QPlainTextEdit* liste() const { return _liste; }
    // The options in order, then Back.
    const std::vector<QPushButton*>& dugmeler() const { return _dugmeler; }

private:
    QLabel* _giris;
    QPlainTextEdit* _liste;
    std::vector<QPushButton*> _dugmeler;
};

}  // namespace vesikon
