// Saving the framed photo and a 10x15 sheet of it: the warnings question, the
// target dialog beside the opened photo, the writer, the report. The opened
// photo is never written over.
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>

#include "arayuz/ana_pencere.h"
#include "arayuz/denetim_paneli.h"
#include "arayuz/kaydetme_penceresi.h"
#include "cekirdek/sayfa.h"
#include "kabuk/ceviri.h"
#include "sistem/goruntu.h"
#include "sistem/jpeg.h"
#include "sistem/kesim.h"
#include "sistem/sayfa_ciz.h"

namespace vesikon {

using ceviri::D;
using ic::metin;
namespace fs = std::filesystem;

namespace {

void fotografi_yaz(const Oturum& oturum, const cv::Mat& bgr, const fs::path& hedef) {
    const cv::Mat foto = fotograf(bgr, oturum.cerceve(), oturum.dpi);
    jpg_yaz(foto, hedef, oturum.dpi, oturum.yol);
}

void sayfayi_yaz(const Oturum& oturum, const cv::Mat& bgr, const fs::path& hedef) {
    const cv::Mat foto = fotograf(bgr, oturum.cerceve(), oturum.dpi);
    const Sayfa sayfa = yerlesim(oturum.olcu.genislik_mm, oturum.olcu.yukseklik_mm);
    jpg_yaz(sayfa_ciz(foto, sayfa, oturum.dpi), hedef, oturum.dpi, oturum.yol);
}

bool uyari_mi(const Bulgu& b) {
    return std::find(UYARI_DURUMLARI.begin(), UYARI_DURUMLARI.end(), b.durum) !=
           UYARI_DURUMLARI.end();
}

}  // namespace

QStringList uyari_cumleleri(const std::vector<Bulgu>& bulgular) {
    QStringList cumleler;
    for (const Bulgu& b : bulgular)
        if (b.kod != "kullanim" && uyari_mi(b)) cumleler << bulgu_metni(b);
    return cumleler;
}

void AnaPencere::fotograf_kaydet() {
    if (!_oturum) return;
    _kaydet(D("kaydet.baslik.fotograf"), metin("vesikon-" + _oturum->olcu.kod + ".jpg"),
            &fotografi_yaz);
}

void AnaPencere::sayfa_kaydet() {
    if (!_oturum) return;
    const Olcu& o = _oturum->olcu;
    // Told before anything is asked: no answer could make the sheet.
    if (sigan_adet(o.genislik_mm, o.yukseklik_mm, SAYFA_10X15) == 0) {
        ic::uyari_goster(this, D("kaydet.sayfa_sigmiyor"));
        return;
    }
    _kaydet(D("kaydet.baslik.sayfa"), metin("vesikon-" + o.kod + "-10x15.jpg"), &sayfayi_yaz);
}

void AnaPencere::fotograf_yaz(const fs::path& hedef) {
    if (_oturum) fotografi_yaz(*_oturum, _bgr, hedef);
}

void AnaPencere::sayfa_yaz(const fs::path& hedef) {
    if (_oturum) sayfayi_yaz(*_oturum, _bgr, hedef);
}

void AnaPencere::_kaydet(const QString& baslik, const QString& ad, Yazici yaz) {
    if (!_oturum) return;
    // The question and the dialog run event loops in which another photo may
    // open; the save stays with the photo it started with.
    const Oturum oturum = *_oturum;
    const cv::Mat bgr = _bgr;
    const std::vector<Bulgu> bulgular = _bulgular;
    // A signal may close the window while the question waits: no file
    // dialog opens for a run that is ending.
    if (!_kaydetme_onayi(oturum, bulgular) || _kapandi) return;
    const auto hedef = _hedef_sor(oturum, baslik, ad);
    if (!hedef) return;
    try {
        yaz(oturum, bgr, *hedef);
    } catch (const GoruntuHatasi& hata) {
        ic::ana_gunluk().info("kaydedilemedi: %s", hata.kod());
        ic::uyari_goster(this, D("goruntu.hata." + hata.kod()));
        return;
    }
    ic::ana_gunluk().info("kaydedildi: %s dpi=%d", oturum.olcu.kod, oturum.dpi);
    _durum->setText(D("durum.kaydedildi"));
}

bool AnaPencere::_kaydetme_onayi(const Oturum& oturum, const std::vector<Bulgu>& bulgular) {
    const Olcu& o = oturum.olcu;
    const QStringList foto = uyari_cumleleri(bulgular);
    const QStringList sart = sart_satirlari(o);
    if (foto.isEmpty() && (sart.isEmpty() || _sart_onayli == o.kod)) return true;

    QStringList bolumler;
    if (!foto.isEmpty()) {
        QStringList satirlar{D("kaydet.uyari.foto")};
        for (const QString& cumle : foto) satirlar << QStringLiteral("\u2022 ") + cumle;
        bolumler << satirlar.join('\n');
    }
    if (!sart.isEmpty()) bolumler << (QStringList{D("kaydet.uyari.sart")} + sart).join('\n');

    QMessageBox kutu(QMessageBox::Warning, D("uygulama.ad"), D("kaydet.uyari.giris"),
                     QMessageBox::NoButton, this);
    kutu.setTextFormat(Qt::PlainText);
    kutu.setInformativeText(bolumler.join(QStringLiteral("\n\n")));
    QPushButton* kaydet = kutu.addButton(D("kaydet.uyari.kaydet"), QMessageBox::AcceptRole);
    QPushButton* geri = kutu.addButton(D("kaydet.uyari.geri"), QMessageBox::RejectRole);
    kutu.setDefaultButton(geri);
    kutu.setEscapeButton(geri);
    const std::shared_ptr<Oturum> acik = _oturum;
    kutu.exec();
    if (kutu.clickedButton() != kaydet) return false;
    // Accepted for this photo only: not for one that opened meanwhile.
    if (!sart.isEmpty() && _oturum == acik) _sart_onayli = o.kod;
    return true;
}

std::optional<fs::path> AnaPencere::_hedef_sor(const Oturum& oturum, const QString& baslik,
                                               const QString& ad) {
    const fs::path oneri = fs::path(oturum.yol).replace_filename(ad.toStdString());
    const QString secilen = kaydetme_yeri_sor(this, baslik, goruntu_ic::qt_yolu(oneri),
                                              D("kaydet.filtre"), QStringLiteral("jpg"));
    if (secilen.isEmpty()) return std::nullopt;
    return ic::yollar_yap({secilen}).front();
}

}  // namespace vesikon
