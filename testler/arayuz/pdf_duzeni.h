// A written PDF as poppler's tools read it: pdfinfo's page count, page size,
// version and document information, and pdfimages' list of placed images.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace vesikon::test {

// What a shell command writes to its standard output; it must succeed.
inline std::string komut(const std::string& satir) {
    std::string cikti;
    FILE* boru = popen(satir.c_str(), "r");
    char parca[512];
    while (fgets(parca, sizeof parca, boru)) cikti += parca;
    EXPECT_EQ(pclose(boru), 0) << satir;
    return cikti;
}

// One image placed on a page: its pixel size, encoding, resolution on the
// page and the object that holds it (one object may be placed many times).
struct PdfGorseli {
    int genislik = 0;
    int yukseklik = 0;
    std::string kodlama;
    std::string x_ppi;
    std::string y_ppi;
    std::string nesne;
};

struct PdfBilgisi {
    std::string bilgi;  // pdfinfo's whole output
    int sayfa_sayisi = 0;
    double genislik_pt = 0;
    double yukseklik_pt = 0;
    std::string surum;
    std::vector<PdfGorseli> gorseller;
};

inline PdfBilgisi pdf_bilgisi(const std::filesystem::path& yol) {
    PdfBilgisi b;
    b.bilgi = komut("pdfinfo '" + yol.string() + "'");
    std::istringstream satirlar(b.bilgi);
    for (std::string s; std::getline(satirlar, s);) {
        std::sscanf(s.c_str(), "Pages: %d", &b.sayfa_sayisi);
        std::sscanf(s.c_str(), "Page size: %lf x %lf", &b.genislik_pt, &b.yukseklik_pt);
        if (s.starts_with("PDF version:")) b.surum = s.substr(s.find_last_of(' ') + 1);
    }
    std::istringstream liste(komut("pdfimages -list '" + yol.string() + "'"));
    std::string satir;
    std::getline(liste, satir);  // the heading
    std::getline(liste, satir);  // its underline
    while (std::getline(liste, satir)) {
        std::istringstream s(satir);
        std::string sayfa, sira, tur, renk, kanal, bit, ara, kusak;
        PdfGorseli g;
        s >> sayfa >> sira >> tur >> g.genislik >> g.yukseklik >> renk >> kanal >> bit >>
            g.kodlama >> ara >> g.nesne >> kusak >> g.x_ppi >> g.y_ppi;
        b.gorseller.push_back(g);
    }
    return b;
}

}  // namespace vesikon::test
