// The about window: name, version, what the program does and does with the
// user's data, the rights notice, the maker's links and a button that opens
// the log folder. Fixed size; F1 opens the privacy help.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QShortcut;

namespace vesikon {

class HakkindaPenceresi : public QDialog {
    Q_OBJECT

public:
    explicit HakkindaPenceresi(QWidget* ust = nullptr);

private:
    void _log_klasoru_ac();

    QShortcut* _f1;
};

namespace ic {
// A parentless, centred label whose one link leads to `url` and opens with
// the system's handler when clicked.
QLabel* link(const QString& etiket, const QString& url);
}  // namespace ic

}  // namespace vesikon
