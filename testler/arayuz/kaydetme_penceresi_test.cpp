// The target of a save: the extension the program adds to a bare name, and
// its own question before that completed name replaces a file, with a stand-in
// for the platform's dialog that, like the GTK one, asks about nothing itself.
#include "arayuz/kaydetme_penceresi.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "testler/arayuz/oturum_deneme.h"

namespace vesikon {
namespace {

namespace fs = std::filesystem;

TEST(KaydetmeYeri, EklenenUzantininDosyasiVarsaSorulur) {
    const struct {
        const char* ne;
        std::vector<const char*> secilenler;  // the dialog's answers in turn; "" cancels
        const char* var;                      // the file in the folder, if any
        std::optional<bool> yanit;            // to the question; none when not asked
        const char* sonuc;                    // "" when nothing is chosen
        const char* uzanti = "jpg";
        bool bag = false;  // `var` is a link that points nowhere
    } satirlar[] = {
        {"bare name, file exists, yes", {"pasaport"}, "pasaport.jpg", true, "pasaport.jpg"},
        {"bare name, file exists, no: back to the dialog, cancelled",
         {"pasaport", ""},
         "pasaport.jpg",
         false,
         ""},
        {"bare name, file exists, no: another name",
         {"pasaport", "yeni"},
         "pasaport.jpg",
         false,
         "yeni.jpg"},
        {"bare name, no such file", {"pasaport"}, nullptr, std::nullopt, "pasaport.jpg"},
        {"bare name, only the name as typed exists",
         {"pasaport"},
         "pasaport",
         std::nullopt,
         "pasaport.jpg"},
        {"bare name, a dangling link",
         {"pasaport"},
         "pasaport.jpg",
         true,
         "pasaport.jpg",
         "jpg",
         true},
        {"bare name of a PDF sheet", {"sayfa"}, "sayfa.pdf", true, "sayfa.pdf", "pdf"},
        {"typed with the extension: the dialog asked",
         {"pasaport.jpg"},
         "pasaport.jpg",
         std::nullopt,
         "pasaport.jpg"},
        {"the extension in capitals",
         {"pasaport.JPG"},
         "pasaport.JPG",
         std::nullopt,
         "pasaport.JPG"},
        {"another extension stays for the writer",
         {"foto.png"},
         "foto.png.jpg",
         std::nullopt,
         "foto.png"},
        {"cancelled", {""}, "pasaport.jpg", std::nullopt, ""},
    };
    for (const auto& s : satirlar) {
        SCOPED_TRACE(s.ne);
        const fs::path klasor = deneme::bos_klasor("kaydetme_yeri");
        const auto yol = [&](const std::string& ad) {
            return ad.empty() ? QString() : QString::fromStdString((klasor / ad).string());
        };
        if (s.var && s.bag)
            fs::create_symlink(klasor / "yok", klasor / s.var);
        else if (s.var)
            std::ofstream(klasor / s.var) << "eski";

        QStringList acilislar;
        std::size_t sira = 0;
        const DosyaSecimi sec = [&](const QString& baslangic) {
            acilislar << baslangic;
            return sira < s.secilenler.size() ? yol(s.secilenler[sira++]) : QString();
        };
        QStringList sorulanlar;
        const DegistirmeOnayi degistir_mi = [&](const QString& ad) {
            sorulanlar << ad;
            return s.yanit.value_or(true);
        };
        const QString oneri = yol("vesikon-oneri." + std::string(s.uzanti));
        EXPECT_EQ(kaydetme_yeri_sec(sec, degistir_mi, oneri, s.uzanti).toStdString(),
                  yol(s.sonuc).toStdString());
        EXPECT_EQ(sorulanlar.join('|').toStdString(), s.yanit ? s.var : "");
        // After no the dialog opens again at the name as typed.
        const QStringList beklenen =
            s.yanit == false ? QStringList{oneri, yol(s.secilenler.front())} : QStringList{oneri};
        EXPECT_EQ(acilislar.join('|').toStdString(), beklenen.join('|').toStdString());
        EXPECT_EQ(sira, s.secilenler.size());
    }
}

}  // namespace
}  // namespace vesikon
