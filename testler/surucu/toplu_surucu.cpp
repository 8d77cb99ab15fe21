// Preloaded into the built program by the program's tests (LD_PRELOAD): it
// drives a save-all through the window as a user would and makes one folder
// slow to write, so that the end of a run can be made to fall on a file in
// progress. The product knows nothing of it. Set by the environment:
//   VESIKON_SURUCU_KAYNAK  a folder whose .jpg photos are dropped on the window
//   VESIKON_SURUCU_HEDEF   the folder chosen for save-all; each fsync there
//                          takes VESIKON_SURUCU_FSYNC_MS (400 when unset)
//   VESIKON_SURUCU_TUT     "1": the fsync of every file there after the first
//                          also waits until the main window has gone; "hep":
//                          it never returns, as on a share that stopped
//                          answering
//   VESIKON_SURUCU_KAPAT   n: the main window is closed, as its close button
//                          would, once the n-th file there is being written
//   VESIKON_SURUCU_SINYAL  n: the program sends itself signal n once its main
//                          window has gone (its close is over)
//   VESIKON_SURUCU_KAPANISTA_SINYAL  n: the program sends itself signal n
//                          500 ms after its main window's close has begun,
//                          while the close waits for its workers
//   VESIKON_SURUCU_DURDUR  pid: that process (the daemon of a FUSE folder) is
//                          stopped as the window is closed, before the file
//                          then in progress is synced
//   VESIKON_SURUCU_CIKISTA_TUT  "1": _Exit does not end the process, which
//                          stays with its files open, as one whose thread a
//                          share that stopped answering holds in the kernel
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

std::string ortam(const char* ad) {
    const char* deger = std::getenv(ad);
    return deger ? deger : "";
}

const std::string& hedef() {
    static const std::string yol = [] {
        char tam[PATH_MAX];
        const std::string h = ortam("VESIKON_SURUCU_HEDEF");
        return !h.empty() && ::realpath(h.c_str(), tam) ? std::string(tam) : std::string();
    }();
    return yol;
}

std::atomic<bool> pencere_gitti{false};
std::atomic<bool> kapanis_basladi{false};
std::atomic<int> hedefte_fsync{0};

QMainWindow* ana_pencere() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<QMainWindow*>(w)) return p;
    return nullptr;
}

bool hedefte(int fd) {
    if (hedef().empty()) return false;
    char yol[PATH_MAX];
    const std::string baglanti = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(baglanti.c_str(), yol, sizeof yol - 1);
    if (n <= 0) return false;
    const std::string dosya(yol, static_cast<std::size_t>(n));
    return dosya.size() > hedef().size() && dosya.compare(0, hedef().size(), hedef()) == 0 &&
           dosya[hedef().size()] == '/' && dosya.find('/', hedef().size() + 1) == std::string::npos;
}

void yavaslat() {
    const int sira = ++hedefte_fsync;
    if (std::to_string(sira) == ortam("VESIKON_SURUCU_KAPAT")) {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::system_clock::now().time_since_epoch());
        std::fprintf(stderr, "vesikon-surucu: kapatiliyor %lld\n",
                     static_cast<long long>(ms.count()));
        QMetaObject::invokeMethod(
            qApp,
            [] {
                if (QMainWindow* p = ana_pencere()) p->close();
            },
            Qt::QueuedConnection);
        if (const std::string pid = ortam("VESIKON_SURUCU_DURDUR"); !pid.empty())
            ::kill(std::stoi(pid), SIGSTOP);
    }
    if (sira >= 2 && ortam("VESIKON_SURUCU_TUT") == "1")
        while (!pencere_gitti.load()) std::this_thread::sleep_for(10ms);
    if (sira >= 2 && ortam("VESIKON_SURUCU_TUT") == "hep")
        for (;;) std::this_thread::sleep_for(1s);
    const std::string ms = ortam("VESIKON_SURUCU_FSYNC_MS");
    std::this_thread::sleep_for(std::chrono::milliseconds(ms.empty() ? 400 : std::stoi(ms)));
}

// Notes when the main window's close begins and when the window goes.
class GidisIzleyici : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* olay) override {
        if (olay->type() == QEvent::Close && !kapanis_basladi.exchange(true)) {
            const std::string sinyal = ortam("VESIKON_SURUCU_KAPANISTA_SINYAL");
            // From a thread of its own: the close holds the GUI thread.
            if (!sinyal.empty())
                std::thread([n = std::stoi(sinyal)] {
                    std::this_thread::sleep_for(500ms);
                    ::kill(::getpid(), n);
                }).detach();
        }
        if (olay->type() == QEvent::Hide && !pencere_gitti.exchange(true)) {
            const std::string sinyal = ortam("VESIKON_SURUCU_SINYAL");
            if (!sinyal.empty()) ::kill(::getpid(), std::stoi(sinyal));
        }
        return false;
    }
};

QAction* eylem(QWidget* pencere, const QString& bas) {
    for (QAction* a : pencere->findChildren<QAction*>())
        if (a->text().startsWith(bas)) return a;
    return nullptr;
}

// One step of the user's road every tick: drop the photos, wait for the first
// to open, save all, answer the summary with its first write option and the
// folder dialog with the target.
void adim(QTimer* zamanlayici) {
    static int durum = 0;
    static int ayni = 0;
    QMainWindow* p = ana_pencere();
    if (!p) return;
    switch (durum) {
        case 0: {
            if (!p->isVisible()) return;
            p->installEventFilter(new GidisIzleyici(p));
            QList<QUrl> adresler;
            const QDir kaynak(QString::fromStdString(ortam("VESIKON_SURUCU_KAYNAK")));
            for (const QString& ad : kaynak.entryList({"*.jpg"}, QDir::Files, QDir::Name))
                adresler << QUrl::fromLocalFile(kaynak.filePath(ad));
            auto* veri = new QMimeData;
            veri->setUrls(adresler);
            // A drop is taken only after its drag has entered.
            QDragEnterEvent giris(QPoint(20, 20), Qt::CopyAction, veri, Qt::LeftButton,
                                  Qt::NoModifier);
            QCoreApplication::sendEvent(p, &giris);
            QDropEvent birakma(QPointF(20, 20), Qt::CopyAction, veri, Qt::LeftButton,
                               Qt::NoModifier);
            QCoreApplication::sendEvent(p, &birakma);
            delete veri;
            durum = 1;
            return;
        }
        case 1: {
            QAction* ac = eylem(p, "Open photo");
            if (!ac || !ac->isEnabled()) return;
            durum = 2;
            eylem(p, "Save all")->trigger();
            return;
        }
        case 2: {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible()) return;
            if (std::strcmp(modal->metaObject()->className(), "vesikon::OzetPenceresi") == 0) {
                for (QPushButton* d : modal->findChildren<QPushButton*>()) {
                    if (d->text().startsWith("Save")) {
                        d->click();
                        return;
                    }
                }
            }
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog) return;
            // The dialog reads its folder in the background and may put its
            // own choice back: the name is typed until it stays.
            auto* alan = dialog->findChild<QLineEdit*>("fileNameEdit");
            const QString klasor = QString::fromStdString(hedef());
            if (alan->text() != klasor) {
                alan->setText(klasor);
                ayni = 0;
            } else if (++ayni >= 5) {
                static_cast<QDialog*>(dialog)->accept();
                durum = 3;
                zamanlayici->stop();
            }
            return;
        }
    }
}

void basla() {
    QTimer::singleShot(0, [] {
        auto* zamanlayici = new QTimer(qApp);
        QObject::connect(zamanlayici, &QTimer::timeout, [zamanlayici] { adim(zamanlayici); });
        zamanlayici->start(20);
    });
}

[[maybe_unused]] const bool kuruldu = [] {
    if (!ortam("VESIKON_SURUCU_KAYNAK").empty()) qAddPreRoutine(basla);
    return true;
}();

}  // namespace

extern "C" int fsync(int fd) {
    if (hedefte(fd)) yavaslat();
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

extern "C" [[noreturn]] void _Exit(int kod) noexcept {
    if (ortam("VESIKON_SURUCU_CIKISTA_TUT") == "1")
        for (;;) ::pause();
    ::syscall(SYS_exit_group, kod);
    __builtin_unreachable();
}
