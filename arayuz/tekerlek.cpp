#include "arayuz/tekerlek.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>

#include "arayuz/orlavik_tema/belirtecler.h"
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

// Gives `ver` each scroll area around `w`, innermost first, where `w` lies in
// the area's content, and whether the area shows it whole.
template <class Ver>
void alanlarda(const QWidget* w, Ver ver) {
    for (QWidget* u = w->parentWidget(); u; u = u->parentWidget()) {
        auto* alan = qobject_cast<QScrollArea*>(u);
        if (!alan || !alan->widget() || !alan->widget()->isAncestorOf(w)) continue;
        const QRect yer(w->mapTo(alan->widget(), QPoint(0, 0)), w->size());
        ver(*alan, yer, QRect(-alan->widget()->pos(), alan->viewport()->size()).contains(yer));
    }
}

// Scrolls each scroll area around `w`, innermost first, until it shows `w`
// whole, with room above and below as when the checklist goes to a warning.
// An area that shows it already stays.
void gorunur_kil(QWidget* w) {
    alanlarda(w, [](QScrollArea& alan, const QRect& yer, bool gosteriyor) {
        if (!gosteriyor)
            alan.ensureVisible(yer.center().x(), yer.center().y(), yer.width() / 2,
                               yer.height() / 2 + orlavik_tema::BOSLUK_8);
    });
}

// Every scroll area around `w` shows it whole.
bool gorunur_mu(const QWidget* w) {
    bool hepsi = true;
    alanlarda(
        w, [&hepsi](QScrollArea&, const QRect&, bool gosteriyor) { hepsi = hepsi && gosteriyor; });
    return hepsi;
}

class OdakSuzgeci : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* nesne, QEvent* olay) override {
        const bool giris = olay->type() == QEvent::FocusIn;
        if ((!giris && olay->type() != QEvent::FocusOut) || !nesne->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(nesne);
        const Qt::FocusReason neden = static_cast<QFocusEvent*>(olay)->reason();
        if (!giris) {
            if (neden == Qt::ActiveWindowFocusReason) {
                _birakilan.removeIf([](const auto& o) { return o.value().isNull(); });
                // Only a control the user had scrolled out of view is left so;
                // one in view is shown again, whatever moved it meanwhile (a
                // dialog the window opened may change what lies above it).
                if (gorunur_mu(w))
                    _birakilan.remove(w->window());
                else
                    _birakilan.insert(w->window(), w);
            }
            return false;
        }
        // A window coming back hands the focus back to the control that had
        // it, which stays where the user left the areas, wheel and all, when
        // the user had scrolled it out of view. Its first focus, or one the
        // program moved meanwhile, is shown.
        if (neden == Qt::ActiveWindowFocusReason && _birakilan.take(w->window()) == w) return false;
        // A click's control lies under the pointer already; scrolling would
        // move it away before the button is let go. A popup hands the focus
        // back to the control that opened it.
        if (neden == Qt::MouseFocusReason || neden == Qt::PopupFocusReason) return false;
        QPointer<QWidget> hedef = w;
        gunluk::korumali([hedef] { gorunur_kil(hedef); })();
        // A control shown or moved together with the focus change has its
        // place only once the posted layout requests have run.
        QTimer::singleShot(0, w, gunluk::korumali([hedef] {
                               if (hedef && hedef->hasFocus()) gorunur_kil(hedef);
                           }));
        return false;
    }

private:
    // Each window left, by the control that then had its focus, out of view.
    QHash<const QWidget*, QPointer<QWidget>> _birakilan;
};

}  // namespace

void odagi_gorunur_tut() {
    static const bool kuruldu = [] {
        QCoreApplication::instance()->installEventFilter(
            new OdakSuzgeci(QCoreApplication::instance()));
        return true;
    }();
    (void)kuruldu;
}

void tekerlegi_odaga_bagla(QWidget* kutu) {
    // One filter for every box; it lives as long as the application.
    static auto* const suzgec = new TekerlekSuzgeci(QCoreApplication::instance());
    kutu->setFocusPolicy(Qt::StrongFocus);
    kutu->installEventFilter(suzgec);
}

}  // namespace vesikon
