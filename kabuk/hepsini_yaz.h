// Writing bytes to an open file to the last one.
#pragma once

#include <string_view>

namespace vesikon {

// Writes all bytes, riding out short writes and interruptions; false on the
// first error, with errno set.
bool hepsini_yaz(int fd, std::string_view veri);

}  // namespace vesikon
