// Opening photos: the open dialog, drops, the opener worker and what the
// window does with its result. One worker at a time keeps the shared face
// detector to one thread.
#include <QAction>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QStackedWidget>
#include <QUrl>
#include <algorithm>

#include "arayuz/ana_pencere.h"
#include "arayuz/denetim_paneli.h"
#include "arayuz/tuval.h"
#include "kabuk/ceviri.h"
#include "sistem/goruntu.h"

namespace vesikon {

using ceviri::D;
namespace fs = std::filesystem;

namespace {

// A path the dialogs or a drop give, as the file system names it.
fs::path yol_yap(const QString& yol) { return fs::path(QFile::encodeName(yol).toStdString()); }

bool okunur_mu(const fs::path& yol) {
    const std::string uzanti = dosya_uzantisi(yol);
    return std::find(OKUNAN_UZANTILAR.begin(), OKUNAN_UZANTILAR.end(), uzanti) !=
           OKUNAN_UZANTILAR.end();
}

}  // namespace

namespace ic {

QString acma_filtresi() {
    QStringList desenler;
    for (const std::string_view uzanti : OKUNAN_UZANTILAR) desenler << "*" + metin(uzanti);
    return D("ac.filtre", {{"uzantilar", desenler.join(' ')}});
}

std::vector<fs::path> yollar_yap(const QStringList& yollar) {
    std::vector<fs::path> sonuc;
    for (const QString& yol : yollar) sonuc.push_back(yol_yap(yol));
    return sonuc;
}

}  // namespace ic

std::shared_ptr<YuzAlgilayici> AnaPencere::_algilayici_al() { return _algilayici->al(); }

AlgilayiciAl AnaPencere::_algilayici_verici() const {
    // The worker holds the keeper itself, never the window.
    return [tutucu = _algilayici] { return tutucu->al(); };
}

bool AnaPencere::_mesgul() const { return _kapandi || _is != nullptr || _toplu_is != nullptr; }

void AnaPencere::ac_iste() {
    const QString yol =
        QFileDialog::getOpenFileName(this, D("ac.baslik"), QString(), ic::acma_filtresi());
    if (yol.isEmpty()) return;
    ac(yol_yap(yol));
}

void AnaPencere::ac(const fs::path& yol) {
    if (_mesgul()) return;
    // Dropped before the photo is read: gone even when it fails to open.
    _kuyruk.clear();
    _kuyruk_sira = -1;
    _kuyruk_cubugunu_guncelle();
    _ac(yol);
}

void AnaPencere::_ac(const fs::path& yol) {
    _ac_eylemi->setEnabled(false);
    _ac_dugmesi->setEnabled(false);
    _durum->setText(D("durum.aciliyor"));
    auto* is = new AcmaIsi(yol, _algilayici_verici(), this);
    _is = is;
    connect(is, &AcmaIsi::bitti, this,
            gunluk::korumali([this](const AcmaSonucu& sonuc) { _acildi(sonuc); }));
    connect(is, &AcmaIsi::sorun, this,
            gunluk::korumali([this](const QString& kod) { _acilamadi(kod); }));
    connect(is, &QThread::finished, this, gunluk::korumali([this] { _is_bitti(); }));
    is_baslat(*is, gunluk::korumali([this] {
        _acilamadi(QStringLiteral("beklenmeyen"));
        _is_bitti();
    }));
}

void AnaPencere::_acildi(const AcmaSonucu& sonuc) {
    if (_kapandi) return;
    // Everything new is made first, so a failure leaves the open photo whole.
    KucukKopya kucuk = kucult(sonuc.bgr, EKRAN_KOPYASI);
    auto oturum =
        std::make_shared<Oturum>(sonuc.yol, sonuc.bgr.cols, sonuc.bgr.rows, sonuc.yuz,
                                 sonuc.yuz_sayisi, _secili_olcu(), _dpi->currentData().toInt());
    if (!_kuyruk.empty() && _kuyruk_sira >= 0 && _kuyruk_sira < static_cast<int>(_kuyruk.size()))
        durum_uygula(*oturum, _kuyruk[static_cast<std::size_t>(_kuyruk_sira)].durum);
    const QPixmap resim = pixmap_yap(kucuk.goruntu);

    _bgr = sonuc.bgr;
    _kucuk = kucuk.goruntu;
    _kucuk_olcek = kucuk.olcek;
    _oturum = std::move(oturum);
    _tuval->goster(resim, _oturum);
    _sayfalar->setCurrentIndex(1);
    _fotograf_eylemi->setEnabled(true);
    _sayfa_eylemi->setEnabled(true);
    _eylemler.at("yerlesim")->setEnabled(true);
    _durum->setText(D("durum.hazir"));
    _sart_onayli.reset();
    _sablonu_goster();
    _denetim_alani->sifirla();
    _yenile();
    _tuval->setFocus();
}

void AnaPencere::_acilamadi(const QString& kod) {
    if (_kapandi) return;
    _durum->setText(D("durum.hazir"));
    if (!_kuyruk.empty()) {
        // Told once the opener has ended, when the queue can move on.
        _kuyruk_sorunu = kod;
        return;
    }
    ic::uyari_goster(this, D("goruntu.hata." + kod.toStdString()));
}

void AnaPencere::_is_bitti() {
    if (_kapandi) return;
    if (_is) {
        _is->deleteLater();
        _is = nullptr;
    }
    _ac_eylemi->setEnabled(true);
    _ac_dugmesi->setEnabled(true);
    if (!_kuyruk_sorunu.isEmpty()) {
        const QString kod = _kuyruk_sorunu;
        _kuyruk_sorunu.clear();
        _kuyruktan_cikar(kod);
    }
}

std::vector<fs::path> AnaPencere::_birakilan_dosyalar(const QDropEvent* olay) {
    std::vector<fs::path> yollar;
    const QMimeData* veri = olay->mimeData();
    if (!veri) return yollar;
    for (const QUrl& adres : veri->urls())
        if (adres.isLocalFile()) yollar.push_back(yol_yap(adres.toLocalFile()));
    return yollar;
}

void AnaPencere::dragEnterEvent(QDragEnterEvent* olay) {
    gunluk::korumali([this, olay] {
        if (_mesgul()) return;
        const auto yollar = _birakilan_dosyalar(olay);
        if (std::any_of(yollar.begin(), yollar.end(), okunur_mu)) olay->acceptProposedAction();
    })();
}

void AnaPencere::dropEvent(QDropEvent* olay) {
    gunluk::korumali([this, olay] {
        const auto yollar = _birakilan_dosyalar(olay);
        olay->acceptProposedAction();
        // Extensions were judged when the drag entered; a file that cannot be
        // read leaves the queue when its turn comes.
        if (yollar.size() == 1)
            ac(yollar.front());
        else
            kuyruk_ac(yollar);
    })();
}

}  // namespace vesikon
