#include "arayuz/orlavik_tema/klavye_izi.h"

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

namespace vesikon::orlavik_tema {

namespace {

// Qt marks a window for keyboard focus only once Tab moves the focus in it,
// so a window opened by a key hid where its focus was. The mark is what the
// style reads to draw the band on buttons, combo boxes and check boxes.
class KlavyeIzi : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* nesne, QEvent* olay) override {
        switch (olay->type()) {
            // A shortcut's key reaches no widget as a key press: only the
            // override query before it does.
            case QEvent::KeyPress:
            case QEvent::ShortcutOverride:
                _klavyede = true;
                break;
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::TouchBegin:
            case QEvent::TabletPress:
                _klavyede = false;
                break;
            case QEvent::Show:
                if (_klavyede && nesne->isWidgetType()) isaretle(static_cast<QWidget*>(nesne));
                break;
            default:
                break;
        }
        return false;
    }

private:
    static void isaretle(QWidget* w) {
        if (!w->isWindow()) return;
        const Qt::WindowType tur = w->windowType();
        if (tur != Qt::Window && tur != Qt::Dialog) return;
        w->setAttribute(Qt::WA_KeyboardFocusChange);
    }

    bool _klavyede = false;
};

}  // namespace

void klavye_izini_kur(QApplication& app) {
    static const bool kuruldu = [&app] {
        app.installEventFilter(new KlavyeIzi(&app));
        return true;
    }();
    (void)kuruldu;
}

}  // namespace vesikon::orlavik_tema
