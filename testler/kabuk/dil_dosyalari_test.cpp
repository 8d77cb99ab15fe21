// The language files as shipped: both hold the same keys, every text is well
// formed, and every placeholder is a value that the code passes.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "cekirdek/json_dosya.h"
#include "kabuk/ceviri.h"

namespace vesikon {
namespace {

// The scan and the language files are both read from this root when the test runs, so the source
// tree must still be there then.
const std::filesystem::path KOK = VESIKON_KAYNAK_KOKU;

struct Kaynaklar {
    // Names passed with a key where D is called with a literal key.
    std::map<std::string, std::set<std::string>> verilen;
    // Keys given values prepared elsewhere.
    std::set<std::string> belirsiz;
    // Every string literal that could name a value: for keys built at run time
    // and values prepared elsewhere.
    std::set<std::string> sozcukler;
};

// On entry i stands on the opening quote; afterwards it is one past the closing one. A backslash
// is dropped and the character after it taken as it is, so an escaped quote does not end the text,
// and \n comes back as a plain n.
std::string dizgi_oku(const std::string& metin, size_t& i) {
    std::string sonuc;
    for (++i; i < metin.size() && metin[i] != '"'; ++i) {
        if (metin[i] == '\\') ++i;
        sonuc += metin[i];
    }
    ++i;
    return sonuc;
}

// The cast is needed because isalnum is undefined for negative values, which bytes of UTF-8 text
// can be where char is signed.
bool ad_harfi(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The source with comments and character literals blanked out and raw string
// literals written as ordinary ones, so that only real string literals remain.
std::string temizle(const std::string& m) {
    std::string t;
    for (size_t i = 0; i < m.size();) {
        // The newline itself is left for the last branch to copy. A // inside a string never gets
        // here, as the string branch below consumes the whole literal.
        if (m.compare(i, 2, "//") == 0) {
            while (i < m.size() && m[i] != '\n') ++i;
        } else if (m.compare(i, 2, "/*") == 0) {
            const auto son = m.find("*/", i + 2);
            i = son == std::string::npos ? m.size() : son + 2;
            // The space keeps the words on both sides of the comment from joining into one.
            t += ' ';
        } else if (m.compare(i, 2, "R\"") == 0 && (i == 0 || !ad_harfi(m[i - 1]))) {
            // The delimiter between the quote and the parenthesis is part of the end mark:
            // R"x(a)x" ends at )x", so a bare )" inside the text does not close it.
            const auto ac = m.find('(', i);
            const std::string bitis = ")" + m.substr(i + 2, ac - i - 2) + "\"";
            const auto son = m.find(bitis, ac);
            t += '"';
            for (const char c : m.substr(ac + 1, son - ac - 1)) {
                // Escaped here so that dizgi_oku gives the raw text back: \d is written as \\d and
                // read as \d again.
                if (c == '"' || c == '\\') t += '\\';
                t += c;
            }
            t += '"';
            i = son + bitis.size();
        } else if (m[i] == '"') {
            t += m[i++];
            for (; i < m.size() && m[i] != '"'; ++i) {
                if (m[i] == '\\') t += m[i++];
                t += m[i];
            }
            t += '"';
            ++i;
        } else if (m[i] == '\'' && (i == 0 || !ad_harfi(m[i - 1]))) {
            // A quote right after a letter or digit is not taken for a literal, which leaves digit
            // separators such as 1'000 alone. Blanking matters for '"', whose quote would
            // otherwise open a string.
            for (++i; i < m.size() && m[i] != '\''; ++i)
                if (m[i] == '\\') ++i;
            ++i;
            t += ' ';
        } else {
            t += m[i++];
        }
    }
    return t;
}

Kaynaklar kaynaklari_tara() {
    Kaynaklar k;
    for (const char* klasor : {"cekirdek", "kabuk", "sistem", "arayuz", "uygulama"}) {
        if (!std::filesystem::exists(KOK / klasor)) continue;
        for (const auto& g : std::filesystem::recursive_directory_iterator(KOK / klasor)) {
            const auto uzanti = g.path().extension();
            if (uzanti != ".cpp" && uzanti != ".h") continue;
            std::ifstream akis(g.path());
            std::stringstream tampon;
            tampon << akis.rdbuf();
            const std::string metin = temizle(tampon.str());
            for (size_t i = 0; i < metin.size();) {
                // Literals met here go into sozcukler. The key of a D call and the literals in its
                // brace list are consumed further down and do not.
                if (metin[i] == '"') {
                    k.sozcukler.insert(dizgi_oku(metin, i));
                    continue;
                }
                // The character before D is checked so that a longer name ending in D is not taken
                // for the call.
                if (metin.compare(i, 3, "D(\"") != 0 || (i > 0 && ad_harfi(metin[i - 1]))) {
                    ++i;
                    continue;
                }
                i += 2;
                const std::string anahtar = dizgi_oku(metin, i);
                while (i < metin.size() && std::isspace(static_cast<unsigned char>(metin[i]))) ++i;
                if (metin[i] != ',') continue;
                ++i;
                while (i < metin.size() && std::isspace(static_cast<unsigned char>(metin[i]))) ++i;
                if (metin[i] != '{') {
                    k.belirsiz.insert(anahtar);  // values prepared elsewhere
                    continue;
                }
                // Calls with the same key share one set, so a name passed at one of them counts
                // for the key as a whole. An empty list still makes an entry.
                auto& adlar = k.verilen[anahtar];
                // {{"ad", deger}, {"ad2", deger2}}: the first literal of each pair.
                int derinlik = 0;
                // True from the opening brace of a pair until its first token. In {{"ad", f("x")}}
                // the second brace sets it, "ad" is stored and clears it, and "x" is passed over.
                bool cift_basi = false;
                for (; i < metin.size(); ++i) {
                    if (metin[i] == '{') {
                        ++derinlik;
                        cift_basi = derinlik == 2;
                    } else if (metin[i] == '}') {
                        if (--derinlik == 0) break;
                    } else if (metin[i] == '"') {
                        const std::string ad = dizgi_oku(metin, i);
                        if (cift_basi) adlar.insert(ad);
                        cift_basi = false;
                        // dizgi_oku already stands past the quote; without the step back the loop
                        // would skip the next character, which may be a brace that derinlik has to
                        // count.
                        --i;
                    } else if (!std::isspace(static_cast<unsigned char>(metin[i]))) {
                        cift_basi = false;
                    }
                }
            }
        }
    }
    return k;
}

TEST(DilDosyalari, AyniAnahtarlarVeVerilenYerTutucular) {
    const Json tr = json_dosyasi_oku(KOK / "diller" / "tr.json");
    const Json en = json_dosyasi_oku(KOK / "diller" / "en.json");
    ASSERT_TRUE(tr.is_object());
    ASSERT_TRUE(en.is_object());
    std::set<std::string> tr_anahtarlari, en_anahtarlari;
    for (const auto& [a, _] : tr.items()) tr_anahtarlari.insert(a);
    for (const auto& [a, _] : en.items()) en_anahtarlari.insert(a);
    EXPECT_EQ(tr_anahtarlari, en_anahtarlari);

    const Kaynaklar kaynaklar = kaynaklari_tara();
    for (const Json* dosya : {&tr, &en}) {
        for (const auto& [anahtar, deger] : dosya->items()) {
            SCOPED_TRACE(anahtar);
            ASSERT_TRUE(deger.is_string());
            std::vector<std::string> adlar;
            ASSERT_NO_THROW(adlar = ceviri::ic::yer_tutucular(
                                QString::fromStdString(deger.get<std::string>())));
            // A key in belirsiz is looked up nowhere else: one of its calls passes names that the
            // scan cannot see. It falls back to the weaker check against sozcukler, as does a key
            // without an entry in verilen.
            const auto yer = kaynaklar.belirsiz.contains(anahtar) ? kaynaklar.verilen.end()
                                                                  : kaynaklar.verilen.find(anahtar);
            for (const auto& ad : adlar) {
                if (yer != kaynaklar.verilen.end())
                    EXPECT_TRUE(yer->second.contains(ad)) << "{" << ad << "} is not passed";
                else
                    EXPECT_TRUE(kaynaklar.sozcukler.contains(ad)) << "{" << ad << "} is not passed";
            }
        }
    }
}

}  // namespace
}  // namespace vesikon
