// Odd JSON values and files for the tables that feed them to a reader: every
// type, its extremes, and nesting at and far beyond what a file may hold.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "cekirdek/json_dosya.h"

namespace vesikon::deneme {

// `derinlik` nested lists around a number, as JSON text.
inline std::string ic_ice_liste(int derinlik) {
    return std::string(derinlik, '[') + "1" + std::string(derinlik, ']');
}

inline std::vector<Json> tuhaf_degerler() {
    Json derin = Json::array();
    for (int i = 0; i < 2000; ++i) derin = Json::array({std::move(derin)});
    return {
        nullptr,
        true,
        false,
        0,
        -0.0,
        -1,
        std::numeric_limits<std::int64_t>::min(),
        std::numeric_limits<std::uint64_t>::max(),
        1e308,
        5e-324,
        std::nan(""),
        std::numeric_limits<double>::infinity(),
        "",
        " ",
        "\u3000",
        "https://",
        "2026-W53",
        std::string(1, '\0'),
        "\xFF\xFE",
        Json::array(),
        Json::array({Json::array()}),
        Json::array({32, 36, 40}),
        Json::array({nullptr, nullptr}),
        Json::array({"a", "a"}),
        Json::object(),
        Json{{"", 1}},
        Json{{"a", {{"b", Json::array()}}}},
        derin,
    };
}

// Whole files: no value, a bare value, nesting that a parser or a copy could
// only follow by recursing 100,000 times.
inline std::vector<std::string> tuhaf_dosyalar() {
    std::string derin_nesne;
    for (int i = 0; i < 100000; ++i) derin_nesne += "{\"b\": 1, \"a\": ";
    derin_nesne += "1" + std::string(100000, '}');
    return {"",
            "null",
            "\"x\"",
            "1",
            "[[[[[[[[[[]]]]]]]]]]",
            std::string(5000, '[') + std::string(5000, ']'),
            ic_ice_liste(100000),
            derin_nesne,
            "[{\"kod\": \"a\", \"kod\": null}]",
            "[{\"\": {}}]"};
}

}  // namespace vesikon::deneme
