#include "cekirdek/sayfa.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

#include "cekirdek/hatalar.h"

namespace vesikon {
namespace {

// Lets photos that fill the mixed layout's usable width or height exactly
// survive the rounding of the floating-point sums.
constexpr double PAY = 1e-09;
// No real paper comes near this many boxes; a sheet that would hold more is a
// nonsense size, refused before it could exhaust memory.
constexpr double EN_COK_KUTU = 1e6;

const char* const SIGMIYOR = "fotograf bu sayfaya sigmiyor";
const char* const HEPSI_SIGMIYOR = "fotograflar bu sayfaya sigmiyor";
const char* const GECERSIZ_OGE = "yerlestirilecek fotograf yok ya da olcusu gecersiz";
const char* const KAGIT_SINIR_DISI = "kagit olcusu sinirlarin disinda";

double alan_w(double sayfa_w) { return sayfa_w - 2 * KENAR_MM; }
double alan_h(double sayfa_h) { return sayfa_h - 2 * KENAR_MM - CETVEL_SERIDI_MM; }

Cetvel cetvel(double sayfa_w, double sayfa_h) {
    return {(sayfa_w - CETVEL_MM) / 2, sayfa_h - KENAR_MM - CETVEL_SERIDI_MM / 2, CETVEL_MM};
}

bool olcu_gecerli(double mm) { return std::isfinite(mm) && mm > 0; }
bool kagit_sonlu(Kagit k) { return std::isfinite(k.genislik_mm) && std::isfinite(k.yukseklik_mm); }

struct Izgara {
    double sutun = 0;
    double satir = 0;
    double adet() const { return sutun * satir; }
};

// Columns and rows of one photo size on the paper as given. The fit is exact:
// n photos take n*w + (n-1)*G, with no tolerance. Sides must be valid.
Izgara izgara(double sayfa_w, double sayfa_h, double foto_w, double foto_h) {
    const double sutun = std::floor((alan_w(sayfa_w) + ARALIK_MM) / (foto_w + ARALIK_MM));
    const double satir = std::floor((alan_h(sayfa_h) + ARALIK_MM) / (foto_h + ARALIK_MM));
    return {std::max(sutun, 0.0), std::max(satir, 0.0)};
}

struct Yer {
    int sira;
    double x;
    double w;
    double h;
};

struct Raflar {
    std::vector<std::vector<Yer>> raflar;
    double alan_h;
    double toplam_h;
};

// Greedy rows in input order on the paper as given; no value when a photo is
// wider than the usable width or the rows are taller than the usable height.
std::optional<Raflar> raflar(const std::vector<Oge>& ogeler, double sayfa_w, double sayfa_h) {
    const double aw = alan_w(sayfa_w);
    const double ah = alan_h(sayfa_h);
    Raflar sonuc{{}, ah, 0.0};
    std::vector<Yer> raf;
    double x = 0.0;
    // Heights of the closed rows, summed in row order like the final total, so
    // that a partial total over the limit proves the final one is too: every
    // height is positive and rounding is monotonic. It stops a huge count of
    // copies from being walked one by one.
    double kapali_h = 0.0;
    double kutu_sayisi = 0;
    const auto raf_yuksekligi = [](const std::vector<Yer>& r) {
        double h = 0.0;
        for (const Yer& y : r) h = std::max(h, y.h);
        return h;
    };
    for (std::size_t sira = 0; sira < ogeler.size(); ++sira) {
        const Oge& oge = ogeler[sira];
        for (int kopya = 0; kopya < oge.adet; ++kopya) {
            if (oge.genislik_mm > aw + PAY) return std::nullopt;
            if (!raf.empty() && x + oge.genislik_mm > aw + PAY) {
                kapali_h += raf_yuksekligi(raf);
                sonuc.raflar.push_back(std::move(raf));
                raf.clear();
                x = 0.0;
                const auto kapali = static_cast<double>(sonuc.raflar.size());
                if (kapali_h + (kapali - 1) * ARALIK_MM > ah + PAY) return std::nullopt;
            }
            if (++kutu_sayisi > EN_COK_KUTU) throw GecersizDeger(KAGIT_SINIR_DISI);
            raf.push_back({static_cast<int>(sira), x, oge.genislik_mm, oge.yukseklik_mm});
            x += oge.genislik_mm + ARALIK_MM;
        }
    }
    sonuc.raflar.push_back(std::move(raf));

    double toplam = 0.0;
    for (const auto& r : sonuc.raflar) toplam += raf_yuksekligi(r);
    toplam += static_cast<double>(sonuc.raflar.size() - 1) * ARALIK_MM;
    if (toplam > ah + PAY) return std::nullopt;
    sonuc.toplam_h = toplam;
    return sonuc;
}

}  // namespace

Sayfa yerlesim(double foto_w_mm, double foto_h_mm, Kagit sayfa) {
    if (!olcu_gecerli(foto_w_mm) || !olcu_gecerli(foto_h_mm)) throw GecersizDeger(GECERSIZ_OGE);
    if (!kagit_sonlu(sayfa)) throw GecersizDeger(KAGIT_SINIR_DISI);

    const double uzun = std::max(sayfa.genislik_mm, sayfa.yukseklik_mm);
    const double kisa = std::min(sayfa.genislik_mm, sayfa.yukseklik_mm);
    const Izgara yatay = izgara(uzun, kisa, foto_w_mm, foto_h_mm);
    const Izgara dikey = izgara(kisa, uzun, foto_w_mm, foto_h_mm);
    // Landscape wins a tie.
    const bool dik = dikey.adet() > yatay.adet();
    const Izgara& g = dik ? dikey : yatay;
    const double w = dik ? kisa : uzun;
    const double h = dik ? uzun : kisa;
    if (g.adet() == 0) throw GecersizDeger(SIGMIYOR);
    if (g.adet() > EN_COK_KUTU) throw GecersizDeger(KAGIT_SINIR_DISI);

    const double izgara_w = g.sutun * foto_w_mm + (g.sutun - 1) * ARALIK_MM;
    const double izgara_h = g.satir * foto_h_mm + (g.satir - 1) * ARALIK_MM;
    const double x0 = (w - izgara_w) / 2;
    const double y0 = KENAR_MM + (alan_h(h) - izgara_h) / 2;

    Sayfa sonuc{w, h, {}, cetvel(w, h), {}};
    const int satir = static_cast<int>(g.satir);
    const int sutun = static_cast<int>(g.sutun);
    sonuc.kutular.reserve(static_cast<std::size_t>(satir) * static_cast<std::size_t>(sutun));
    for (int r = 0; r < satir; ++r)
        for (int c = 0; c < sutun; ++c)
            sonuc.kutular.push_back({x0 + c * (foto_w_mm + ARALIK_MM),
                                     y0 + r * (foto_h_mm + ARALIK_MM), foto_w_mm, foto_h_mm});
    return sonuc;
}

int sigan_adet(double foto_w_mm, double foto_h_mm, Kagit sayfa) {
    if (!olcu_gecerli(foto_w_mm) || !olcu_gecerli(foto_h_mm) || !kagit_sonlu(sayfa)) return 0;
    const double adet =
        std::max(izgara(sayfa.genislik_mm, sayfa.yukseklik_mm, foto_w_mm, foto_h_mm).adet(),
                 izgara(sayfa.yukseklik_mm, sayfa.genislik_mm, foto_w_mm, foto_h_mm).adet());
    return static_cast<int>(std::min(adet, static_cast<double>(INT_MAX)));
}

Kagit ozel_kagit(double genislik_mm, double yukseklik_mm) {
    const auto [alt, ust] = OZEL_KAGIT_SINIRI;
    // Written so that NaN fails every comparison and is refused.
    const bool gecerli =
        alt <= genislik_mm && genislik_mm <= ust && alt <= yukseklik_mm && yukseklik_mm <= ust;
    if (!gecerli) throw GecersizDeger(KAGIT_SINIR_DISI);
    return {genislik_mm, yukseklik_mm};
}

Sayfa karisik_yerlesim(const std::vector<Oge>& ogeler, Kagit sayfa) {
    if (ogeler.empty()) throw GecersizDeger(GECERSIZ_OGE);
    for (const Oge& oge : ogeler)
        if (oge.adet < 1 || !olcu_gecerli(oge.genislik_mm) || !olcu_gecerli(oge.yukseklik_mm))
            throw GecersizDeger(GECERSIZ_OGE);
    if (!kagit_sonlu(sayfa)) throw GecersizDeger(KAGIT_SINIR_DISI);

    double w = sayfa.genislik_mm;
    double h = sayfa.yukseklik_mm;
    std::optional<Raflar> sonuc = raflar(ogeler, w, h);
    if (!sonuc) {
        std::swap(w, h);
        sonuc = raflar(ogeler, w, h);
    }
    if (!sonuc) throw GecersizDeger(HEPSI_SIGMIYOR);

    Sayfa s{w, h, {}, cetvel(w, h), {}};
    double y = KENAR_MM + (sonuc->alan_h - sonuc->toplam_h) / 2;
    for (const auto& raf : sonuc->raflar) {
        const double raf_w = raf.back().x + raf.back().w;
        const double x0 = (w - raf_w) / 2;
        double raf_h = 0.0;
        for (const Yer& yer : raf) {
            s.kutular.push_back({x0 + yer.x, y, yer.w, yer.h});
            s.icerik.push_back(yer.sira);
            raf_h = std::max(raf_h, yer.h);
        }
        y += raf_h + ARALIK_MM;
    }
    return s;
}

}  // namespace vesikon
