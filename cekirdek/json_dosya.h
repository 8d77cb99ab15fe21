// Reading JSON data files: strict UTF-8, no byte-order mark, nlohmann-json
// underneath. Every data file of the program (templates, languages,
// settings) is read through here so they all refuse the same things.
#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace vesikon {

using Json = nlohmann::ordered_json;

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
bool utf8_gecerli(std::string_view bayt);

// Lists and objects nested deeper than this are refused: copying, comparing
// or writing a value recurses once per level. The program's own files nest
// four levels at most.
inline constexpr int JSON_DERINLIGI = 64;

// Parses JSON text. KodCozmeHatasi when it is not UTF-8, JsonSozdizimiHatasi
// when it starts with a byte-order mark, is not valid JSON or nests deeper
// than JSON_DERINLIGI.
Json json_coz(std::string_view bayt);

// The largest data file read: far above any real one (the program's own are
// under 100 KB), far below what would hold up the start or fill the memory.
inline constexpr std::uint64_t JSON_DOSYASI_SINIRI_BAYT = 16 * 1024 * 1024;

// dosya_oku of at most JSON_DOSYASI_SINIRI_BAYT followed by json_coz.
Json json_dosyasi_oku(const std::filesystem::path& yol);

}  // namespace vesikon
