#include "arayuz/toplu_isler.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <set>
#include <stdexcept>

#include "sistem/goruntu.h"
#include "sistem/jpeg.h"
#include "testler/arayuz/oturum_deneme.h"
#include "testler/ornekler.h"
#include "testler/sistem/tutulan_geri_verme.h"

namespace vesikon {
namespace {

namespace fs = std::filesystem;

const fs::path ORNEKLER = VESIKON_ORNEKLER;

#define MODELLER_GEREKIR()                       \
    if (!fs::is_regular_file(MODELLER / BULUCU)) \
    GTEST_SKIP() << "modeller yok: model gerektiren test atlandi"

// What one run reported, in the order it arrived on this thread.
struct Rapor {
    std::vector<std::string> olaylar;  // "ilerleme 1/3", "bitti", "finished"
    HazirListesi liste;                // as it arrived
    std::vector<Hazir> hazirlar;       // a copy of it
    std::pair<int, int> sayilar{-1, -1};
};

// Runs the worker to its end; its signals arrive queued on this thread.
template <class Isci>
Rapor calistir(Isci& isci) {
    Rapor r;
    QObject alici;
    QEventLoop dongu;
    if constexpr (std::is_same_v<Isci, HazirlamaIsi>) {
        QObject::connect(&isci, &HazirlamaIsi::ilerleme, &alici, [&](int yapilan, int toplam) {
            r.olaylar.push_back("ilerleme " + std::to_string(yapilan) + "/" +
                                std::to_string(toplam));
        });
        QObject::connect(&isci, &HazirlamaIsi::bitti, &alici, [&](const HazirListesi& hazirlar) {
            r.olaylar.push_back("bitti");
            r.liste = hazirlar;
            r.hazirlar = *hazirlar;
        });
    } else {
        QObject::connect(&isci, &YazmaIsi::bitti, &alici, [&](int yazilan, int yazilamayan) {
            r.olaylar.push_back("bitti");
            r.sayilar = {yazilan, yazilamayan};
        });
    }
    QObject::connect(&isci, &QThread::finished, &alici, [&] {
        r.olaylar.push_back("finished");
        dongu.quit();
    });
    QTimer::singleShot(180000, &dongu, &QEventLoop::quit);
    isci.start();
    dongu.exec();
    isci.wait();
    return r;
}

std::vector<std::string> ilerlemeler(int adet, int toplam) {
    std::vector<std::string> v;
    for (int i = 1; i <= adet; ++i)
        v.push_back("ilerleme " + std::to_string(i) + "/" + std::to_string(toplam));
    return v;
}

std::vector<std::string> olaylar(int ilerleme, int toplam) {
    auto v = ilerlemeler(ilerleme, toplam);
    v.push_back("bitti");
    v.push_back("finished");
    return v;
}

using deneme::gercek_sablon;

std::size_t satir_sayisi() { return deneme::gunluk_satir_sayisi(); }
std::vector<std::string> yeni_satirlar(std::size_t once) {
    return deneme::yeni_gunluk_satirlari(once);
}
int biten(const std::vector<std::string>& satirlar, const std::string& son) {
    return deneme::biten_sayisi(satirlar, son);
}

std::shared_ptr<AlgilayiciTutucu> ortak_tutucu() {
    static const auto tutucu = std::make_shared<AlgilayiciTutucu>();
    return tutucu;
}

AlgilayiciAl gercek_algilayici() {
    return [t = ortak_tutucu()] { return t->al(); };
}

fs::path deneme_klasoru(const std::string& ad) { return deneme::bos_klasor("toplu_" + ad); }

std::string oku_bayt(const fs::path& yol) {
    std::ifstream akis(yol, std::ios::binary);
    return {std::istreambuf_iterator<char>(akis), {}};
}

// Every file name in the folder with its bytes.
std::map<std::string, std::string> icerik(const fs::path& klasor) {
    std::map<std::string, std::string> m;
    for (const auto& g : fs::directory_iterator(klasor))
        m[g.path().filename().string()] = oku_bayt(g.path());
    return m;
}

// A queue of real photos in its own folder; the second one is deleted from
// disk after the queue was made, as a user might between opening and saving.
TEST(HazirlamaIsi, HerFotografaSirasiylaBirSonuc) {
    ORNEKLER_GEREKIR();
    MODELLER_GEREKIR();
    const fs::path k = deneme_klasoru("sira");
    for (const char* ad : {"obama.jpg", "biden.jpg"}) fs::copy_file(ORNEKLER / ad, k / ad);
    fs::copy_file(ORNEKLER / "obama.jpg", k / "silinecek.jpg");
    const Olcu& olcu = gercek_sablon("tr_biyometrik");
    Oturum duzenlenen(k / "obama.jpg", 910, 1137, deneme::dik_yuz(), 1, olcu);
    duzenlenen.yakinlastir(1.1);
    const std::vector<KuyrukOgesi> kuyruk = {
        {k / "obama.jpg", durum_al(duzenlenen)}, {k / "silinecek.jpg"}, {k / "biden.jpg"}};
    fs::remove(k / "silinecek.jpg");
    const auto once_dosyalar = icerik(k);
    const auto once = satir_sayisi();

    HazirlamaIsi isi(kuyruk, olcu, 600, gercek_algilayici());
    const Rapor r = calistir(isi);

    EXPECT_EQ(r.olaylar, olaylar(3, 3));
    ASSERT_EQ(r.hazirlar.size(), 3u);
    // The run's template and resolution reach each photo, with its kept work.
    EXPECT_EQ(r.hazirlar[0], hazirla(kuyruk[0], olcu, 600, *ortak_tutucu()->al()));
    EXPECT_EQ(r.hazirlar[1], (Hazir{k / "silinecek.jpg", {}, {}, false, "okunamadi"}));
    EXPECT_EQ(r.hazirlar[2].yol, k / "biden.jpg");
    EXPECT_TRUE(r.hazirlar[2].sorun.empty());
    EXPECT_FALSE(r.hazirlar[2].jpeg.empty());
    EXPECT_EQ(isi.olcu, olcu);
    EXPECT_FALSE(isi.iptal_edildi());
    // Preparing writes nothing anywhere; the failed photo logs nothing.
    EXPECT_EQ(icerik(k), once_dosyalar);
    const auto satirlar = yeni_satirlar(once);
    ASSERT_EQ(satirlar.size(), 1u);
    EXPECT_TRUE(
        satirlar[0].ends_with("INFO     vesikon.arayuz.toplu: toplu hazirlama: 3 / 3 fotograf"));
}

// The stop is seen only before a photo: one begun is finished and counted.
TEST(HazirlamaIsi, IptalSonrakiFotograftanOnceDurur) {
    ORNEKLER_GEREKIR();
    MODELLER_GEREKIR();
    const std::vector<KuyrukOgesi> kuyruk(3, KuyrukOgesi{ORNEKLER / "obama.jpg"});
    for (int k : {0, 1, 3}) {
        SCOPED_TRACE("iptal fotografta " + std::to_string(k));
        const auto once = satir_sayisi();
        HazirlamaIsi* isaret = nullptr;
        std::atomic<int> cagri = 0;
        HazirlamaIsi isi(kuyruk, gercek_sablon("tr_biyometrik"), 300, [&] {
            if (++cagri == k) isaret->iptal();
            return ortak_tutucu()->al();
        });
        isaret = &isi;
        if (k == 0) isi.iptal();
        const Rapor r = calistir(isi);
        EXPECT_EQ(r.olaylar, olaylar(k, 3));
        EXPECT_EQ(r.hazirlar.size(), static_cast<size_t>(k));
        for (const Hazir& h : r.hazirlar) EXPECT_TRUE(h.sorun.empty());
        EXPECT_TRUE(isi.iptal_edildi());
        EXPECT_EQ(
            biten(yeni_satirlar(once), "toplu hazirlama: " + std::to_string(k) + " / 3 fotograf"),
            1);
    }
}

// An error in one photo stays with that photo; an image error keeps its
// code quietly, anything else is "beklenmeyen" with one line of its kind,
// never its message or the path.
TEST(HazirlamaIsi, BirFotografinHatasiOndaKalir) {
    ORNEKLER_GEREKIR();
    MODELLER_GEREKIR();
    const std::vector<KuyrukOgesi> kuyruk(3, KuyrukOgesi{ORNEKLER / "obama.jpg"});
    struct Satir {
        const char* ne;
        std::function<void()> ikinci;  // what the getter does for the second photo
        bool bos_isaretci;
        const char* kod;
        int hata_satiri;
    };
    const Satir satirlar[] = {
        {"std hatasi", [] { throw std::runtime_error("gizli ayrinti"); }, false, "beklenmeyen", 1},
        {"std disi hata", [] { throw 7; }, false, "beklenmeyen", 1},
        {"bos algilayici", [] {}, true, "beklenmeyen", 1},
        {"goruntu hatasi", [] { throw GoruntuHatasi("bozuk"); }, false, "bozuk", 0},
    };
    for (const auto& s : satirlar) {
        SCOPED_TRACE(s.ne);
        std::atomic<int> cagri = 0;
        HazirlamaIsi isi(kuyruk, gercek_sablon("tr_biyometrik"), 300,
                         [&]() -> std::shared_ptr<YuzAlgilayici> {
                             if (++cagri == 2) {
                                 s.ikinci();
                                 if (s.bos_isaretci) return nullptr;
                             }
                             return ortak_tutucu()->al();
                         });
        const auto once = satir_sayisi();
        const Rapor r = calistir(isi);
        EXPECT_EQ(r.olaylar, olaylar(3, 3));
        ASSERT_EQ(r.hazirlar.size(), 3u);
        EXPECT_EQ(r.hazirlar[1], (Hazir{ORNEKLER / "obama.jpg", {}, {}, false, s.kod}));
        EXPECT_EQ(r.hazirlar[0], r.hazirlar[2]);
        EXPECT_FALSE(r.hazirlar[2].jpeg.empty());
        const auto satirlar_ = yeni_satirlar(once);
        EXPECT_EQ(biten(satirlar_, "toplu hazirlama: 3 / 3 fotograf"), 1);
        int hata = 0;
        for (const auto& satir : satirlar_) {
            hata +=
                satir.find("ERROR    vesikon.arayuz.toplu: toplu hazirlama: ") != std::string::npos;
            EXPECT_EQ(satir.find("gizli"), std::string::npos);
            EXPECT_EQ(satir.find("obama"), std::string::npos);
        }
        EXPECT_EQ(hata, s.hata_satiri);
    }
}

// Without its models the detector fails for every photo, each on its own,
// and each log line names the model file looked for.
TEST(HazirlamaIsi, KurulamayanAlgilayiciHerFotograftaDenenir) {
    const fs::path modeller = deneme_klasoru("model_yok") / "yok";
    auto tutucu = std::make_shared<AlgilayiciTutucu>(modeller);
    const std::vector<KuyrukOgesi> kuyruk(2, KuyrukOgesi{ORNEKLER / "obama.jpg"});
    HazirlamaIsi isi(kuyruk, gercek_sablon("tr_biyometrik"), 300,
                     [tutucu] { return tutucu->al(); });
    const auto once = satir_sayisi();
    const Rapor r = calistir(isi);
    EXPECT_EQ(r.olaylar, olaylar(2, 2));
    ASSERT_EQ(r.hazirlar.size(), 2u);
    for (const Hazir& h : r.hazirlar) EXPECT_EQ(h.sorun, "beklenmeyen");
    const auto satirlar = yeni_satirlar(once);
    int hata = 0;
    for (const auto& s : satirlar)
        hata += s.find("ERROR    vesikon.arayuz.toplu: toplu hazirlama: ") != std::string::npos;
    EXPECT_EQ(hata, 2);
    EXPECT_EQ(biten(satirlar, "] dosya=" + (modeller / BULUCU).string()), 2);
}

// A writer that notes where each file's bytes lie.
class GorenYazici : public YazmaIsi {
public:
    using YazmaIsi::YazmaIsi;
    std::vector<const char*> baytlar;

protected:
    void dosya_yaz(std::string_view veri, const fs::path& klasor, const fs::path& taban) override {
        baytlar.push_back(veri.data());
        YazmaIsi::dosya_yaz(veri, klasor, taban);
    }
};

// A batch holds every photo's JPEG until it is written, so each is held once:
// the bytes the writer gets are the very buffers the preparer made, handed
// over its signal and into the jobs without a copy.
TEST(HazirlamaIsi, BaytlarYaziciyaKopyalanmadanGecer) {
    ORNEKLER_GEREKIR();
    MODELLER_GEREKIR();
    const Olcu& olcu = gercek_sablon("tr_biyometrik");
    HazirlamaIsi isi({{ORNEKLER / "obama.jpg"}, {ORNEKLER / "yok.jpg"}, {ORNEKLER / "biden.jpg"}},
                     olcu, 300, gercek_algilayici());
    // Seen on the preparer's own thread as it hands them over.
    std::vector<const char*> yapilan;
    QObject::connect(
        &isi, &HazirlamaIsi::bitti, &isi,
        [&](const HazirListesi& h) {
            for (const Hazir& x : *h) yapilan.push_back(x.jpeg.data());
        },
        Qt::DirectConnection);
    const Rapor r = calistir(isi);
    ASSERT_EQ(r.hazirlar.size(), 3u);
    ASSERT_TRUE(r.hazirlar[1].jpeg.empty());
    for (std::size_t i : {0u, 2u}) EXPECT_EQ(r.liste->at(i).jpeg.data(), yapilan[i]) << i;

    std::vector<YazmaIsi::Is> isler = yazma_isleri(std::move(*r.liste), {2, 0}, olcu.kod);
    EXPECT_EQ(isler,
              (std::vector<YazmaIsi::Is>{{r.hazirlar[2].jpeg, "biden-vesikon-tr_biyometrik"},
                                         {r.hazirlar[0].jpeg, "obama-vesikon-tr_biyometrik"}}));
    const fs::path k = deneme_klasoru("tek_kopya");
    GorenYazici yazici(std::move(isler), k);
    EXPECT_EQ(calistir(yazici).sayilar, (std::pair{2, 0}));
    EXPECT_EQ(yazici.baytlar, (std::vector<const char*>{yapilan[2], yapilan[0]}));
    EXPECT_EQ(oku_bayt(k / "biden-vesikon-tr_biyometrik.jpg"), r.hazirlar[2].jpeg);
}

// Two queued photos of one name from two folders, written into the folder
// that holds the first photo and an earlier output of it: both get new
// numbered names with exactly the prepared bytes, and nothing that was there
// changes.
TEST(YazmaIsi, BosAdlaraYazarHicbirDosyayiDegistirmez) {
    ORNEKLER_GEREKIR();
    MODELLER_GEREKIR();
    const fs::path a = deneme_klasoru("yaz_a"), b = deneme_klasoru("yaz_b");
    fs::copy_file(ORNEKLER / "obama.jpg", a / "obama.jpg");
    fs::copy_file(ORNEKLER / "biden.jpg", b / "obama.jpg");
    fs::copy_file(ORNEKLER / "two_people.jpg", a / "obama-vesikon-tr_biyometrik.jpg");
    const Olcu& olcu = gercek_sablon("tr_biyometrik");
    HazirlamaIsi hazirlayici({{a / "obama.jpg"}, {b / "obama.jpg"}}, olcu, 300,
                             gercek_algilayici());
    const auto hazirlar = calistir(hazirlayici).hazirlar;
    ASSERT_EQ(hazirlar.size(), 2u);
    std::vector<YazmaIsi::Is> isler;
    for (const Hazir& h : hazirlar) isler.emplace_back(h.jpeg, cikti_adi(h.yol, olcu.kod));
    auto beklenen = icerik(a);

    const auto once = satir_sayisi();
    YazmaIsi yazici(isler, a);
    const Rapor r = calistir(yazici);

    EXPECT_EQ(r.olaylar, (std::vector<std::string>{"bitti", "finished"}));
    EXPECT_EQ(r.sayilar, (std::pair{2, 0}));
    beklenen["obama-vesikon-tr_biyometrik (2).jpg"] = hazirlar[0].jpeg;
    beklenen["obama-vesikon-tr_biyometrik (3).jpg"] = hazirlar[1].jpeg;
    EXPECT_EQ(icerik(a), beklenen);
    EXPECT_EQ(oku_bayt(a / "obama.jpg"), oku_bayt(ORNEKLER / "obama.jpg"));
    const auto satirlar = yeni_satirlar(once);
    ASSERT_EQ(satirlar.size(), 1u);
    EXPECT_TRUE(satirlar[0].ends_with("INFO     vesikon.arayuz.toplu: toplu yazma: 2 / 2 dosya"));
}

TEST(YazmaIsi, YazilamayanDosyalarSayilirVeSiradakineGecilir) {
    const fs::path k = deneme_klasoru("yazilamaz");
    std::ofstream(k / "dosya") << "klasor degil";
    struct Satir {
        const char* ne;
        fs::path klasor;
        int is_sayisi;
    };
    const Satir satirlar[] = {
        {"klasor olmayan hedef", k / "dosya" / "alt", 2},
        {"bos is listesi", k, 0},
    };
    for (const auto& s : satirlar) {
        SCOPED_TRACE(s.ne);
        const auto once = satir_sayisi();
        YazmaIsi yazici(std::vector<YazmaIsi::Is>(s.is_sayisi, {"jpeg", "ad"}), s.klasor);
        const Rapor r = calistir(yazici);
        EXPECT_EQ(r.olaylar, (std::vector<std::string>{"bitti", "finished"}));
        EXPECT_EQ(r.sayilar, (std::pair{0, s.is_sayisi}));
        const auto satirlar_ = yeni_satirlar(once);
        // Each failed file by its place and the file system's reason, never its name.
        for (int i = 1; i <= s.is_sayisi; ++i)
            EXPECT_EQ(
                biten(satirlar_, "WARNING  vesikon.arayuz.toplu: toplu yazma: yazilamadi dosya=" +
                                     std::to_string(i) + "/" + std::to_string(s.is_sayisi) +
                                     " neden=ENOTDIR"),
                1);
        EXPECT_EQ(biten(satirlar_, "INFO     vesikon.arayuz.toplu: toplu yazma: 0 / " +
                                       std::to_string(s.is_sayisi) + " dosya"),
                  1);
        EXPECT_EQ(satirlar_.size(), static_cast<size_t>(s.is_sayisi) + 1);
    }
    EXPECT_EQ(icerik(k).size(), 1u);
}

// Stands in for a call that fails with the given errno.
template <int HATA>
int basarisiz(const char*, const char*) {
    errno = HATA;
    return -1;
}

// A writer into a folder that takes the bytes of every file but refuses
// every name of those whose stem starts with "ad", however short, and
// refuses those whose stem starts with "izin" or "ekle" outright, the latter
// as an append-only folder does, by the errno a stick gives a name.
class AdReddedenYazici : public YazmaIsi {
public:
    using YazmaIsi::YazmaIsi;

protected:
    void dosya_yaz(std::string_view veri, const fs::path& klasor, const fs::path& taban) override {
        auto cagrilar = goruntu_ic::sistem_cagrilari();
        if (taban.native().starts_with("ad")) cagrilar.bos_ada_tasi = basarisiz<ENAMETOOLONG>;
        if (taban.native().starts_with("izin")) cagrilar.bos_ada_tasi = basarisiz<EACCES>;
        if (taban.native().starts_with("ekle")) cagrilar.bos_ada_tasi = basarisiz<EPERM>;
        goruntu_ic::yeni_dosyaya_yaz(veri, klasor, taban, cagrilar);
    }
};

// The files that failed only for their names are told apart from those the
// folder refused, so that the window does not blame the folder for them.
TEST(YazmaIsi, AdiReddedilenDosyalarAyriSayilir) {
    const fs::path k = deneme_klasoru("ad_reddi");
    const auto once = satir_sayisi();
    AdReddedenYazici yazici({{"1", "adı ş"},
                             {"2", "iyi"},
                             {"3", "izin"},
                             {"4", "ad:iki"},
                             {"5", "ad"},
                             {"6", "ekle Ayşe"}},
                            k);
    const Rapor r = calistir(yazici);
    EXPECT_EQ(r.sayilar, (std::pair{1, 5}));
    EXPECT_EQ(yazici.adi_reddedilen(), 3);
    EXPECT_EQ(icerik(k), (std::map<std::string, std::string>{{"iyi.jpg", "2"}}));
    const auto satirlar = yeni_satirlar(once);
    for (const int i : {1, 4, 5})
        EXPECT_EQ(biten(satirlar, "toplu yazma: yazilamadi dosya=" + std::to_string(i) +
                                      "/6 neden=ENAMETOOLONG"),
                  1);
    EXPECT_EQ(biten(satirlar, "toplu yazma: yazilamadi dosya=3/6 neden=EACCES"), 1);
    // Its name fitted and refused all the same: the folder's doing.
    EXPECT_EQ(biten(satirlar, "toplu yazma: yazilamadi dosya=6/6 neden=EPERM"), 1);
}

// A disk that fills up in the middle of a file: that file is not left
// behind half-written, and the files after it are still written.
TEST(YazmaIsi, YarimKalanDosyaBirakilmaz) {
    ORNEKLER_GEREKIR();
    const fs::path k = deneme_klasoru("yarim");
    const std::string kucuk = oku_bayt(ORNEKLER / "obama.jpg");
    const std::string buyuk(4 * kucuk.size(), 'x');
    const auto once = satir_sayisi();
    YazmaIsi yazici({{kucuk, "bir"}, {buyuk, "iki"}, {kucuk, "uc"}}, k);

    // No file of this process may grow past the limit while the writer runs;
    // the log is far smaller.
    const auto eski_sinyal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit eski{};
    getrlimit(RLIMIT_FSIZE, &eski);
    const auto gunluk_boyu = fs::file_size(yollar::gunluk_dizini() / "vesikon.log");
    rlimit sinir{static_cast<rlim_t>(std::max<std::uintmax_t>(gunluk_boyu, kucuk.size()) + 65536),
                 eski.rlim_max};
    ASSERT_LT(sinir.rlim_cur, buyuk.size());
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &sinir), 0);
    const Rapor r = calistir(yazici);
    setrlimit(RLIMIT_FSIZE, &eski);
    std::signal(SIGXFSZ, eski_sinyal);

    EXPECT_EQ(r.sayilar, (std::pair{2, 1}));
    EXPECT_EQ(icerik(k),
              (std::map<std::string, std::string>{{"bir.jpg", kucuk}, {"uc.jpg", kucuk}}));
    EXPECT_EQ(biten(yeni_satirlar(once), "toplu yazma: yazilamadi dosya=2/3 neden=EFBIG"), 1);
}

// Giving a batch's freed memory back to the system can take seconds where
// memory is slow: neither worker's report, nor the end of its thread that the
// window's close waits for, waits for it; it still comes.
TEST(TopluIsler, BellekGeriVerilirkenBeklenmez) {
    deneme::TutulanGeriVerme tutulan;
    HazirlamaIsi hazirlayan({}, gercek_sablon("tr_biyometrik"), 300, gercek_algilayici());
    YazmaIsi yazan({}, deneme_klasoru("geri_verme"));
    std::vector<std::string> olaylar_;
    QObject alici;
    QObject::connect(&hazirlayan, &HazirlamaIsi::bitti, &alici,
                     [&] { olaylar_.push_back("hazirlama bitti"); });
    QObject::connect(&yazan, &YazmaIsi::bitti, &alici, [&] { olaylar_.push_back("yazma bitti"); });
    for (QThread* isci : {static_cast<QThread*>(&hazirlayan), static_cast<QThread*>(&yazan)}) {
        QEventLoop dongu;
        QObject::connect(isci, &QThread::finished, &dongu, &QEventLoop::quit);
        // Bounds a hang only.
        QTimer::singleShot(60000, &dongu, &QEventLoop::quit);
        isci->start();
        dongu.exec();
        EXPECT_TRUE(isci->isFinished());
    }
    EXPECT_EQ(olaylar_, (std::vector<std::string>{"hazirlama bitti", "yazma bitti"}));
    EXPECT_TRUE(tutulan.cagri_bekle(1));
    tutulan.birak();
    hazirlayan.wait();
    yazan.wait();
}

}  // namespace
}  // namespace vesikon
