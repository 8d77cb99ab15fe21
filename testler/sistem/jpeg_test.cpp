#include "sistem/jpeg.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <functional>
#include <opencv2/imgcodecs.hpp>
#include <set>
#include <thread>

#include "cekirdek/pdf.h"
#include "cekirdek/sayfa.h"
#include "fuse_fat.h"
#include "goruntu_deneme.h"
#include "sistem/goruntu.h"
#include "sistem/sayfa_ciz.h"
#include "testler/ornekler.h"

namespace vesikon {
namespace {

namespace fs = std::filesystem;

using deneme::hata_kodu;

std::set<std::string> icindekiler(const fs::path& klasor) {
    std::set<std::string> adlar;
    for (const auto& g : fs::directory_iterator(klasor)) adlar.insert(g.path().filename().string());
    return adlar;
}

cv::Mat renkli(int w, int h) {
    cv::Mat m(h, w, CV_8UC3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            m.at<cv::Vec3b>(y, x) = cv::Vec3b(x * 255 / w, y * 255 / h, (x + y) % 256);
    return m;
}

// The file size limit makes writes fail even for root, who ignores
// permissions; the signal it raises is ignored so the write reports EFBIG.
class DosyaSiniri {
public:
    explicit DosyaSiniri(rlim_t bayt) {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &_eski);
        rlimit yeni = _eski;
        yeni.rlim_cur = bayt;
        setrlimit(RLIMIT_FSIZE, &yeni);
    }
    ~DosyaSiniri() { setrlimit(RLIMIT_FSIZE, &_eski); }

private:
    rlimit _eski{};
};

struct Bolum {
    unsigned char isaret;
    std::string veri;
};

// The marker segments up to the start of the scan.
std::vector<Bolum> bolumler(const std::string& j) {
    std::vector<Bolum> sonuc;
    std::size_t i = 2;
    while (i + 4 <= j.size()) {
        const auto isaret = static_cast<unsigned char>(j[i + 1]);
        const std::size_t boy = (std::size_t(uint8_t(j[i + 2])) << 8) | uint8_t(j[i + 3]);
        sonuc.push_back({isaret, j.substr(i + 4, boy - 2)});
        if (isaret == 0xDA) break;
        i += 2 + boy;
    }
    return sonuc;
}

TEST(JpgKodla, BaslikCozunurlukVeAyarlar) {
    const cv::Mat m = renkli(413, 531);
    for (const auto& [dpi, baytlar] : {std::pair{300, std::string("\x01\x01\x2C\x01\x2C", 5)},
                                       std::pair{600, std::string("\x01\x02\x58\x02\x58", 5)}}) {
        SCOPED_TRACE(dpi);
        const std::string j = jpg_kodla(m, dpi);
        EXPECT_EQ(j.substr(0, 4), "\xFF\xD8\xFF\xE0");
        EXPECT_EQ(j.substr(6, 5), std::string("JFIF\0", 5));
        EXPECT_EQ(j.substr(13, 5), baytlar);
        EXPECT_EQ(j.substr(j.size() - 2), "\xFF\xD9");

        std::vector<unsigned char> isaretler;
        for (const auto& b : bolumler(j)) {
            isaretler.push_back(b.isaret);
            if (b.isaret == 0xC0) {
                // Baseline, three components, each sampled 1x1: no subsampling.
                ASSERT_EQ(b.veri.size(), 15U);
                for (int k = 0; k < 3; ++k) EXPECT_EQ(uint8_t(b.veri[6 + 3 * k + 1]), 0x11);
            }
            if (b.isaret == 0xDB) {
                // Quality 95 scales the standard tables to a tenth: the first
                // entry, 16 for luminance and 17 for colour, becomes 2.
                EXPECT_EQ(uint8_t(b.veri[1]), 2);
            }
        }
        // No Exif, no colour profile, no comment: only JFIF, tables, frame, scan.
        for (unsigned char i : isaretler)
            EXPECT_TRUE(i == 0xE0 || i == 0xDB || i == 0xC0 || i == 0xC4 || i == 0xDA)
                << std::hex << int(i);
        EXPECT_EQ(std::count(isaretler.begin(), isaretler.end(), 0xC0), 1);

        const cv::Mat geri = cv::imdecode(std::vector<uchar>(j.begin(), j.end()), cv::IMREAD_COLOR);
        ASSERT_EQ(geri.size(), m.size());
        EXPECT_GT(cv::PSNR(geri, m), 40.0);
    }
}

TEST(JpgKodla, GecersizGirdi) {
    const cv::Mat m = renkli(8, 8);
    EXPECT_THROW(jpg_kodla(m, 65536), GecersizDeger);
    EXPECT_THROW(jpg_kodla(m, -1), GecersizDeger);
    EXPECT_EQ(jpg_kodla(m, 65535).substr(13, 5), "\x01\xFF\xFF\xFF\xFF");
    EXPECT_EQ(hata_kodu([] { jpg_kodla(cv::Mat(), 300); }), "kodlanamadi");
    // Wider than a JPEG can be: libjpeg's own error comes back as a code.
    EXPECT_EQ(hata_kodu([] { jpg_kodla(cv::Mat(1, 70000, CV_8UC3, cv::Scalar::all(0)), 300); }),
              "kodlanamadi");
    // A view into a larger image is encoded row by row from its own pixels.
    const cv::Mat buyuk = renkli(100, 100);
    const std::string parca = jpg_kodla(buyuk(cv::Rect(10, 20, 30, 40)), 300);
    EXPECT_EQ(parca, jpg_kodla(buyuk(cv::Rect(10, 20, 30, 40)).clone(), 300));
}

// A batch holds every prepared photo's bytes until written: they take no
// more room than the JPEG itself, whatever the encoder reserved while working.
TEST(JpgKodla, KodlananBaytlarFazlaYerTutmaz) {
    // A 50 x 60 mm photo at 600 dpi.
    const std::string j = jpg_kodla(renkli(1181, 1417), 600);
    ASSERT_LT(j.size(), 1181U * 1417U / 2);
    EXPECT_EQ(j.capacity(), j.size());
}

TEST(AyniDosya, YolBicimleriVeBaglar) {
    const fs::path k = deneme::yol_bicimleri();
    const fs::path eski = fs::current_path();
    fs::current_path(k / "alt");

    struct Satir {
        fs::path a, b;
        bool ayni;
    };
    const Satir satirlar[] = {
        {k / "foto.jpg", k / "foto.jpg", true},          {k / "foto.jpg", "../foto.jpg", true},
        {k / "foto.jpg", k / "alt/.././foto.jpg", true}, {k / "foto.jpg", k / "sert.jpg", true},
        {k / "sembolik.jpg", k / "foto.jpg", true},      {k / "foto.jpg", k / "baska.jpg", false},
        {k / "foto.jpg", k / "FOTO.jpg", false},  // this file system tells case apart
        {k / "yeni.jpg", "../yeni.jpg", true},    // neither exists: compared as text
        {k / "yeni.jpg", k / "alt/../yeni.jpg", true},   {k / "yeni.jpg", k / "yeni2.jpg", false},
        {k / "yeni.jpg", k / "foto.jpg", false},
    };
    for (const auto& s : satirlar) {
        EXPECT_EQ(ayni_dosya(s.a, s.b), s.ayni) << s.a << " " << s.b;
        EXPECT_EQ(ayni_dosya(s.b, s.a), s.ayni) << s.b << " " << s.a;
    }
    fs::current_path(eski);
}

TEST(JpgYaz, AcilanFotografHicbirYoldanYazilmaz) {
    ORNEKLER_GEREKIR();
    const fs::path k = deneme::klasor();
    const std::string ozgun_bayt = deneme::oku(deneme::ornek("obama.jpg"));
    deneme::yaz(k / "foto.jpg", ozgun_bayt);
    deneme::yaz(k / "foto.png", ozgun_bayt);
    fs::create_hard_link(k / "foto.jpg", k / "sert.jpeg");
    fs::create_symlink("foto.jpg", k / "sembolik.JPG");
    const cv::Mat m = renkli(40, 50);
    const fs::path eski = fs::current_path();
    fs::current_path(k);

    struct Satir {
        fs::path hedef;
        fs::path ozgun;
        const char* kod;
    };
    const Satir satirlar[] = {
        {k / "foto.jpg", k / "foto.jpg", "ozgun_dosya"},
        {"foto.jpg", k / "foto.jpg", "ozgun_dosya"},
        {k / "x/../foto.jpg", "foto.jpg", "ozgun_dosya"},
        {k / "sert.jpeg", k / "foto.jpg", "ozgun_dosya"},
        {k / "sembolik.JPG", k / "foto.jpg", "ozgun_dosya"},
        {k / "foto.png", k / "foto.png", "uzanti"},  // the extension is judged first
        {k / "cikti.bmp", k / "foto.jpg", "uzanti"},
        {k / "cikti", k / "foto.jpg", "uzanti"},
    };
    for (const auto& s : satirlar)
        EXPECT_EQ(hata_kodu([&] { jpg_yaz(m, s.hedef, 300, s.ozgun); }), s.kod) << s.hedef;
    fs::current_path(eski);
    EXPECT_EQ(deneme::oku(k / "foto.jpg"), ozgun_bayt);
    EXPECT_EQ(deneme::oku(k / "foto.png"), ozgun_bayt);
    EXPECT_TRUE(fs::is_symlink(k / "sembolik.JPG"));
    EXPECT_EQ(icindekiler(k),
              (std::set<std::string>{"foto.jpg", "foto.png", "sert.jpeg", "sembolik.JPG"}));
}

TEST(JpgYaz, YazarVeDegistirir) {
    const fs::path k = deneme::klasor();
    deneme::yaz(k / "foto.jpg", "ozgun");
    deneme::yaz(k / "var.JPEG", "eski");
    const cv::Mat m = renkli(40, 50);
    jpg_yaz(m, k / "yeni.jpg", 600, k / "foto.jpg");
    jpg_yaz(m, k / "var.JPEG", 300);  // replaces without asking: the dialog has asked
    EXPECT_EQ(deneme::oku(k / "yeni.jpg"), jpg_kodla(m, 600));
    EXPECT_EQ(deneme::oku(k / "var.JPEG"), jpg_kodla(m, 300));
    EXPECT_EQ(deneme::oku(k / "foto.jpg"), "ozgun");
    EXPECT_EQ(icindekiler(k), (std::set<std::string>{"foto.jpg", "var.JPEG", "yeni.jpg"}));
}

TEST(JpgYaz, BasarisizYazmaEskiDosyayiKorurYarimDosyaBirakmaz) {
    const fs::path k = deneme::klasor();
    deneme::yaz(k / "var.jpg", "eski icerik");
    deneme::yaz(k / "dosya", "bir klasor degil");
    fs::create_directory(k / "klasor.jpg");
    const cv::Mat m = renkli(600, 600);
    EXPECT_EQ(hata_kodu([&] { jpg_yaz(m, k / "yok/a.jpg", 300); }), "yazilamadi");
    EXPECT_EQ(hata_kodu([&] { jpg_yaz(m, k / "dosya/a.jpg", 300); }), "yazilamadi");
    EXPECT_EQ(hata_kodu([&] { jpg_yaz(m, k / "klasor.jpg", 300); }), "yazilamadi");
    EXPECT_EQ(deneme::oku(k / "var.jpg"), "eski icerik");
    EXPECT_TRUE(fs::is_directory(k / "klasor.jpg"));
    EXPECT_EQ(icindekiler(k), (std::set<std::string>{"var.jpg", "dosya", "klasor.jpg"}));
}

// The disk fills up midway, for outputs small enough to sit whole in a write
// buffer as well as large ones: the failure is reported, the file that was
// there keeps its bytes and nothing is left beside it.
TEST(DosyayaYaz, DoluDiskHataVerirEskiDosyaKalir) {
    const cv::Mat kucuk = renkli(40, 50);
    const cv::Mat buyuk = renkli(600, 600);
    // A 10 x 10 mm photo at 300 dpi on a 10x15 sheet.
    const cv::Mat kare = renkli(118, 118);
    const Sayfa sayfa = yerlesim(10, 10);
    constexpr rlim_t KUCUK_SINIR = 1024;
    ASSERT_GT(jpg_kodla(kucuk, 300).size(), KUCUK_SINIR);
    ASSERT_LT(jpg_kodla(kucuk, 300).size(), 16384U);
    ASSERT_LT(sayfa_pdf(sayfa, {jpg_kodla(kare, 300)}).size(), 16384U);

    struct Satir {
        const char* ad;
        const char* dosya;
        rlim_t sinir;
        bool var;
        std::function<void(const fs::path&)> yaz;
    };
    const Satir satirlar[] = {
        {"buyuk_jpeg_var", "a.jpg", 4096, true, [&](auto& h) { jpg_yaz(buyuk, h, 300); }},
        {"buyuk_jpeg_yeni", "a.jpg", 4096, false, [&](auto& h) { jpg_yaz(buyuk, h, 300); }},
        {"kucuk_jpeg_var", "a.jpg", KUCUK_SINIR, true, [&](auto& h) { jpg_yaz(kucuk, h, 300); }},
        {"kucuk_jpeg_yeni", "a.jpg", KUCUK_SINIR, false, [&](auto& h) { jpg_yaz(kucuk, h, 300); }},
        {"kucuk_pdf_var", "a.pdf", KUCUK_SINIR, true,
         [&](auto& h) { pdf_yaz(kare, sayfa, h, 300); }},
        {"kucuk_pdf_yeni", "a.pdf", KUCUK_SINIR, false,
         [&](auto& h) { pdf_yaz(kare, sayfa, h, 300); }},
    };
    const fs::path k = deneme::klasor();
    for (const auto& s : satirlar) {
        SCOPED_TRACE(s.ad);
        const fs::path klasor = k / s.ad;
        fs::create_directory(klasor);
        if (s.var) deneme::yaz(klasor / s.dosya, "eski icerik");
        std::string kod;
        {
            const DosyaSiniri sinir(s.sinir);
            kod = hata_kodu([&] { s.yaz(klasor / s.dosya); });
        }
        EXPECT_EQ(kod, "yazilamadi");
        if (s.var) {
            EXPECT_EQ(deneme::oku(klasor / s.dosya), "eski icerik");
            EXPECT_EQ(icindekiler(klasor), std::set<std::string>{s.dosya});
        } else {
            EXPECT_TRUE(icindekiler(klasor).empty());
        }
    }
}

// What stands at the name decides: a regular file is replaced, anything
// else is refused, and nothing is written through a link to its target.
TEST(DuzenliDosyayaYaz, YalnizDuzenliDosyaninYerineYazar) {
    const fs::path k = deneme::klasor();
    const fs::path disari = k / "disari";
    fs::create_directory(disari);
    deneme::yaz(disari / "tez.txt", "tez");
    struct Satir {
        const char* ad;
        std::function<void(const fs::path&)> kur;  // puts something at the name
        bool yazilir;
    };
    const Satir satirlar[] = {
        {"bos", [](const fs::path&) {}, true},
        {"dosya", [](const fs::path& ad) { deneme::yaz(ad, "eski"); }, true},
        // The other name of the file keeps its bytes: only this name is replaced.
        {"sert_bag", [&](const fs::path& ad) { fs::create_hard_link(disari / "tez.txt", ad); },
         true},
        {"bag", [&](const fs::path& ad) { fs::create_symlink(disari / "tez.txt", ad); }, false},
        {"kopuk_bag", [&](const fs::path& ad) { fs::create_symlink(disari / "yeni.txt", ad); },
         false},
        {"klasor", [](const fs::path& ad) { fs::create_directory(ad); }, false},
        {"fifo", [](const fs::path& ad) { ASSERT_EQ(::mkfifo(ad.c_str(), 0600), 0); }, false},
    };
    for (const Satir& s : satirlar) {
        SCOPED_TRACE(s.ad);
        const fs::path klasor = k / s.ad;
        fs::create_directory(klasor);
        const fs::path ad = klasor / "sayfa.jpg";
        s.kur(ad);
        const auto tur = fs::symlink_status(ad).type();
        if (s.yazilir) {
            duzenli_dosyaya_yaz("yeni", ad);
            EXPECT_EQ(deneme::oku(ad), "yeni");
        } else {
            EXPECT_THROW(duzenli_dosyaya_yaz("yeni", ad), DuzenliDosyaDegil);
            EXPECT_EQ(fs::symlink_status(ad).type(), tur);
        }
        EXPECT_EQ(icindekiler(klasor), std::set<std::string>{"sayfa.jpg"});
    }
    EXPECT_EQ(deneme::oku(disari / "tez.txt"), "tez");
    EXPECT_EQ(icindekiler(disari), std::set<std::string>{"tez.txt"});
    EXPECT_EQ(hata_kodu([&] { duzenli_dosyaya_yaz("yeni", k / "yok/sayfa.jpg"); }), "yazilamadi");
    {
        const DosyaSiniri sinir(4);
        EXPECT_EQ(hata_kodu([&] { duzenli_dosyaya_yaz("yeni icerik", k / "dosya/sayfa.jpg"); }),
                  "yazilamadi");
    }
    EXPECT_EQ(deneme::oku(k / "dosya/sayfa.jpg"), "yeni");
    EXPECT_EQ(icindekiler(k / "dosya"), std::set<std::string>{"sayfa.jpg"});
}

TEST(YeniDosyayaYaz, BosAdiBulurHicDosyaDegistirmez) {
    const fs::path k = deneme::klasor();
    const std::string veri = jpg_kodla(renkli(30, 30), 300);

    fs::create_directory(k / "iki");
    deneme::yaz(k / "iki/a.jpg", "1");
    deneme::yaz(k / "iki/a (2).jpg", "2");
    EXPECT_EQ(yeni_dosyaya_yaz(veri, k / "iki", "a"), k / "iki/a (3).jpg");
    EXPECT_EQ(deneme::oku(k / "iki/a (3).jpg"), veri);
    EXPECT_EQ(deneme::oku(k / "iki/a.jpg"), "1");
    EXPECT_EQ(deneme::oku(k / "iki/a (2).jpg"), "2");

    fs::create_directory(k / "bosluk");
    deneme::yaz(k / "bosluk/a (2).jpg", "2");
    EXPECT_EQ(yeni_dosyaya_yaz(veri, k / "bosluk", "a"), k / "bosluk/a.jpg");

    // A name held by a folder or by a link that points nowhere is taken too;
    // the link is not followed.
    fs::create_directory(k / "baglar");
    fs::create_directory(k / "baglar/b.jpg");
    fs::create_symlink(k / "hedef.jpg", k / "baglar/b (2).jpg");
    EXPECT_EQ(yeni_dosyaya_yaz(veri, k / "baglar", "b"), k / "baglar/b (3).jpg");
    EXPECT_FALSE(fs::exists(k / "hedef.jpg"));

    EXPECT_EQ(hata_kodu([&] { yeni_dosyaya_yaz(veri, k / "yok", "a"); }), "yazilamadi");
    EXPECT_FALSE(fs::exists(k / "yok"));
}

TEST(YeniDosyayaYaz, YarimKalanDosyaSilinir) {
    const fs::path k = deneme::klasor();
    const std::string veri(100000, 'j');
    {
        const DosyaSiniri sinir(4096);
        EXPECT_EQ(hata_kodu([&] { yeni_dosyaya_yaz(veri, k, "a"); }), "yazilamadi");
    }
    EXPECT_TRUE(icindekiler(k).empty());
}

// Stands in for a call that fails with the given errno.
template <int HATA>
int basarisiz(const char*, const char*) {
    errno = HATA;
    return -1;
}

// File systems that lack the no-replace rename, or hard links too (FAT and
// exFAT through FUSE, phones): the photo still gets the first free name, no
// file is replaced, and a failure leaves nothing behind.
TEST(YeniDosyayaYaz, EksikCagrilardaBaskaYoldanYazar) {
    const auto sistem = goruntu_ic::sistem_cagrilari();
    struct Satir {
        const char* ad;
        goruntu_ic::AdCagrilari cagrilar;
        bool yazilir;
    };
    const Satir satirlar[] = {
        {"sistem", sistem, true},
        {"yeniden_adsiz", {basarisiz<EINVAL>, sistem.sert_bagla, sistem.ustune_tasi}, true},
        {"yeniden_adsiz_eski_cekirdek",
         {basarisiz<ENOSYS>, sistem.sert_bagla, sistem.ustune_tasi},
         true},
        {"yeniden_adsiz_bagsiz", {basarisiz<EINVAL>, basarisiz<EPERM>, sistem.ustune_tasi}, true},
        {"yeniden_adsiz_bag_desteksiz",
         {basarisiz<EINVAL>, basarisiz<EOPNOTSUPP>, sistem.ustune_tasi},
         true},
        {"yeniden_adsiz_bagsiz_tasinamaz",
         {basarisiz<EINVAL>, basarisiz<EPERM>, basarisiz<EIO>},
         false},
        {"izin_yok", {basarisiz<EACCES>, sistem.sert_bagla, sistem.ustune_tasi}, false},
    };
    const std::string veri = jpg_kodla(renkli(30, 30), 300);
    for (const Satir& s : satirlar) {
        SCOPED_TRACE(s.ad);
        const fs::path k = deneme::klasor() / s.ad;
        fs::create_directories(k);
        deneme::yaz(k / "a.jpg", "1");
        deneme::yaz(k / "a (2).jpg", "2");
        fs::create_symlink(k / "hedef.jpg", k / "a (3).jpg");
        if (s.yazilir) {
            EXPECT_EQ(goruntu_ic::yeni_dosyaya_yaz(veri, k, "a", s.cagrilar), k / "a (4).jpg");
            EXPECT_EQ(deneme::oku(k / "a (4).jpg"), veri);
            EXPECT_EQ(goruntu_ic::yeni_dosyaya_yaz(veri, k, "b", s.cagrilar), k / "b.jpg");
        } else {
            EXPECT_EQ(hata_kodu([&] { goruntu_ic::yeni_dosyaya_yaz(veri, k, "a", s.cagrilar); }),
                      "yazilamadi");
        }
        EXPECT_EQ(deneme::oku(k / "a.jpg"), "1");
        EXPECT_EQ(deneme::oku(k / "a (2).jpg"), "2");
        EXPECT_FALSE(fs::exists(fs::symlink_status(k / "hedef.jpg")));
        std::set<std::string> beklenen{"a.jpg", "a (2).jpg", "a (3).jpg"};
        if (s.yazilir) beklenen.insert({"a (4).jpg", "b.jpg"});
        EXPECT_EQ(icindekiler(k), beklenen);
    }
}

// Which letters beyond ASCII a file system takes in a name.
enum class Harfler {
    hepsi,  // the kernel's FAT and exFAT drivers: any UTF-8
    ascii,  // fusefat: none, nor DEL
    utf8,   // exfat-fuse: only valid UTF-8
};

bool harfleri_alir(Harfler h, const std::string& ad) {
    if (h == Harfler::ascii)
        return std::none_of(ad.begin(), ad.end(),
                            [](char c) { return static_cast<unsigned char>(c) >= 0x7F; });
    if (h == Harfler::utf8) {
        QStringDecoder cozucu(QStringDecoder::Utf8);
        const QString metin = cozucu(QByteArrayView(ad.data(), static_cast<qsizetype>(ad.size())));
        return !cozucu.hasError();
    }
    return true;
}

// A file system that takes only names of at most SINIR bytes without the
// characters FAT refuses, and with only the letters beyond ASCII that HARFLER
// allows, and says so with the errnos of the kernel's FAT drivers, or with
// those of a FUSE driver (fusefat: EPERM for all; exfat-fuse: ENOENT for the
// characters, EILSEQ for what is not UTF-8).
template <std::size_t SINIR, int UZUN, int HARF, Harfler HARFLER>
int fat_gibi(const char* yeni, int (*cagri)(const char*, const char*), const char* eski) {
    const std::string ad = fs::path(yeni).filename().native();
    if (ad.size() > SINIR) {
        errno = UZUN;
        return -1;
    }
    for (const char c : ad)
        if (static_cast<unsigned char>(c) < 0x20 ||
            std::string_view(":?*|<>\\\"").find(c) != std::string_view::npos) {
            errno = HARF;
            return -1;
        }
    if (!harfleri_alir(HARFLER, ad)) {
        errno = HARF;
        return -1;
    }
    return cagri(eski, yeni);
}
template <std::size_t SINIR, int UZUN, int HARF, Harfler HARFLER>
int fat_gibi_tasi(const char* eski, const char* yeni) {
    return fat_gibi<SINIR, UZUN, HARF, HARFLER>(yeni, goruntu_ic::sistem_cagrilari().bos_ada_tasi,
                                                eski);
}
template <std::size_t SINIR, int UZUN, int HARF, Harfler HARFLER>
int fat_gibi_bagla(const char* eski, const char* yeni) {
    return fat_gibi<SINIR, UZUN, HARF, HARFLER>(yeni, goruntu_ic::sistem_cagrilari().sert_bagla,
                                                eski);
}
template <std::size_t SINIR, int UZUN = ENAMETOOLONG, int HARF = EINVAL,
          Harfler HARFLER = Harfler::hepsi>
goruntu_ic::AdCagrilari fat_gibi_cagrilar() {
    return {fat_gibi_tasi<SINIR, UZUN, HARF, HARFLER>, fat_gibi_bagla<SINIR, UZUN, HARF, HARFLER>,
            goruntu_ic::sistem_cagrilari().ustune_tasi};
}

std::string tekrar(std::string_view parca, int kez) {
    std::string s;
    for (int i = 0; i < kez; ++i) s += parca;
    return s;
}

// A name too long for the file system loses the end of its photo part, never
// half a character of it, so that the whole name with its number fits; a
// name refused for its characters is fitted, first FAT's characters becoming
// "_", then the letters beyond ASCII their plain letters or "_". Either way
// the free-name rule holds and nothing there changes; a file system that
// takes the name keeps it as it is, and one that takes no fitted name either
// says that it was the name.
TEST(YeniDosyayaYaz, SigmayanAdKisalirReddedilenHarfDegisir) {
    const auto sistem = goruntu_ic::sistem_cagrilari();
    const std::string u115 = tekrar("ü", 115);
    struct Satir {
        const char* ad;
        goruntu_ic::AdCagrilari cagrilar;
        std::vector<std::string> olanlar;  // files in the folder beforehand
        std::string taban;
        std::string beklenen;  // the name written; empty: yazilamadi
        int hata = 0;          // its errno
        bool ad_reddedildi = false;
    };
    const Satir satirlar[] = {
        {"uzun",
         sistem,
         {},
         std::string(240, 'a') + "-vesikon-icao_genel",
         std::string(232, 'a') + "-vesikon-icao_genel.jpg"},
        {"uzun_ikinci",
         sistem,
         {u115 + "-vesikon-icao_genel.jpg"},
         u115 + "-vesikon-icao_genel",
         tekrar("ü", 114) + "-vesikon-icao_genel (2).jpg"},
        {"harf_ortasinda_kesilmez",
         sistem,
         {},
         tekrar("ü", 125) + "-vesikon-abc",
         tekrar("ü", 119) + "-vesikon-abc.jpg"},
        {"isaretsiz", sistem, {}, std::string(300, 'b'), std::string(251, 'b') + ".jpg"},
        {"isaret_adda",
         sistem,
         {},
         "x-vesikon-a" + std::string(240, 'c') + "-vesikon-k",
         "x-vesikon-a" + std::string(230, 'c') + "-vesikon-k.jpg"},
        {"kendi_siniri",
         fat_gibi_cagrilar<100>(),
         {},
         std::string(120, 'a') + "-vesikon-icao_genel",
         std::string(77, 'a') + "-vesikon-icao_genel.jpg"},
        {"hic_sigmaz", fat_gibi_cagrilar<20>(), {}, "a-vesikon-icao_genel", "", ENAMETOOLONG, true},
        {"fat_harfleri",
         fat_gibi_cagrilar<255>(),
         {},
         "a:b?c*d|e<f>g\\h\"i\x01j-vesikon-icao_genel",
         "a_b_c_d_e_f_g_h_i_j-vesikon-icao_genel.jpg"},
        {"fat_harfleri_bos_ad",
         fat_gibi_cagrilar<255>(),
         {"a_b-vesikon-k.jpg"},
         "a:b-vesikon-k",
         "a_b-vesikon-k (2).jpg"},
        {"fusefat_gibi",
         fat_gibi_cagrilar<255, EPERM, EPERM>(),
         {},
         "a:" + std::string(240, 'a') + "-vesikon-icao_genel",
         "a_" + std::string(230, 'a') + "-vesikon-icao_genel.jpg"},
        {"exfat_fuse_gibi",
         fat_gibi_cagrilar<255, ENAMETOOLONG, ENOENT>(),
         {},
         "a|b-vesikon-k",
         "a_b-vesikon-k.jpg"},
        {"harfleri_alan", sistem, {}, "a:b?c-vesikon-k", "a:b?c-vesikon-k.jpg"},
        {"harfli_izin_yok",
         {basarisiz<EACCES>, sistem.sert_bagla, sistem.ustune_tasi},
         {},
         "Ayşe:b-vesikon-k",
         "",
         EACCES},
        {"fusefat_turkce",
         fat_gibi_cagrilar<255, EPERM, EPERM, Harfler::ascii>(),
         {},
         "Ayşe Çelik ĞÜŞİÖÇ ğüşıöç-vesikon-tr_biyometrik",
         "Ayse Celik GUSIOC gusioc-vesikon-tr_biyometrik.jpg"},
        {"fusefat_baska_harfler",
         fat_gibi_cagrilar<255, EPERM, EPERM, Harfler::ascii>(),
         {},
         "José Ñoño Ærø ß 李 \xF0\x9F\x98\x80 \xFE x\u226Ey-vesikon-k",
         "Jose Nono _r_ _ _ _ _ x_y-vesikon-k.jpg"},
        {"fusefat_turkce_bos_ad",
         fat_gibi_cagrilar<255, EPERM, EPERM, Harfler::ascii>(),
         {"Ayse-vesikon-k.jpg", "Ayse-vesikon-k (2).jpg"},
         "Ayşe-vesikon-k",
         "Ayse-vesikon-k (3).jpg"},
        {"fusefat_harf_ve_isaret",
         fat_gibi_cagrilar<255, EPERM, EPERM, Harfler::ascii>(),
         {},
         "Gül:Işık-vesikon-k",
         "Gul_Isik-vesikon-k.jpg"},
        {"fat_isaret_turkceyi_korur",
         fat_gibi_cagrilar<255>(),
         {},
         "Gül:Işık-vesikon-k",
         "Gül_Işık-vesikon-k.jpg"},
        {"exfat_fuse_utf8_olmayan",
         fat_gibi_cagrilar<255, ENAMETOOLONG, EILSEQ, Harfler::utf8>(),
         {},
         "Ay\xFE"
         "e \xC5-vesikon-k",
         "Ay_e _-vesikon-k.jpg"},
        {"exfat_fuse_turkceyi_alir",
         fat_gibi_cagrilar<255, ENAMETOOLONG, EILSEQ, Harfler::utf8>(),
         {},
         "Ayşe Çelik-vesikon-k",
         "Ayşe Çelik-vesikon-k.jpg"},
        // A folder that refuses even a plain name, as an append-only one
        // does: not for the name.
        {"hic_ad_almaz",
         {basarisiz<EPERM>, sistem.sert_bagla, sistem.ustune_tasi},
         {},
         "Ayşe:b-vesikon-k",
         "",
         EPERM},
        {"fusefat_sil_isareti",
         fat_gibi_cagrilar<255, EPERM, EPERM, Harfler::ascii>(),
         {},
         "a\x7F"
         "b-vesikon-k",
         "a_b-vesikon-k.jpg"},
    };
    const std::string veri = jpg_kodla(renkli(30, 30), 300);
    for (const Satir& s : satirlar) {
        SCOPED_TRACE(s.ad);
        const fs::path k = deneme::klasor() / s.ad;
        fs::create_directories(k);
        std::set<std::string> beklenen;
        for (const auto& ad : s.olanlar) {
            deneme::yaz(k / ad, "eski");
            beklenen.insert(ad);
        }
        if (s.beklenen.empty()) {
            try {
                goruntu_ic::yeni_dosyaya_yaz(veri, k, s.taban, s.cagrilar);
                ADD_FAILURE() << "written";
            } catch (const YazilamadiHatasi& h) {
                EXPECT_EQ(h.sistem_hatasi(), s.hata);
                EXPECT_EQ(h.ad_reddedildi(), s.ad_reddedildi);
            }
        } else {
            EXPECT_EQ(goruntu_ic::yeni_dosyaya_yaz(veri, k, s.taban, s.cagrilar), k / s.beklenen);
            EXPECT_LE(s.beklenen.size(), 255U);
            EXPECT_EQ(deneme::oku(k / s.beklenen), veri);
            beklenen.insert(s.beklenen);
        }
        EXPECT_EQ(icindekiler(k), beklenen);
        for (const auto& ad : s.olanlar) EXPECT_EQ(deneme::oku(k / ad), "eski");
    }
}

// On a real FAT stick through FUSE, which refuses every letter beyond ASCII:
// photos of Turkish names are written under fitted names, numbered past a
// file of that name already there, which stays; nothing else is left.
TEST(YeniDosyayaYaz, FuseFatBelleginTurkceAdlariUydurulur) {
    const deneme::FuseFat bellek(deneme::klasor());
    if (!bellek.neden().empty()) GTEST_SKIP() << "no FAT stick through FUSE: " << bellek.neden();
    const fs::path k = bellek.kok();
    deneme::yaz(k / "ayse celik-vesikon-k.jpg", "eski");
    const std::string veri = jpg_kodla(renkli(30, 30), 300);
    EXPECT_EQ(yeni_dosyaya_yaz(veri, k, "Ayşe Çelik-vesikon-k"),
              k / "Ayse Celik-vesikon-k (2).jpg");
    EXPECT_EQ(yeni_dosyaya_yaz(veri, k, "ş-vesikon-k"), k / "s-vesikon-k.jpg");
    EXPECT_EQ(yeni_dosyaya_yaz(veri, k, "Gül:Işık-vesikon-k"), k / "Gul_Isik-vesikon-k.jpg");
    EXPECT_EQ(icindekiler(k),
              (std::set<std::string>{"ayse celik-vesikon-k.jpg", "Ayse Celik-vesikon-k (2).jpg",
                                     "s-vesikon-k.jpg", "Gul_Isik-vesikon-k.jpg"}));
    EXPECT_EQ(deneme::oku(k / "ayse celik-vesikon-k.jpg"), "eski");
    for (const char* ad :
         {"Ayse Celik-vesikon-k (2).jpg", "s-vesikon-k.jpg", "Gul_Isik-vesikon-k.jpg"})
        EXPECT_EQ(deneme::oku(k / ad), veri) << ad;
}

// A writer killed midway, as when the program is ended during a batch: no
// photo's name is left on part of a photo.
TEST(YeniDosyayaYaz, OldurulenYaziciSonAdaYarimDosyaBirakmaz) {
    const fs::path k = deneme::klasor();
    const std::string veri(64 << 20, 'j');
    const pid_t cocuk = ::fork();
    if (cocuk == 0) {
        try {
            yeni_dosyaya_yaz(veri, k, "a");
        } catch (...) {
        }
        ::_exit(0);
    }
    ASSERT_GT(cocuk, 0);
    // Killed as soon as anything of the writer's shows in the folder.
    int durum = 0;
    bool bitti = false;
    while (fs::is_empty(k) && !bitti) bitti = ::waitpid(cocuk, &durum, WNOHANG) == cocuk;
    if (!bitti) {
        ::kill(cocuk, SIGKILL);
        ::waitpid(cocuk, &durum, 0);
    }
    for (const auto& g : fs::directory_iterator(k)) {
        if (g.path().extension() == ".jpg") {
            EXPECT_EQ(g.file_size(), veri.size()) << g.path();
        }
    }
}

// Where an empty file claims the name, a kill between the claim and the
// rename over it leaves exactly what the writer promises: the photo's name on
// an empty file, the whole photo beside it in its ".gecici".
TEST(YeniDosyayaYaz, YerTutucudaOldurulenYaziciBosAdVeTamGeciciBirakir) {
    const fs::path k = deneme::klasor();
    const std::string veri = jpg_kodla(renkli(30, 30), 300);
    const goruntu_ic::AdCagrilari olduren{basarisiz<EINVAL>, basarisiz<EPERM>,
                                          [](const char*, const char*) -> int { ::_exit(0); }};
    const pid_t cocuk = ::fork();
    if (cocuk == 0) {
        try {
            goruntu_ic::yeni_dosyaya_yaz(veri, k, "a", olduren);
        } catch (...) {
        }
        ::_exit(1);
    }
    ASSERT_GT(cocuk, 0);
    int durum = 0;
    ASSERT_EQ(::waitpid(cocuk, &durum, 0), cocuk);
    ASSERT_TRUE(WIFEXITED(durum) && WEXITSTATUS(durum) == 0);

    const auto adlar = icindekiler(k);
    ASSERT_EQ(adlar.size(), 2U);
    EXPECT_EQ(fs::file_size(k / "a.jpg"), 0U);
    const std::string gecici = *std::next(adlar.begin());
    EXPECT_EQ(gecici.rfind("vesikon-", 0), 0U);
    EXPECT_EQ(fs::path(gecici).extension(), ".gecici");
    EXPECT_EQ(deneme::oku(k / gecici), veri);
}

// Also where names are claimed by an empty file (no no-replace rename, no
// hard links).
TEST(YeniDosyayaYaz, EszamanliYazicilarAyniAdiAlamaz) {
    const auto sistem = goruntu_ic::sistem_cagrilari();
    for (const auto& [ad, cagrilar] :
         {std::pair{"sistem", sistem},
          std::pair{"yer_tutucu", goruntu_ic::AdCagrilari{basarisiz<EINVAL>, basarisiz<EPERM>,
                                                          sistem.ustune_tasi}}}) {
        SCOPED_TRACE(ad);
        const fs::path k = deneme::klasor() / ad;
        fs::create_directories(k);
        std::vector<fs::path> yollar[4];
        std::vector<std::thread> isciler;
        for (int i = 0; i < 4; ++i)
            isciler.emplace_back([&, i] {
                for (int n = 0; n < 10; ++n) {
                    try {
                        yollar[i].push_back(goruntu_ic::yeni_dosyaya_yaz(
                            std::string(1, char('0' + i)), k, "x", cagrilar));
                    } catch (const GoruntuHatasi&) {
                        // Counted as missing below: a thread must not end on an error.
                    }
                }
            });
        for (auto& t : isciler) t.join();
        std::set<fs::path> hepsi;
        for (int i = 0; i < 4; ++i)
            for (const auto& y : yollar[i]) {
                hepsi.insert(y);
                EXPECT_EQ(deneme::oku(y), std::string(1, char('0' + i)));
            }
        EXPECT_EQ(hepsi.size(), 40U);
        EXPECT_TRUE(hepsi.count(k / "x.jpg"));
        EXPECT_TRUE(hepsi.count(k / "x (40).jpg"));
        EXPECT_EQ(icindekiler(k).size(), 40U);
    }
}

}  // namespace
}  // namespace vesikon
