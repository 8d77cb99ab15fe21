#include "arayuz/tekerlek.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWheelEvent>
#include <QWidget>

#include "kabuk/gunluk.h"

namespace vesikon {

namespace {

class TekerlekSuzgeci : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* nesne, QEvent* olay) override {
        if (olay->type() != QEvent::Wheel) return false;
        auto* kutu = static_cast<QWidget*>(nesne);
        if (kutu->hasFocus()) return false;
        gunluk::korumali([kutu, olay] { kaydir(kutu, static_cast<QWheelEvent*>(olay)); })();
        return true;
    }

private:
    // Handed to the area itself: a wheel event Qt did not take from the
    // device is never passed up to a box's parents.
    static void kaydir(const QWidget* kutu, const QWheelEvent* teker) {
        QAbstractScrollArea* alan = nullptr;
        for (QWidget* w = kutu->parentWidget(); w && !alan; w = w->parentWidget())
            alan = qobject_cast<QAbstractScrollArea*>(w);
        if (!alan) return;
        QWidget* hedef = alan->viewport();
        QWheelEvent kopya(hedef->mapFromGlobal(teker->globalPosition()), teker->globalPosition(),
                          teker->pixelDelta(), teker->angleDelta(), teker->buttons(),
                          teker->modifiers(), teker->phase(), teker->inverted(), teker->source());
        QCoreApplication::sendEvent(hedef, &kopya);
    }
};

}  // namespace

void tekerlegi_odaga_bagla(QWidget* kutu) {
    // One filter for every box; it lives as long as the application.
    static auto* const suzgec = new TekerlekSuzgeci(QCoreApplication::instance());
    kutu->setFocusPolicy(Qt::StrongFocus);
    kutu->installEventFilter(suzgec);
}

}  // namespace vesikon
