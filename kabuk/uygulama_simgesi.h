// The application icon, drawn from arayuz/simge.svg beside the program.
#pragma once

#include <QIcon>
#include <array>
#include <filesystem>

namespace vesikon {

// Edge lengths in pixels of the icon's square images, in this order.
inline constexpr std::array<int, 6> SIMGE_BOYUTLARI{16, 20, 24, 32, 48, 256};

// The icon with one image per size; an empty icon, silently, when the file is
// missing or not a valid SVG document. Needs the Qt application object.
QIcon uygulama_simgesi();

namespace ic {
QIcon uygulama_simgesi(const std::filesystem::path& svg);
}  // namespace ic

}  // namespace vesikon
