// Reads a TFLite model file and builds the same network as an OpenCV dnn Net
// (OpenCV 4.6 has no TFLite importer). Supports exactly the operations and
// variants of the two face models; anything else is refused with ModelHatasi.
// The file is untrusted: every offset, length and index is bounds-checked.
#pragma once

#include <cstdint>
#include <filesystem>
#include <opencv2/dnn.hpp>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cekirdek/hatalar.h"

namespace vesikon {

// A model file that is damaged, is not TFLite or uses what we do not support.
VESIKON_HATA_TURU(ModelHatasi, GecersizDeger);

namespace tflite {

// Builtin operator codes of the TFLite schema that we support.
enum class IslemKodu : std::int32_t {
    ADD = 0,
    CONCATENATION = 2,
    CONV_2D = 3,
    DEPTHWISE_CONV_2D = 4,
    DEQUANTIZE = 6,
    LOGISTIC = 14,
    MAX_POOL_2D = 17,
    RELU = 19,
    RESHAPE = 22,
    PAD = 34,
    PRELU = 54,
};

enum class TensorTuru : std::int8_t { FLOAT32 = 0, FLOAT16 = 1, INT32 = 2 };

enum class Dolgu : std::int8_t { SAME = 0, VALID = 1 };

// The builtin options of one operator, schema defaults where absent. Only the
// fields of the operator's own options table are read; the rest keep these.
struct Secenekler {
    std::uint8_t tur = 0;  // union tag of the options table, 0 when none
    Dolgu dolgu = Dolgu::SAME;
    int adim_w = 0, adim_h = 0;
    int suzgec_w = 0, suzgec_h = 0;  // pooling window
    int genisleme_w = 1, genisleme_h = 1;
    int carpan = 0;                              // depthwise multiplier as written
    int etkinlestirme = 0;                       // fused activation, 0 = none
    int eksen = 0;                               // concatenation axis
    std::optional<std::vector<int>> yeni_sekil;  // reshape
    bool operator==(const Secenekler&) const = default;
};

struct Tensor {
    std::string ad;
    std::vector<int> sekil;  // NHWC for 4-D activations
    TensorTuru tur = TensorTuru::FLOAT32;
    std::vector<std::uint8_t> veri;  // little-endian constant data; empty when computed
    bool sabit() const { return !veri.empty(); }
    bool operator==(const Tensor&) const = default;
};

struct Islem {
    IslemKodu kod = IslemKodu::ADD;
    std::vector<int> girdiler;
    std::vector<int> ciktilar;
    Secenekler secenek;
    bool operator==(const Islem&) const = default;
};

// Subgraph 0 of a model: tensors, operators in execution order, graph
// inputs and outputs as tensor indices.
struct Model {
    std::vector<Tensor> tensorler;
    std::vector<Islem> islemler;
    std::vector<int> girdiler;
    std::vector<int> ciktilar;
    bool operator==(const Model&) const = default;
};

// Decodes the file. Indices are checked against the tables; operation
// codes, tensor types and option tables outside our set are refused.
Model coz(std::span<const std::uint8_t> dosya);

// Builds the network: 4-D tensors in NCHW, every layer named after the
// tensor it makes, the graph input under its tensor name. Checks every
// operation's shapes against its output tensor first.
cv::dnn::Net ag_kur(const Model& model);

// The whole file by its full path, decoded and built. DosyaHatasi kinds when
// it cannot be read, ModelHatasi when it cannot be used.
cv::dnn::Net oku(const std::filesystem::path& yol);

// IEEE 754 half precision to float, subnormals kept.
float yarim_duyarlik(std::uint16_t kod);

// The operator code of an OperatorCode table from its two fields; codes
// above 126 live only in the newer field.
int islem_kodu(int eski_kod, int yeni_kod);

// Output size and padding of a convolution or pooling along one axis.
struct Pay {
    int cikti = 0;
    int once = 0;
    int sonra = 0;
    bool operator==(const Pay&) const = default;
};
Pay pay_hesapla(int girdi, int cekirdek, int adim, int genisleme, Dolgu dolgu);

}  // namespace tflite
}  // namespace vesikon
