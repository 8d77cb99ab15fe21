// The application object: a QApplication whose event delivery lets no C++
// exception unwind into Qt.
#pragma once

#include <QApplication>

namespace vesikon {

class KorumaliUygulama : public QApplication {
    Q_OBJECT
public:
    KorumaliUygulama(int& argc, char** argv) : QApplication(argc, argv) {}

    // An exception that escapes an event handler (or a slot called from one)
    // is logged as "yakalanmamis istisna: %s"; the event counts as not
    // handled and the event loop goes on.
    bool notify(QObject* alici, QEvent* olay) override;
};

}  // namespace vesikon
