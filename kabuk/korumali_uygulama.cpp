/*
 * Wraps Qt's event delivery in a catch-all that logs through gunluk and returns false.
 */
#include "kabuk/korumali_uygulama.h"

#include "kabuk/gunluk.h"

namespace vesikon {

bool KorumaliUygulama::notify(QObject* alici, QEvent* olay) {
    try {
        return QApplication::notify(alici, olay);
    } catch (...) {
        gunluk::yakalanmamis(std::current_exception());
        return false;
    }
}

}  // namespace vesikon
