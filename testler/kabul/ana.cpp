// The acceptance suite drives the real main window in this process, so the
// application object comes first (headless unless a platform is chosen), and
// starts the built program as child processes, whose single-instance sockets
// go into a runtime folder of this process's own.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>

#include "testler/uygulama/calistirma.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const auto calisma = vesikon::deneme::surec_klasoru() / "xdg";
    std::filesystem::create_directories(calisma);
    ::chmod(calisma.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", calisma.c_str(), 1);

    QApplication uygulama(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int sonuc = RUN_ALL_TESTS();
    std::filesystem::remove_all(vesikon::deneme::surec_klasoru());
    return sonuc;
}
