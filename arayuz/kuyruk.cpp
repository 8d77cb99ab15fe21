#include "arayuz/kuyruk.h"

#include "arayuz/acma_isi.h"
#include "sistem/algilama.h"
#include "sistem/goruntu.h"
#include "sistem/jpeg.h"
#include "sistem/kesim.h"

namespace vesikon {

SaklananDurum durum_al(const Oturum& oturum) {
    return {oturum.cizgi, oturum.cizgi_elle, oturum.cizgi_onayli, oturum.ayar,
            oturum.olcu.bas_tanimi};
}

void durum_uygula(Oturum& oturum, const std::optional<SaklananDurum>& durum) {
    if (!durum) return;
    oturum.ayar = durum->ayar;
    // A line the user never placed follows the suggestion of the template
    // in force now.
    if (durum->cizgi_elle) {
        oturum.cizgi = durum->cizgi;
        oturum.cizgi_elle = true;
    }
    // A line confirmed against another head definition must be confirmed
    // again, as after a change of size on the open photo.
    oturum.cizgi_onayli =
        durum->cizgi_onayli && durum->bas_tanimi == oturum.olcu.bas_tanimi && oturum.yuz_var();
}

Hazir hazirla(const KuyrukOgesi& oge, const Olcu& olcu, int dpi, YuzAlgilayici& algilayici) {
    Hazir hazir{oge.yol};
    {
        // The full-resolution pixels live only inside this block. The steps
        // run one after another on purpose: each already spreads over
        // OpenCV's threads, and one started beside another would run alone.
        const cv::Mat bgr = oku(oge.yol);
        const std::optional<Yuz> bulunan = algilayici.algila(bgr);
        Oturum oturum(oge.yol, bgr.cols, bgr.rows, yuz_noktalari(bulunan),
                      bulunan ? bulunan->yuz_sayisi : 0, olcu, dpi);
        durum_uygula(oturum, oge.durum);
        const Kirpma cerceve = oturum.cerceve();
        double fon;
        {
            // The background is judged on the screen copy, as in the window.
            const KucukKopya kucuk = kucult(bgr, EKRAN_KOPYASI);
            fon = fon_sapmasi(denetim_onizlemesi(kucuk.goruntu, kucuk.olcek, cerceve));
        }
        hazir.jpeg = jpg_kodla(fotograf(bgr, cerceve, dpi), dpi);
        hazir.bulgular = oturum.bulgular(fon);
        hazir.onaysiz = oturum.yuz_var() && olcu.bas_mm.has_value() && !oturum.cizgi_onayli;
    }
    return hazir;
}

std::string cikti_adi(const std::filesystem::path& yol, const std::string& olcu_kodu) {
    std::string ad = yol.filename().string();
    // Only a dot inside the name starts an extension: ".foto" and "foto."
    // keep theirs.
    const auto nokta = ad.rfind('.');
    if (nokta != std::string::npos && nokta > 0 && nokta + 1 < ad.size()) ad.erase(nokta);
    return ad + "-vesikon-" + olcu_kodu;
}

}  // namespace vesikon
