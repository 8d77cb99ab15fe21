// Face detection in two stages: the short-range face detector finds the
// faces on a 128x128 letterbox, then the landmark network gives 478 points
// for the best face on a 256x256 region turned to its eye line. Both
// networks run in OpenCV's dnn, built by our own TFLite reader.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <opencv2/core.hpp>
#include <opencv2/dnn.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cekirdek/kirpma.h"

namespace vesikon {

// The folder "modeller" beside the program.
extern const std::filesystem::path MODELLER;
inline constexpr std::string_view BULUCU = "face_detector.tflite";
inline constexpr std::string_view NOKTA = "face_landmarks_detector.tflite";
// SHA-256 of the shipped model files, by file name; only the self-test reads it.
extern const std::map<std::string, std::string, std::less<>> MODEL_OZETLERI;

// Held for the whole loading of one model.
extern std::mutex _yukleme_kilidi;

inline constexpr int SAG_IRIS = 468;
inline constexpr int SOL_IRIS = 473;
inline constexpr int CENE = 152;
inline constexpr int ALIN = 10;
inline constexpr int NOKTA_SAYISI = 478;

// One face of the detector, in pixels of the image given.
struct Tespit {
    std::array<double, 4> kutu{};     // x0, y0, x1, y1
    std::array<Nokta, 6> noktalar{};  // key points; 0 and 1 are the eyes
    double skor = 0.0;
    bool operator==(const Tespit&) const = default;
};

// The best face: its 478 landmarks in pixels of the image given.
struct Yuz {
    std::vector<Nokta> noktalar;
    double skor = 0.0;   // the detector's score
    int yuz_sayisi = 0;  // faces the detector found

    std::array<Nokta, 2> gozler() const { return {noktalar.at(SAG_IRIS), noktalar.at(SOL_IRIS)}; }
    Nokta cene() const { return noktalar.at(CENE); }
    Nokta alin() const { return noktalar.at(ALIN); }
    bool operator==(const Yuz&) const = default;
};

// Anchor centres (x, y) as fractions of the 128-pixel input side.
using Capalar = std::vector<std::array<float, 2>>;
Capalar _capalar();

// The logistic function in double precision, its argument clipped to
// [-100, 100].
double _sigmoid(double x);
std::vector<double> _sigmoid(std::span<const float> x);

// A model file by its full path, under the loading lock. ProgramDosyasiYok
// when it is not there.
cv::dnn::Net _tflite_yukle(const std::filesystem::path& yol);

// Keeps both networks for its life. One thread at a time: running a network
// changes its state.
class YuzAlgilayici {
public:
    explicit YuzAlgilayici(const std::filesystem::path& model_klasoru = MODELLER);

    // Every face reaching the score threshold, best first.
    std::vector<Tespit> _yuzler(const cv::Mat& bgr);
    // The best face, or nothing when there is none or it fails the presence test.
    std::optional<Yuz> algila(const cv::Mat& bgr);

private:
    cv::dnn::Net _bulucu;
    cv::dnn::Net _nokta;
    Capalar _capalar;
};

// The arithmetic around the networks, apart so that it can be fed raw
// network outputs.
namespace algilama_ic {

inline constexpr double SKOR_ESIGI = 0.5;
inline constexpr double NMS_ESIGI = 0.3;
inline constexpr int BULUCU_KENARI = 128;
inline constexpr int NOKTA_KENARI = 256;

// The letterbox: image point (x, y) goes to (s x + dx, s y + dy).
struct Kutulama {
    double s = 1.0;
    double dx = 0.0;
    double dy = 0.0;
    bool operator==(const Kutulama&) const = default;
};
Kutulama kutulama(int genislik, int yukseklik);
cv::Mat kutula(const cv::Mat& bgr, const Kutulama& k);

// Scores, decoding and weighted non-maximum suppression of the detector's
// outputs: 16 numbers and one logit per anchor.
std::vector<Tespit> yuzleri_coz(std::span<const float> regresyon, std::span<const float> logitler,
                                const Capalar& capalar, const Kutulama& k);

// The square region of the landmark network: centre, side, angle of the
// eye line in radians, in [-pi, pi).
struct Bolge {
    Nokta merkez;
    double kenar = 0.0;
    double aci = 0.0;
    bool operator==(const Bolge&) const = default;
};
Bolge bolge_hesapla(const Tespit& tespit);
// Photo to region input, 2x3.
cv::Mat bolge_donusumu(const Bolge& b);
cv::Mat bolge_kes(const cv::Mat& bgr, const Bolge& b);
// Region input pixels back to the photo.
Nokta geri_cevir(double x, double y, const Bolge& b);

// The face record from the detections and the landmark network's outputs
// ("Identity", "Identity_1").
std::optional<Yuz> yuz_kur(const std::vector<Tespit>& tespitler, const Bolge& b,
                           std::span<const float> noktalar, std::span<const float> varlik);

}  // namespace algilama_ic
}  // namespace vesikon
