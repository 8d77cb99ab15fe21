#include "cekirdek/dosya_oku.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <utility>

#include "cekirdek/hatalar.h"

namespace vesikon {

std::string dosya_oku(const std::filesystem::path& yol, std::uint64_t en_cok_bayt) {
    // Opened without waiting, since a named pipe in the file's place would
    // block until some writer came; what was opened is judged by its
    // descriptor, not by a look at the name beforehand.
    const int fd = ::open(yol.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) throw DosyaBulunamadi("dosya yok");
        throw DosyaHatasi("dosya acilamadi");
    }
    const struct Kapat {
        int fd;
        ~Kapat() { ::close(fd); }
    } kapat{fd};
    struct stat bilgi {};
    if (::fstat(fd, &bilgi) != 0) throw DosyaHatasi("dosya okunamadi");
    // A pipe, a device such as /dev/zero or a folder has no size to stop at.
    if (!S_ISREG(bilgi.st_mode)) throw DosyaHatasi("dosya degil");
    if (static_cast<std::uint64_t>(bilgi.st_size) > en_cok_bayt)
        throw DosyaCokBuyuk("dosya cok buyuk");
    if (!beklemeli_yap(fd)) throw DosyaHatasi("dosya okunamadi");

    // Never more than the size it had when opened, even if it grows meanwhile.
    auto veri = sonuna_kadar_oku(fd, static_cast<std::uint64_t>(bilgi.st_size));
    if (!veri) throw DosyaHatasi("dosya okunamadi");
    return std::move(*veri);
}

bool beklemeli_yap(int fd) {
    const int bayraklar = ::fcntl(fd, F_GETFL);
    return bayraklar != -1 && ::fcntl(fd, F_SETFL, bayraklar & ~O_NONBLOCK) != -1;
}

std::optional<std::string> sonuna_kadar_oku(int fd, std::uint64_t en_cok_bayt) {
    const std::size_t sinir =
        static_cast<std::size_t>(std::min<std::uint64_t>(en_cok_bayt, std::string().max_size()));
    // A regular file says its size, so it usually takes one buffer; what
    // says none (a file of /proc, a pipe) gets a buffer that doubles as it
    // fills.
    std::size_t ilk = 16384;
    struct stat bilgi {};
    if (::fstat(fd, &bilgi) == 0 && S_ISREG(bilgi.st_mode) && bilgi.st_size > 0)
        ilk = static_cast<std::size_t>(bilgi.st_size);
    std::string veri;
    std::size_t dolu = 0;
    while (dolu < sinir) {
        if (dolu == veri.size())
            veri.resize(dolu == 0 ? std::min(sinir, ilk) : dolu + std::min(sinir - dolu, dolu));
        const ssize_t n = ::read(fd, veri.data() + dolu, veri.size() - dolu);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        dolu += static_cast<std::size_t>(n);
    }
    veri.resize(dolu);
    return veri;
}

}  // namespace vesikon
