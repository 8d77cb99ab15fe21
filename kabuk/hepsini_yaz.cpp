/*
 * Calls write until nothing is left: if 4 of 10 bytes are taken, the next call offers the other 6.
 */
#include "kabuk/hepsini_yaz.h"

#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace vesikon {

bool hepsini_yaz(int fd, std::string_view veri) {
    while (!veri.empty()) {
        const ssize_t n = ::write(fd, veri.data(), veri.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        veri.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace vesikon
