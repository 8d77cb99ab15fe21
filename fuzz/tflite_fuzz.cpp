// Model file bytes through our TFLite reader: each input is refused with
// ModelHatasi, or decodes into a model whose indices hold, builds a network,
// and that network runs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <opencv2/core.hpp>
#include <opencv2/dnn.hpp>
#include <vector>

#include "sistem/tflite.h"

namespace {

using namespace vesikon;

// Computed values a network may hold before it is run here: both real
// models stay below it, and a declared shape of gigabytes is not a finding.
constexpr std::int64_t EN_COK_HESAP = std::int64_t(1) << 24;

std::int64_t hesaplanan_eleman(const tflite::Model& m) {
    std::int64_t toplam = 0;
    for (const tflite::Tensor& t : m.tensorler) {
        if (t.sabit()) continue;
        std::int64_t n = 1;
        for (int d : t.sekil) n *= d;  // ag_kur has checked each shape's size
        toplam += n;
    }
    return toplam;
}

void indisler_gecerli(const tflite::Model& m, const std::vector<int>& indisler) {
    for (int i : indisler)
        if (i < 0 || std::size_t(i) >= m.tensorler.size()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // One thread keeps a finding reproducible.
    cv::setNumThreads(0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boy) {
    tflite::Model model;
    cv::dnn::Net ag;
    try {
        model = tflite::coz({veri, boy});
        indisler_gecerli(model, model.girdiler);
        indisler_gecerli(model, model.ciktilar);
        for (const tflite::Islem& islem : model.islemler) {
            indisler_gecerli(model, islem.girdiler);
            indisler_gecerli(model, islem.ciktilar);
        }
        ag = tflite::ag_kur(model);
    } catch (const ModelHatasi&) {
        return 0;
    }

    if (hesaplanan_eleman(model) > EN_COK_HESAP) return 0;
    // ag_kur accepts one [1,H,W,C] input; OpenCV takes it as NCHW.
    const auto& s = model.tensorler[model.girdiler[0]].sekil;
    const int boyut[4] = {1, s[3], s[1], s[2]};
    ag.setInput(cv::Mat(4, boyut, CV_32F, cv::Scalar(0.5)));
    std::vector<cv::String> adlar;
    for (int c : model.ciktilar) adlar.push_back(model.tensorler[c].ad);
    std::vector<cv::Mat> ciktilar;
    ag.forward(ciktilar, adlar);
    if (ciktilar.size() != adlar.size()) std::abort();
    return 0;
}
