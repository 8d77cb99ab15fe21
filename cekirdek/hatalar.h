// The program's error kinds. Each kind has a fixed name that logs and the
// self-test report print; the message is a short code or Turkish phrase and
// is never logged, since it can carry user content.
#pragma once

#include <filesystem>
#include <source_location>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace vesikon {

class Hata : public std::runtime_error {
public:
    explicit Hata(const std::string& mesaj,
                  std::source_location yer = std::source_location::current())
        : std::runtime_error(mesaj), _yer(yer) {}

    // The kind's fixed name, e.g. "GecersizDeger".
    virtual std::string_view tur_adi() const noexcept = 0;
    // Where the error was raised: the innermost frame of its trace.
    const std::source_location& yer() const noexcept { return _yer; }

private:
    std::source_location _yer;
};

#define VESIKON_HATA_TURU(Ad, Taban)                                              \
    class Ad : public Taban {                                                     \
    public:                                                                       \
        explicit Ad(const std::string& mesaj,                                     \
                    std::source_location yer = std::source_location::current())   \
            : Taban(mesaj, yer) {}                                                \
        std::string_view tur_adi() const noexcept override { return #Ad; }        \
    }

// Bad input to a computation or a data file with a wrong value.
VESIKON_HATA_TURU(GecersizDeger, Hata);
// A value of the wrong type (a JSON array where an object belongs).
VESIKON_HATA_TURU(TurHatasi, Hata);
// Division by zero, or a length that is not a finite number.
VESIKON_HATA_TURU(AritmetikHata, Hata);
// Bytes that are not valid UTF-8 text.
VESIKON_HATA_TURU(KodCozmeHatasi, GecersizDeger);
// Text that is not valid JSON.
VESIKON_HATA_TURU(JsonSozdizimiHatasi, GecersizDeger);
// A file or folder could not be read, written or created.
VESIKON_HATA_TURU(DosyaHatasi, Hata);
// A file or folder that should exist does not.
VESIKON_HATA_TURU(DosyaBulunamadi, DosyaHatasi);
// A file larger than its reader takes, refused before it is read.
VESIKON_HATA_TURU(DosyaCokBuyuk, DosyaHatasi);

// A file of the program's own that is not there, such as a face model beside
// the program; of the kind DosyaBulunamadi. Its path is the program's, never
// the user's, so unlike a message it may be logged: iz_ozeti names it.
class ProgramDosyasiYok : public DosyaBulunamadi {
public:
    explicit ProgramDosyasiYok(std::filesystem::path yol,
                               std::source_location yer = std::source_location::current())
        : DosyaBulunamadi("dosya yok", yer), _yol(std::move(yol)) {}
    const std::filesystem::path& yol() const noexcept { return _yol; }

private:
    std::filesystem::path _yol;
};

// The name of an error's kind for logs and reports: the fixed name of our own
// kinds, the C++ type name of anything else.
std::string hata_tur_adi(const std::exception& hata);

}  // namespace vesikon
