// Shared pieces of the shell's tests: the per-process test folder, reading
// the log, and child processes of this test program for what must be seen
// from outside (a crash, an exit code, the environment of a fresh start).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vesikon::deneme {

// This process's own folder inside the build folder; LOCALAPPDATA points at
// it, so the data folder is <it>/Vesikon.
const std::filesystem::path& test_klasoru();

// The whole file as bytes ("" when it is missing).
std::string oku(const std::filesystem::path& yol);
void yaz(const std::filesystem::path& yol, const std::string& icerik);

// The id ("uid" or "gid") a user namespace shows for what it does not map.
std::string tasma_kimligi(const char* tur = "uid");

// The log's lines without their CR LF.
std::vector<std::string> gunluk_satirlari(const std::filesystem::path& dosya = {});

struct Sonuc {
    bool sinyalle = false;  // ended by a signal
    int kod = -1;           // exit code, or the signal's number
    std::string cikti;      // what it wrote to stdout
};

// Runs this test program as `<program> --yardimci <senaryo>` with LOCALAPPDATA
// set to `yerel` (unless `ortam` names it) and the further environment values
// given.
Sonuc yardimci_calistir(const std::string& senaryo, const std::filesystem::path& yerel,
                        const std::vector<std::pair<std::string, std::string>>& ortam = {});

// The scenario "gunluk_yazar_<ad>" writes this many numbered log lines with
// this much filler each, from the moment (milliseconds since the epoch) in
// VESIKON_DENEME_BASLA on.
inline constexpr int GUNLUK_YAZAR_SATIR = 5000;
inline constexpr int GUNLUK_DOLGU_BAYT = 1000;

// A scenario whose machine cannot give what its test needs (a namespace)
// writes this and why, as its only line, and ends with 0.
inline constexpr std::string_view KURULAMADI = "kurulamadi: ";
// One whose own set-up step failed writes this and why, and ends with
// KURULUM_BOZUK_KODU.
inline constexpr std::string_view KURULUM_BOZUK = "kurulum bozuk: ";
inline constexpr int KURULUM_BOZUK_KODU = 95;

// The child's side: runs the scenario and gives the exit code.
int yardimci_ana(const std::string& senaryo);

}  // namespace vesikon::deneme
