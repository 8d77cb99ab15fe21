#include "fuse_fat.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "goruntu_deneme.h"

namespace vesikon {
namespace {

namespace fs = std::filesystem;

// The FAT stick's skip line names the cause: a /dev/fuse the user may not
// open, as the kernel answers, or else a fusefat that ends with 0 and mounts
// nothing, with what it said and what the folder lies on. Stand-ins for the
// tools make the second happen on any machine that lets /dev/fuse be opened.
TEST(FuseFat, TakilamayincaNedeniniSoyler) {
    const fs::path k = deneme::klasor();
    const fs::path yol = k / "yol";
    fs::create_directories(yol);
    deneme::yaz(yol / "mkfs.vfat", "#!/bin/sh\nexit 0\n");
    deneme::yaz(yol / "fusermount", "#!/bin/sh\nexit 0\n");
    deneme::yaz(yol / "fusefat",
                "#!/bin/sh\necho 'volume mounted in rw mode'\necho 'fuse: no mount here' >&2\n");
    for (const auto& g : fs::directory_iterator(yol))
        fs::permissions(g.path(), fs::perms::owner_all);
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", yol.c_str(), 1);
    const deneme::FuseFat bellek(k / "fat");
    ::setenv("PATH", path.c_str(), 1);

    const int fd = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
    const int hata = errno;
    if (fd >= 0) ::close(fd);
    const std::string& neden = bellek.neden();
    if (!fs::exists("/dev/fuse")) {
        EXPECT_EQ(neden, "no /dev/fuse");
    } else if (fd < 0) {
        EXPECT_EQ(neden, std::string("/dev/fuse cannot be opened: ") + std::strerror(hata));
    } else {
        EXPECT_NE(neden.find("exit code 0,"), std::string::npos) << neden;
        EXPECT_NE(neden.find("file system type 0x"), std::string::npos) << neden;
        EXPECT_NE(neden.find("\"fuse: no mount here\""), std::string::npos) << neden;
    }
}

}  // namespace
}  // namespace vesikon
