#include "arayuz/ekran_siniri.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QMargins>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyle>
#include <QWindow>
#include <algorithm>

#include "kabuk/gunluk.h"

namespace vesikon {

namespace {

// Lines of text the scrolling area keeps however small the screen.
constexpr int EN_AZ_SATIR = 3;
// The scrolling area is as wide as the batch summary's list.
constexpr int ALAN_EN_AZ_GENISLIK = 480;

// What the window manager adds around a window's content. A window not yet
// on the screen has no frame of its own; the one it stands over has.
QMargins cerceve(const QWidget* pencere) {
    for (const QWidget* w = pencere; w;
         w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
        const QRect dis = w->frameGeometry();
        const QRect ic = w->geometry();
        if (w->isVisible() && dis != ic)
            return {ic.left() - dis.left(), ic.top() - dis.top(), dis.right() - ic.right(),
                    dis.bottom() - ic.bottom()};
    }
    return {0, pencere->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, pencere), 0, 0};
}

// Where a frame of `boy` whose top-left corner is at `yer` goes to lie in
// `alan`; one larger than the area keeps to its top-left corner.
QPoint alana_cek(QPoint yer, QSize boy, const QRect& alan) {
    return {
        std::clamp(yer.x(), alan.left(), std::max(alan.left(), alan.right() + 1 - boy.width())),
        std::clamp(yer.y(), alan.top(), std::max(alan.top(), alan.bottom() + 1 - boy.height()))};
}

// Fits a window's first size when it is shown and once more when its frame
// is known (see ilk_boyutu_sigdir).
class IlkBoyut : public QObject {
public:
    explicit IlkBoyut(QWidget* pencere)
        : QObject(pencere), _pencere(pencere), _boy(pencere->size()) {
        pencere->installEventFilter(this);
    }

    bool eventFilter(QObject* nesne, QEvent* olay) override {
        const QEvent::Type tur = olay->type();
        // While no frame is known nothing is done after the show: a window
        // manager that draws none may be sizing the window itself.
        if (nesne == _pencere &&
            (tur == QEvent::Show || ((tur == QEvent::Move || tur == QEvent::Resize) &&
                                     _pencere->isVisible() && !kendi_cercevesi().isNull())))
            gunluk::korumali([this] { _sigdir(); })();
        return false;
    }

private:
    QMargins kendi_cercevesi() const {
        const QWindow* tutamak = _pencere->windowHandle();
        return tutamak ? tutamak->frameMargins() : QMargins();
    }

    void _sigdir() {
        if (_pencere->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return bitir();
        const QMargins kendi = kendi_cercevesi();
        const bool bilinen = !kendi.isNull();
        const QMargins c = bilinen ? kendi : cerceve(_pencere);
        const QRect hedef =
            alana_sigdir(_pencere->geometry(), _boy, c, _pencere->screen()->availableGeometry(),
                         _pencere->minimumSize());
        // What follows brings moves and resizes of its own.
        if (bilinen) _pencere->removeEventFilter(this);
        if (hedef.size() != _pencere->size()) _pencere->resize(hedef.size());
        if (!bilinen) return;
        // Until the frame was known the window manager placed the window.
        if (hedef.topLeft() != _pencere->geometry().topLeft())
            _pencere->move(hedef.topLeft() - QPoint(c.left(), c.top()));
        bitir();
    }

    void bitir() {
        _pencere->removeEventFilter(this);
        deleteLater();
    }

    QWidget* const _pencere;
    const QSize _boy;
};

}  // namespace

int en_fazla_yukseklik(const QWidget* pencere) {
    const QWidget* w = pencere->window();
    const QMargins c = cerceve(w);
    return w->screen()->availableGeometry().height() - c.top() - c.bottom();
}

void ekrana_yerlestir(QWidget* pencere) {
    const QRect alan = pencere->screen()->availableGeometry();
    const QWidget* ust = pencere->parentWidget() ? pencere->parentWidget()->window() : nullptr;
    const QPoint orta = ust ? ust->frameGeometry().center() : alan.center();
    const QMargins c = cerceve(pencere);
    const QSize boy = pencere->size().grownBy(c);
    const QPoint yer = alana_cek(orta - QPoint(boy.width() / 2, boy.height() / 2), boy, alan);
    // Placed by its content: before the window is on the screen a move would
    // place the content too on some systems, leaving the title bar above it.
    pencere->setGeometry(QRect(yer + QPoint(c.left(), c.top()), pencere->size()));
}

void ekrana_cek(QWidget* pencere) {
    const QRect alan = pencere->screen()->availableGeometry();
    const QRect dis = pencere->frameGeometry();
    const int asan = dis.bottom() - alan.bottom();
    if (asan > 0) pencere->move(pencere->x(), std::max(alan.top(), dis.top() - asan));
}

QRect alana_sigdir(const QRect& icerik, QSize boy, const QMargins& cerceve, const QRect& alan,
                   QSize en_az) {
    const QSize sigan = alan.size().shrunkBy(cerceve);
    const QSize yeni = boy.boundedTo(sigan).expandedTo(en_az);
    const QRect dis = QRect(icerik.topLeft(), yeni).marginsAdded(cerceve);
    return {alana_cek(dis.topLeft(), dis.size(), alan) + QPoint(cerceve.left(), cerceve.top()),
            yeni};
}

void ilk_boyutu_sigdir(QWidget* pencere) { new IlkBoyut(pencere); }

void SiganMesajKutusu::showEvent(QShowEvent* olay) {
    gunluk::korumali([this, olay] {
        // The box has its size from here on and is not on the screen yet.
        QMessageBox::showEvent(olay);
        const int sinir = en_fazla_yukseklik(this);
        auto* bilgi = findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
        if (height() <= sinir || !bilgi || bilgi->isHidden()) return;

        auto* alan = new QPlainTextEdit(this);
        alan->setReadOnly(true);
        alan->setPlainText(informativeText());
        alan->setAccessibleName(text());
        alan->setMinimumWidth(
            std::min(ALAN_EN_AZ_GENISLIK, screen()->availableGeometry().width() / 2));
        delete layout()->replaceWidget(bilgi, alan);
        bilgi->hide();
        alan->show();
        // The box sizes itself on a layout request: first around an empty
        // area, which gives what the rest needs, then around the area that
        // takes whatever the screen leaves.
        const auto boyutlan = [this] {
            QEvent istek(QEvent::LayoutRequest);
            QCoreApplication::sendEvent(this, &istek);
        };
        alan->setFixedHeight(0);
        boyutlan();
        alan->setFixedHeight(
            std::max(sinir - height(), EN_AZ_SATIR * alan->fontMetrics().lineSpacing()));
        boyutlan();
        ekrana_yerlestir(this);
    })();
}

}  // namespace vesikon
