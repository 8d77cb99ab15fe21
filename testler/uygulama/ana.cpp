// The program's tests drive child processes, which QProcess watches through
// the application object. Started as `uygulama_testleri --program ARGS...`,
// this program runs the program's own start-up with ARGS instead and, once
// the main window is up, gives it a known geometry, prints it, prints on the
// next line the desktop file name and the application name the windows carry,
// and closes the window as its close button would.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "testler/uygulama/calistirma.h"
#include "uygulama/baslat.h"

namespace {

void pencereyi_kapat() {
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* pencere = qobject_cast<QMainWindow*>(w);
            if (!pencere || !pencere->isVisible()) continue;
            pencere->setGeometry(60, 70, 1100, 760);
            const QRect g = pencere->geometry();
            std::printf("%d %d %d %d\n", g.x(), g.y(), g.width(), g.height());
            std::printf("%s %s\n", qPrintable(QGuiApplication::desktopFileName()),
                        qPrintable(QCoreApplication::applicationName()));
            std::fflush(stdout);
            pencere->close();
        }
    });
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::string_view(argv[1]) == "--program") {
        qAddPreRoutine(pencereyi_kapat);
        std::vector<char*> argumanlar{argv[0]};
        argumanlar.insert(argumanlar.end(), argv + 2, argv + argc);
        argumanlar.push_back(nullptr);
        return vesikon::main(static_cast<int>(argumanlar.size()) - 1, argumanlar.data());
    }

    // The usual mask, under which files are made readable by everyone unless
    // the program says otherwise; the programs started here inherit it.
    ::umask(022);
    // The channel's sockets go into a short folder of this test program's
    // own, which its child programs inherit.
    QTemporaryDir kisa(QString::fromLatin1(vesikon::deneme::KISA_KLASOR));
    if (!kisa.isValid()) return 1;
    setenv("TMPDIR", QFile::encodeName(kisa.path()).constData(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);

    QCoreApplication uygulama(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    const int sonuc = RUN_ALL_TESTS();
    std::filesystem::remove_all(vesikon::deneme::surec_klasoru());
    return sonuc;
}
