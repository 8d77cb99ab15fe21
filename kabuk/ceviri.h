// The texts the user sees: one JSON file of key -> text per language in
// diller/ beside the program. Code names a dotted key ("durum.hazir") and D
// gives its text in the interface language, else in English, else the key.
#pragma once

#include <QString>
#include <QStringList>
#include <filesystem>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "cekirdek/hatalar.h"
#include "cekirdek/json_dosya.h"

class QCoreApplication;
class QTranslator;

namespace vesikon::ceviri {

// A text whose placeholders do not fit the named values: a name that was not
// given, a lone brace, an empty name.
VESIKON_HATA_TURU(BicimHatasi, GecersizDeger);

// One named value for a placeholder: a text, a whole number or a real.
// Numbers are written plainly (no grouping, "." as decimal point); callers
// that want the interface locale's digits pass text they formatted.
class Deger {
public:
    Deger(QString metin) : _d(std::move(metin)) {}
    Deger(const char* metin) : _d(QString::fromUtf8(metin)) {}
    Deger(const std::string& metin) : _d(QString::fromStdString(metin)) {}
    Deger(std::string_view metin)
        : _d(QString::fromUtf8(metin.data(), static_cast<qsizetype>(metin.size()))) {}
    template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) Deger(T sayi)
        : _d(static_cast<long long>(sayi)) {}
    template <class T>
    requires std::is_floating_point_v<T> Deger(T sayi) : _d(static_cast<double>(sayi)) {}
    Deger(bool) = delete;

    QString metin() const;

private:
    std::variant<QString, long long, double> _d;
};

// Named values in the order the caller lists them: {{"adet", 3}, {"en", "10"}}.
using Alanlar = std::vector<std::pair<std::string, Deger>>;

// The folder of the language files, diller/ beside the program.
std::filesystem::path diller_klasoru();

// The language to use for the setting `dil`: the setting itself when a file
// of that code exists, else the first of the system's interface languages
// (the part before "-", lower case) that has a file, else "en".
std::string dil_sec(const Json& tercih);

// Loads English as the fallback table and `kod` as the active one ("en" when
// its file is missing). Raises the reading or parsing error of a file that is
// there but broken (DosyaHatasi, KodCozmeHatasi, JsonSozdizimiHatasi,
// TurHatasi when it is not one object of texts).
void yukle(std::string_view kod);

// The key's text, with {ad} placeholders filled and {{ }} turned into single
// braces when named values are given; without named values the text comes
// back untouched. Raises BicimHatasi when the text does not fit the values.
QString D(std::string_view anahtar, const Alanlar& alanlar = {});

// Whether the active or the English table holds the key (even as "").
bool var_mi(std::string_view anahtar);

// The active language code: "en" until yukle has run.
std::string etkin_dil();

// Codes of the *.json files in the language folder, in code-point order.
std::vector<std::string> diller();

// The folder of the program's own Qt runtime files; its "translations" and
// "qt-plugins" are searched after Qt's own paths.
std::filesystem::path qt_paket_klasoru();

// Where Qt's own translation is looked for: Qt's translations path, then
// "translations" in the Qt package folder.
std::vector<std::filesystem::path> qt_ceviri_klasorleri();

// Installs Qt's own translation (qtbase_<kod>) for standard buttons and
// dialogs. Nothing for "en"; logs "qt translation missing: %s" when no folder
// has it. The translator is owned by the application object.
QTranslator* qt_ceviri_yukle(QCoreApplication* uygulama, std::string_view kod);

namespace ic {
// The functions above over a given folder or given system languages.
std::vector<std::string> diller(const std::filesystem::path& klasor);
std::string dil_sec(const Json& tercih, const QStringList& sistem_dilleri,
                    const std::vector<std::string>& kodlar);
void yukle(std::string_view kod, const std::filesystem::path& klasor);
QTranslator* qt_ceviri_yukle(QCoreApplication* uygulama, std::string_view kod,
                             const std::vector<std::filesystem::path>& klasorler);
// Fills a text's placeholders; the rule D applies.
QString doldur(const QString& metin, const Alanlar& alanlar);
// The placeholder names of a text, in order of appearance; BicimHatasi for a
// text that is not well formed.
std::vector<std::string> yer_tutucular(const QString& metin);
}  // namespace ic

}  // namespace vesikon::ceviri
