// A TFLite file of a few hundred bytes that uses every operation the model
// reader supports and that it accepts: a starting point the model fuzzer can
// vary far faster than the real models.
#pragma once

#include <vector>

namespace vesikon::fuzz {

std::vector<unsigned char> kucuk_model();

}  // namespace vesikon::fuzz
