/*
 * Loads language files into two in-memory tables and answers text lookups from them, the active
 * language first and English second. Loading finds files by their code, parses them into flat
 * key-to-text maps and replaces the tables only once both maps are ready. A lookup with named
 * values runs the text through one placeholder scanner, which also serves to list a text's
 * placeholder names. The tables are plain globals without a lock, so loading must be over before
 * another thread looks up a text.
 */
#include "kabuk/ceviri.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <algorithm>
#include <charconv>
#include <optional>
#include <system_error>
#include <unordered_map>

#include "cekirdek/kok.h"
#include "kabuk/gunluk.h"

namespace vesikon::ceviri {

namespace {

using Tablo = std::unordered_map<std::string, QString>;

// Filled once at start-up on the GUI thread, read-only afterwards.
Tablo metin_tablosu;
// English texts, consulted when the active table lacks a key or holds it as an empty text.
Tablo yedek_tablosu;
std::string etkin_kod = "en";

// A bare ".json" is refused, so callers can cut off five characters and still have a code left;
// "tr.JSON" passes.
bool json_uzantili(const std::string& ad) {
    if (ad.size() <= 5) return false;
    std::string son = ad.substr(ad.size() - 5);
    std::transform(son.begin(), son.end(), son.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return son == ".json";
}

// The file of a code as it is named in the folder (the ending in any case).
std::optional<std::filesystem::path> dil_dosyasi(const std::filesystem::path& klasor,
                                                 std::string_view kod) {
    // With an error code, a folder that cannot be opened gives an empty loop and so nullopt, which
    // the caller handles as a missing file.
    std::error_code hata;
    for (const auto& giris : std::filesystem::directory_iterator(klasor, hata)) {
        const std::string ad = giris.path().filename().string();
        // The code is compared with its case: "tr" finds tr.JSON but not TR.json.
        if (json_uzantili(ad) && std::string_view(ad).substr(0, ad.size() - 5) == kod &&
            giris.is_regular_file(hata))
            return giris.path();
    }
    return std::nullopt;
}

Tablo oku(const std::filesystem::path& dosya) {
    const Json icerik = json_dosyasi_oku(dosya);
    if (!icerik.is_object()) throw TurHatasi("dil dosyasi bir nesne degil");
    Tablo tablo;
    for (const auto& [anahtar, deger] : icerik.items()) {
        // One value of another type rejects the whole file, so a table is never half filled from
        // it.
        if (!deger.is_string()) throw TurHatasi("dil dosyasinda metin olmayan deger");
        tablo.emplace(anahtar, QString::fromStdString(deger.get<std::string>()));
    }
    return tablo;
}

// Null means the key is absent; a pointer to an empty text means it is there but blank. The
// pointer goes stale once yukle replaces the table.
const QString* bul(const Tablo& tablo, std::string_view anahtar) {
    const auto yer = tablo.find(std::string(anahtar));
    return yer == tablo.end() ? nullptr : &yer->second;
}

// Walks a text's placeholders: `duz` gets literal runs, `alan` each name.
template <class Duz, class Alan>
void coz(const QString& metin, Duz&& duz, Alan&& alan) {
    const qsizetype n = metin.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = metin[i];
        // Doubled braces are tested first, so "{{{ad}}}" with ad = 5 gives "{5}": a literal brace,
        // the name between positions 2 and 5, then the last pair as a literal brace.
        if (c == u'{') {
            if (i + 1 < n && metin[i + 1] == u'{') {
                duz(QStringView(u"{"));
                i += 2;
                continue;
            }
            const qsizetype kapa = metin.indexOf(u'}', i + 1);
            if (kapa < 0) throw BicimHatasi("kapanmayan ayrac");
            const QStringView ad = QStringView(metin).mid(i + 1, kapa - i - 1);
            if (ad.isEmpty()) throw BicimHatasi("adsiz yer tutucu");
            // The name runs to the first closing brace, so "{a{b}" arrives here as "a{b" and is
            // refused.
            if (ad.contains(u'{')) throw BicimHatasi("ic ice ayrac");
            alan(ad.toString().toStdString());
            i = kapa + 1;
        } else if (c == u'}') {
            if (i + 1 < n && metin[i + 1] == u'}') {
                duz(QStringView(u"}"));
                i += 2;
                continue;
            }
            throw BicimHatasi("tek kapanan ayrac");
        } else {
            qsizetype j = i;
            while (j < n && metin[j] != u'{' && metin[j] != u'}') ++j;
            // The view points into the text being walked; a callback that keeps it must copy it.
            duz(QStringView(metin).mid(i, j - i));
            i = j;
        }
    }
}

}  // namespace

QString Deger::metin() const {
    if (const auto* s = std::get_if<QString>(&_d)) return *s;
    if (const auto* n = std::get_if<long long>(&_d)) return QString::number(*n);
    // The shortest text that reads back as the same real; a whole one keeps
    // ".0" so it still reads as a real.
    char tampon[64];
    const double x = std::get<double>(_d);
    const auto [son, hata] = std::to_chars(tampon, tampon + sizeof tampon, x);
    std::string s(tampon, hata == std::errc() ? son : tampon);
    // 3.0 comes out as "3" and gets its ".0". The letters spare exponents ("1e+30"), "nan" and
    // "inf", which would be spoiled by it.
    if (s.find_first_of(".eni") == std::string::npos) s += ".0";
    return QString::fromStdString(s);
}

namespace ic {

std::vector<std::string> diller(const std::filesystem::path& klasor) {
    std::vector<std::string> kodlar;
    std::error_code hata;
    for (const auto& giris : std::filesystem::directory_iterator(klasor, hata)) {
        const std::string ad = giris.path().filename().string();
        if (json_uzantili(ad) && giris.is_regular_file(hata))
            kodlar.push_back(ad.substr(0, ad.size() - 5));
    }
    // The folder is listed in no set order, so sorting is what makes the result repeatable.
    std::sort(kodlar.begin(), kodlar.end());
    return kodlar;
}

std::string dil_sec(const Json& tercih, const QStringList& sistem_dilleri,
                    const std::vector<std::string>& kodlar) {
    const auto var = [&](const std::string& kod) {
        return std::find(kodlar.begin(), kodlar.end(), kod) != kodlar.end();
    };
    // The setting may be of any JSON type, hence the type check before get. The default "sistem"
    // falls through to the system languages as long as no file bears that name.
    if (tercih.is_string() && var(tercih.get<std::string>())) return tercih.get<std::string>();
    for (const QString& dil : sistem_dilleri) {
        // With files en and tr, the list "de-DE", "tr-TR" is tried as "de", then "tr", and gives
        // "tr".
        const std::string kod = dil.section(u'-', 0, 0).toLower().toStdString();
        if (var(kod)) return kod;
    }
    return "en";
}

void yukle(std::string_view kod, const std::filesystem::path& klasor) {
    const auto ingilizce = dil_dosyasi(klasor, "en");
    if (!ingilizce) throw DosyaBulunamadi("ingilizce dil dosyasi yok");
    // Both files are parsed into locals first. An error thrown on the way leaves the previous
    // tables and code in force.
    Tablo yedek = oku(*ingilizce);
    const auto secilen = dil_dosyasi(klasor, kod);
    // The code follows the table really used, so etkin_dil reports "en" when the wanted file is
    // missing.
    std::string yeni_kod = secilen ? std::string(kod) : "en";
    Tablo metin = secilen ? oku(*secilen) : yedek;
    yedek_tablosu = std::move(yedek);
    metin_tablosu = std::move(metin);
    etkin_kod = std::move(yeni_kod);
}

QTranslator* qt_ceviri_yukle(QCoreApplication* uygulama, std::string_view kod,
                             const std::vector<std::filesystem::path>& klasorler) {
    // Qt's built-in texts are already English. Null therefore means either that nothing was needed
    // or that nothing was found.
    if (kod == "en") return nullptr;
    auto* cevirmen = new QTranslator(uygulama);
    const QString ad = "qtbase_" + QString::fromUtf8(kod.data(), kod.size());
    for (const auto& klasor : klasorler) {
        if (cevirmen->load(ad, QString::fromStdString(klasor.string()))) {
            uygulama->installTranslator(cevirmen);
            return cevirmen;
        }
    }
    // Without this the unused translator would live on as a child of the application object.
    delete cevirmen;
    gunluk::kaydedici("ceviri").warning("qt translation missing: %s", kod);
    return nullptr;
}

QString doldur(const QString& metin, const Alanlar& alanlar) {
    QString sonuc;
    sonuc.reserve(metin.size());
    coz(
        metin, [&](QStringView parca) { sonuc += parca; },
        [&](const std::string& ad) {
            // If a name is given twice, the first value wins; values the text does not mention are
            // ignored.
            const auto yer = std::find_if(alanlar.begin(), alanlar.end(),
                                          [&](const auto& alan) { return alan.first == ad; });
            if (yer == alanlar.end()) throw BicimHatasi("verilmeyen alan");
            // An inserted value is not scanned again, so braces inside it stay as they are.
            sonuc += yer->second.metin();
        });
    return sonuc;
}

std::vector<std::string> yer_tutucular(const QString& metin) {
    std::vector<std::string> adlar;
    // A name used twice in the text is listed twice.
    coz(
        metin, [](QStringView) {}, [&](const std::string& ad) { adlar.push_back(ad); });
    return adlar;
}

}  // namespace ic

std::filesystem::path diller_klasoru() { return paket_koku() / "diller"; }

std::string dil_sec(const Json& tercih) {
    return ic::dil_sec(tercih, QLocale::system().uiLanguages(), diller());
}

void yukle(std::string_view kod) { ic::yukle(kod, diller_klasoru()); }

QString D(std::string_view anahtar, const Alanlar& alanlar) {
    const QString* metin = bul(metin_tablosu, anahtar);
    // An empty translation counts as a missing one, so a blank entry shows the English text, or
    // the key if that is blank too.
    if (!metin || metin->isEmpty()) metin = bul(yedek_tablosu, anahtar);
    if (!metin || metin->isEmpty())
        return QString::fromUtf8(anahtar.data(), static_cast<qsizetype>(anahtar.size()));
    if (alanlar.empty()) return *metin;
    return ic::doldur(*metin, alanlar);
}

// Tests presence only: for a key that is blank in both tables this is true, yet D returns the key
// itself.
bool var_mi(std::string_view anahtar) {
    return bul(metin_tablosu, anahtar) || bul(yedek_tablosu, anahtar);
}

std::string etkin_dil() { return etkin_kod; }

std::vector<std::string> diller() { return ic::diller(diller_klasoru()); }

std::filesystem::path qt_paket_klasoru() { return paket_koku() / "qt"; }

std::vector<std::filesystem::path> qt_ceviri_klasorleri() {
    return {QLibraryInfo::path(QLibraryInfo::TranslationsPath).toStdString(),
            qt_paket_klasoru() / "translations"};
}

QTranslator* qt_ceviri_yukle(QCoreApplication* uygulama, std::string_view kod) {
    return ic::qt_ceviri_yukle(uygulama, kod, qt_ceviri_klasorleri());
}

}  // namespace vesikon::ceviri
