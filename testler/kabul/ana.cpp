// The acceptance suite drives the real main window in this process, so the
// application object comes first (headless unless a platform is chosen), and
// starts the built program as child processes, whose single-instance sockets
// go into a short folder of this process's own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>

#include "testler/uygulama/calistirma.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QTemporaryDir kisa(QString::fromLatin1(vesikon::deneme::KISA_KLASOR));
    if (!kisa.isValid()) return 1;
    setenv("TMPDIR", QFile::encodeName(kisa.path()).constData(), 1);

    QApplication uygulama(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int sonuc = RUN_ALL_TESTS();
    std::filesystem::remove_all(vesikon::deneme::surec_klasoru());
    return sonuc;
}
