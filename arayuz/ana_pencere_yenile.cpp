// The one refresh after every change of the open photo, and the side panel's
// commands that lead to it. Everything is computed again from the session and
// the screen copy; nothing is cached.
#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QPixmap>
#include <QPushButton>
#include <algorithm>
#include <cmath>

#include "arayuz/ana_pencere.h"
#include "arayuz/denetim_paneli.h"
#include "arayuz/tuval.h"
#include "kabuk/ayarlar.h"
#include "kabuk/ceviri.h"
#include "sistem/kesim.h"

namespace vesikon {

using ceviri::D;

namespace {

// A button that turns itself off passes the focus to the next control, which
// the panel's scroll area brings into view: where a keyboard user goes on.
// After a click that scroll would move the panel under the pointer, and a
// following Space would press a button nobody aimed at; the canvas takes the
// focus then, which changes the photo only on keys that say so.
void etkinlestir(QPushButton* dugme, bool etkin, QWidget* odak_yeri) {
    if (!etkin && dugme->window()->focusWidget() == dugme && ic::fareyle_basildi(dugme))
        odak_yeri->setFocus(Qt::OtherFocusReason);
    dugme->setEnabled(etkin);
}

}  // namespace

void AnaPencere::_yenile() {
    if (!_oturum) return;
    const Oturum& o = *_oturum;

    // Cut from the screen copy, as the batch does, so a photo is judged on
    // the same pixels in both.
    const cv::Mat onizleme = denetim_onizlemesi(_kucuk, _kucuk_olcek, o.cerceve());
    const double oran = devicePixelRatioF();
    // Halves to the even neighbour, the default rounding mode.
    const int kenar = static_cast<int>(std::nearbyint(_ONIZLEME_KUTUSU * oran));
    QPixmap resim =
        pixmap_yap(onizleme).scaled(kenar, kenar, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    resim.setDevicePixelRatio(oran);
    _onizleme->setPixmap(resim);

    _fon = fon_sapmasi(onizleme);
    _bulgular = o.bulgular(_fon);
    _denetim_alani->goster(_bulgular);

    const auto uyari = std::count_if(_bulgular.begin(), _bulgular.end(), [](const Bulgu& b) {
        return std::find(UYARI_DURUMLARI.begin(), UYARI_DURUMLARI.end(), b.durum) !=
               UYARI_DURUMLARI.end();
    });
    const auto bilgi = std::count_if(_bulgular.begin(), _bulgular.end(),
                                     [](const Bulgu& b) { return b.durum == BILGI; });
    const QLocale yerel;
    _ozet->setText(D("denetim.ozet", {{"uyari", yerel.toString(static_cast<qlonglong>(uyari))},
                                      {"bilgi", yerel.toString(static_cast<qlonglong>(bilgi))}}));

    etkinlestir(_onayla, o.yuz_var() && !o.cizgi_onayli, _tuval);
    for (QPushButton* dugme : _cizgi_dugmeleri) etkinlestir(dugme, o.yuz_var(), _tuval);
    _kilavuz_durumu->setText(!o.yuz_var()     ? D("kilavuz.yuz_yok")
                             : o.cizgi_onayli ? D("kilavuz.onayli")
                                              : D("kilavuz.onaysiz"));
    _tuval->update();
}

void AnaPencere::_ayarla(const std::function<void(Oturum&)>& islem) {
    if (!_oturum) return;
    islem(*_oturum);
    _yenile();
}

void AnaPencere::_cizgiyi_onayla() {
    if (!_oturum) return;
    _oturum->cizgi_onayla();
    _yenile();
}

void AnaPencere::_dpi_degisti() {
    const int dpi = _dpi->currentData().toInt();
    ayarlar::ata("dpi", dpi);
    if (!_oturum) return;
    _oturum->dpi = dpi;
    _yenile();
}

}  // namespace vesikon
