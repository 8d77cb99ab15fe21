// A plain NHWC evaluation of a decoded TFLite model, written straight from
// the operations' definitions: slow and obvious, only here to check the
// OpenCV network built from the same model.
#pragma once

#include <map>
#include <vector>

#include "sistem/tflite.h"

namespace vesikon::deneme {

// The graph outputs, by tensor index, in TFLite's own (NHWC, row-major) order.
std::map<int, std::vector<float>> nhwc_calistir(const tflite::Model& model,
                                                const std::vector<float>& girdi);

}  // namespace vesikon::deneme
