// The shell's tests run with the log set up in a data folder of their own
// and with the application object that the program uses.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "kabuk/gunluk.h"
#include "kabuk/korumali_uygulama.h"
#include "testler/kabuk/yardimci.h"

int main(int argc, char** argv) {
    if (argc >= 3 && std::string_view(argv[1]) == "--yardimci")
        return vesikon::deneme::yardimci_ana(argv[2]);

    // The usual mask, under which files are made readable by everyone unless
    // the program says otherwise.
    ::umask(022);
    const auto klasor = vesikon::deneme::test_klasoru();
    std::filesystem::remove_all(klasor);
    std::filesystem::create_directories(klasor);
    setenv("LOCALAPPDATA", klasor.c_str(), 1);
    // Test discovery runs this program without the test environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);

    vesikon::gunluk::kur();
    vesikon::KorumaliUygulama uygulama(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    const int sonuc = RUN_ALL_TESTS();
    std::filesystem::remove_all(klasor);
    return sonuc;
}
