// The sheet tray: the open photo added as a complete entry at every offered
// resolution, and the print sheet window opened on the tray itself.
#include <QComboBox>

#include "arayuz/ana_pencere.h"
#include "arayuz/sayfa_penceresi.h"
#include "sistem/kesim.h"

namespace vesikon {

void AnaPencere::sepete_ekle() {
    if (!_oturum) return;
    const Oturum& o = *_oturum;
    // One frame for both resolutions: the entry shows what saving would.
    const Kirpma cerceve = o.cerceve();
    auto oge = std::make_shared<SepetOgesi>();
    oge->ad = olcu_adi(o.olcu);
    oge->olcu = o.olcu.kod;
    oge->genislik_mm = o.olcu.genislik_mm;
    oge->yukseklik_mm = o.olcu.yukseklik_mm;
    for (const int dpi : COZUNURLUKLER) {
        Oturum kopya = o;
        kopya.dpi = dpi;
        oge->uyarilar[dpi] = uyari_cumleleri(kopya.bulgular(_fon));
        oge->fotolar[dpi] = fotograf(_bgr, cerceve, dpi);
    }
    oge->sart = sart_satirlari(o.olcu);
    oge->kaynak = o.yol;
    _sepet.push_back(std::move(oge));
}

void AnaPencere::yerlesim_ac() {
    std::function<void()> ekle;
    if (_oturum) ekle = gunluk::korumali([this] { sepete_ekle(); });
    SayfaPenceresi pencere(_sepet, _dpi->currentData().toInt(), std::move(ekle), this);
    pencere.exec();
}

}  // namespace vesikon
