#include "arayuz/tekerlek.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QMoveEvent>
#include <QObject>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <utility>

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
// the area's content, and whether the area shows it whole. With `tasinan`, a
// widget that has just moved by `kayma` with `w` inside it, `w` is taken
// where it stood before.
template <class Ver>
void alanlarda(const QWidget* w, Ver ver, const QWidget* tasinan = nullptr, QPoint kayma = {}) {
    for (QWidget* u = w->parentWidget(); u; u = u->parentWidget()) {
        auto* alan = qobject_cast<QScrollArea*>(u);
        if (!alan || !alan->widget() || !alan->widget()->isAncestorOf(w)) continue;
        QRect yer(w->mapTo(alan->widget(), QPoint(0, 0)), w->size());
        if (tasinan && alan->widget()->isAncestorOf(tasinan)) yer.translate(-kayma);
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

// Some scroll area holds `w`, and every one around it shows it whole (as it
// stood before `tasinan` moved by `kayma`).
bool alanda_gorunur(const QWidget* w, const QWidget* tasinan = nullptr, QPoint kayma = {}) {
    bool alan_var = false;
    bool hepsi = true;
    alanlarda(
        w,
        [&](QScrollArea&, const QRect&, bool gosteriyor) {
            alan_var = true;
            hepsi = hepsi && gosteriyor;
        },
        tasinan, kayma);
    return alan_var && hepsi;
}

// The content of a scroll area, which moves as the area scrolls.
bool kayan_icerik(const QWidget* w) {
    const QWidget* ust = w->parentWidget();
    const auto* alan = ust ? qobject_cast<const QScrollArea*>(ust->parentWidget()) : nullptr;
    return alan && alan->widget() == w;
}

class OdakSuzgeci : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* nesne, QEvent* olay) override {
        if (!nesne->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(nesne);
        const QEvent::Type tur = olay->type();
        if (tur == QEvent::FocusIn || tur == QEvent::FocusOut)
            gunluk::korumali([&] {
                odak_degisti(w, tur == QEvent::FocusIn, static_cast<QFocusEvent*>(olay)->reason());
            })();
        // Both reach a widget before its layout moves its children: the
        // focus still stands where the change found it.
        else if (tur == QEvent::LayoutRequest || tur == QEvent::Resize)
            gunluk::korumali([&] { gorunurse_koru(w); })();
        // A child shown runs its parents' layouts at once, without a
        // request: the focus has moved already, with the widget around it.
        else if (tur == QEvent::Move && !w->isWindow() && !kayan_icerik(w))
            gunluk::korumali([&] {
                const auto* tasima = static_cast<QMoveEvent*>(olay);
                gorunurse_koru(w, tasima->pos() - tasima->oldPos());
            })();
        return false;
    }

private:
    void odak_degisti(QWidget* w, bool giris, Qt::FocusReason neden) {
        const QWidget* pencere = w->window();
        if (!giris) {
            if (neden == Qt::ActiveWindowFocusReason) {
                _birakilan.removeIf([](const auto& o) { return o.value().isNull(); });
                _birakilan.insert(pencere, w);
            }
            return;
        }
        // A window coming back hands the focus back to the control that had
        // it: the areas stay where the user left them, wheel and all. What
        // the window's own layout moved meanwhile kept the control in view
        // as it moved. Its first focus, or one the program moved meanwhile,
        // is shown.
        if (neden == Qt::ActiveWindowFocusReason && _birakilan.take(pencere) == w) return;
        // A click's control lies under the pointer already; scrolling would
        // move it away before the button is let go. A popup hands the focus
        // back to the control that opened it.
        if (neden == Qt::MouseFocusReason || neden == Qt::PopupFocusReason) return;
        gorunur_kil(w);
        QPointer<QWidget> hedef = w;
        // A control shown or moved together with the focus change has its
        // place only once the posted layout requests have run.
        QTimer::singleShot(0, w, gunluk::korumali([hedef] {
                               if (hedef && hedef->hasFocus()) gorunur_kil(hedef);
                           }));
    }

    // A layout changing under the focus of `w`'s window (`w` having moved
    // by `kayma`), which its scroll areas showed: once the change has run,
    // it is shown again. One the user had scrolled away is left so;
    // scrolling moves only an area's content, and changes no layout.
    void gorunurse_koru(QWidget* w, QPoint kayma = {}) {
        QWidget* odak = w->window()->focusWidget();
        if (!odak || !odak->isVisible() || (odak != w && !w->isAncestorOf(odak)) ||
            _korunan.contains(odak) || !alanda_gorunur(odak, w, kayma))
            return;
        _korunan.append(odak);
        if (_korunan.size() > 1) return;
        // Queued behind the layout requests the change posts; a further
        // change that moves the control again finds it in view and comes
        // back here.
        QMetaObject::invokeMethod(
            this, gunluk::korumali([this] {
                for (const QPointer<QWidget>& denetim : std::exchange(_korunan, {}))
                    if (denetim && denetim->isVisible() &&
                        denetim->window()->focusWidget() == denetim)
                        gorunur_kil(denetim);
            }),
            Qt::QueuedConnection);
    }

    // Each window left, by the control that then had its focus.
    QHash<const QWidget*, QPointer<QWidget>> _birakilan;
    // Focused controls in view before a layout change, to show after it.
    QList<QPointer<QWidget>> _korunan;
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
