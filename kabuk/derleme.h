// Tells the built distribution that users install from a run of the
// development tree (CMake option VESIKON_DERLENMIS).
#pragma once

namespace vesikon {

bool derlenmis();

}  // namespace vesikon
