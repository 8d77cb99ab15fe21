// The batch queue: several photos opened one after another on the ordinary
// road, each keeping the work done on it, and save-all, which prepares the
// whole queue in a worker, asks what to write and where, and writes in
// another.
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <algorithm>
#include <unordered_set>

#include "arayuz/ana_pencere.h"
#include "arayuz/denetim_paneli.h"
#include "arayuz/toplu_isler.h"
#include "arayuz/toplu_pencereler.h"
#include "kabuk/ceviri.h"
#include "sistem/goruntu.h"

namespace vesikon {

using ceviri::D;
namespace fs = std::filesystem;

namespace {

QString sayi(long long n) { return QLocale().toString(n); }

QString dosya_adi(const fs::path& yol) { return goruntu_ic::qt_yolu(yol.filename()); }

// Whether the entry is the photo at `yol`, whose identity is `kimlik`: the
// path the entry was opened by, or the identity kept with the entry.
bool ayni_foto(const KuyrukOgesi& oge, const fs::path& yol, const DosyaKimligi& kimlik) {
    return oge.yol == yol || oge.kimlik == kimlik;
}

bool uyari_mi(const Bulgu& b) {
    return std::find(UYARI_DURUMLARI.begin(), UYARI_DURUMLARI.end(), b.durum) !=
           UYARI_DURUMLARI.end();
}

}  // namespace

void AnaPencere::coklu_ac_iste() {
    const QStringList yollar =
        QFileDialog::getOpenFileNames(this, D("toplu.ac.baslik"), QString(), ic::acma_filtresi());
    if (yollar.isEmpty()) return;
    kuyruk_ac(ic::yollar_yap(yollar));
}

void AnaPencere::kuyruk_ac(const std::vector<fs::path>& yollar) {
    if (yollar.empty() || _mesgul()) return;
    std::vector<KuyrukOgesi> kuyruk;
    kuyruk.reserve(yollar.size());
    // The same file twice is one photo: one look at each path, and the
    // identities seen so far in a set, so a large choice costs no more
    // than its length.
    std::unordered_set<DosyaKimligi, DosyaKimligiOzeti> gorulen;
    gorulen.reserve(yollar.size());
    for (const fs::path& yol : yollar) {
        DosyaKimligi kimlik = dosya_kimligi(yol);
        if (gorulen.insert(kimlik).second) kuyruk.push_back({yol, std::nullopt, std::move(kimlik)});
    }
    _kuyruk = std::move(kuyruk);
    _kuyruk_sira = -1;
    _toplu_sart_onayli.reset();
    kuyruk_git(0);
}

void AnaPencere::kuyruk_git(int sira) {
    if (sira < 0 || sira >= static_cast<int>(_kuyruk.size())) return;
    if (_mesgul()) return;
    _kuyruk_durumunu_sakla();
    _kuyruk_sira = sira;
    _kuyruk_cubugunu_guncelle();
    _ac(_kuyruk[static_cast<std::size_t>(sira)].yol);
}

void AnaPencere::_kuyruk_durumunu_sakla() {
    if (_kuyruk_sira < 0 || _kuyruk_sira >= static_cast<int>(_kuyruk.size()) || !_oturum) return;
    KuyrukOgesi& oge = _kuyruk[static_cast<std::size_t>(_kuyruk_sira)];
    // Only the entry's own photo: while it opens or after it failed, another
    // photo is on screen.
    if (ayni_foto(oge, _oturum->yol, dosya_kimligi(_oturum->yol))) oge.durum = durum_al(*_oturum);
}

void AnaPencere::_kuyruk_cubugunu_guncelle() {
    const bool var = !_kuyruk.empty();
    _kuyruk_cubugu->setVisible(var);
    _eylemler.at("hepsini_kaydet")->setEnabled(var);
    if (!var) return;
    const int toplam = static_cast<int>(_kuyruk.size());
    _kuyruk_etiketi->setText(
        D("toplu.kuyruk", {{"sira", sayi(_kuyruk_sira + 1)}, {"toplam", sayi(toplam)}}));
    _onceki->setEnabled(_kuyruk_sira > 0);
    _sonraki->setEnabled(_kuyruk_sira < toplam - 1);
    _hepsini_dugmesi->setEnabled(true);
}

void AnaPencere::_kuyruktan_cikar(const QString& kod) {
    const int sira = _kuyruk_sira;
    if (sira < 0 || sira >= static_cast<int>(_kuyruk.size())) {
        _kuyruk_cubugunu_guncelle();
        return;
    }
    const KuyrukOgesi oge = _kuyruk[static_cast<std::size_t>(sira)];
    _kuyruk.erase(_kuyruk.begin() + sira);
    ic::uyari_goster(
        this, D("toplu.acilamadi",
                {{"ad", dosya_adi(oge.yol)}, {"neden", D("goruntu.hata." + kod.toStdString())}}));
    _kuyruk_sira = -1;
    if (_oturum) {
        const DosyaKimligi acik = dosya_kimligi(_oturum->yol);
        for (std::size_t i = 0; i < _kuyruk.size(); ++i) {
            if (ayni_foto(_kuyruk[i], _oturum->yol, acik)) {
                _kuyruk_sira = static_cast<int>(i);
                break;
            }
        }
    }
    if (!_kuyruk.empty() && _kuyruk_sira == -1)
        kuyruk_git(std::min(sira, static_cast<int>(_kuyruk.size()) - 1));
    else
        _kuyruk_cubugunu_guncelle();
}

void AnaPencere::hepsini_kaydet() {
    if (_kuyruk.empty() || _mesgul()) return;
    _kuyruk_durumunu_sakla();
    auto* ilerleme = new IlerlemePenceresi(static_cast<int>(_kuyruk.size()), this);
    _ilerleme = ilerleme;
    auto* is = new HazirlamaIsi(_kuyruk, _secili_olcu(), _dpi->currentData().toInt(),
                                _algilayici_verici(), this);
    _toplu_is = is;
    connect(is, &HazirlamaIsi::ilerleme, ilerleme,
            gunluk::korumali(
                [ilerleme](int yapilan, int toplam) { ilerleme->ilerle(yapilan, toplam); }));
    connect(ilerleme, &QDialog::rejected, is, [is] { is->iptal(); });
    connect(is, &HazirlamaIsi::bitti, this, gunluk::korumali([this](const HazirListesi& hazirlar) {
                // Taken out of the handle, not copied: the bytes are held once.
                _toplu_hazir(hazirlar ? std::move(*hazirlar) : std::vector<Hazir>());
            }));
    ilerleme->open();
    is_baslat(*is, gunluk::korumali([this] {
        // Every photo then fails as in a preparer that cannot go on.
        std::vector<Hazir> hazirlar;
        for (const KuyrukOgesi& oge : _kuyruk)
            hazirlar.push_back(Hazir{oge.yol, {}, {}, false, "beklenmeyen"});
        _toplu_hazir(std::move(hazirlar));
    }));
}

QThread* AnaPencere::_toplu_isi_bitir() {
    QThread* is = _toplu_is;
    _toplu_is = nullptr;
    if (is) {
        // Its last signal is the last thing its thread does.
        is->wait();
        is->deleteLater();
    }
    return is;
}

void AnaPencere::_toplu_hazir(std::vector<Hazir> hazirlar) {
    if (_kapandi) return;
    auto* is = qobject_cast<HazirlamaIsi*>(_toplu_isi_bitir());
    if (!is) return;
    // Read before the progress window goes, whatever its hiding does.
    const bool iptal = is->iptal_edildi();
    const Olcu olcu = is->olcu;
    if (_ilerleme) {
        _ilerleme->hide();
        _ilerleme->deleteLater();
    }
    _ilerleme = nullptr;
    if (iptal) {
        _durum->setText(D("toplu.iptal_edildi"));
        return;
    }
    // A signal may close the window while a question waits: the run is then
    // ending, and neither another dialog nor the writer may hold it up.
    const std::vector<int> yazilacak = _toplu_sor(hazirlar, olcu);
    if (yazilacak.empty() || _kapandi) return;
    const auto klasor = _klasor_sor();
    if (!klasor || _kapandi) return;
    _durum->setText(D("toplu.yaziliyor"));
    auto* yazan =
        new YazmaIsi(yazma_isleri(std::move(hazirlar), yazilacak, olcu.kod), *klasor, this);
    _toplu_is = yazan;
    connect(yazan, &YazmaIsi::bitti, this, gunluk::korumali([this](int yazilan, int yazilamayan) {
                _toplu_yazildi(yazilan, yazilamayan);
            }));
    is_baslat(*yazan, gunluk::korumali([this] {
        if (_kapandi) return;
        // Nothing was written, through no fault of the folder or the disk.
        _toplu_yazildi(0, 0);
        ic::uyari_goster(this, D("goruntu.hata.beklenmeyen"));
    }));
}

std::vector<int> AnaPencere::_toplu_sor(const std::vector<Hazir>& hazirlar, const Olcu& olcu) {
    const TopluOzet o = ozet(hazirlar);
    const auto ad = [&](int sira) {
        return dosya_adi(hazirlar[static_cast<std::size_t>(sira)].yol);
    };
    const auto foto = [&](int sira) {
        return D("toplu.ozet.foto", {{"sira", sayi(sira + 1)}, {"ad", ad(sira)}});
    };
    const QStringList sart = sart_satirlari(olcu);
    if (o.uyarili.empty() && o.acilamayan.empty() && o.onaysiz.empty() &&
        (sart.isEmpty() || _toplu_sart_onayli == olcu.kod))
        return o.temiz;

    QStringList bolumler;
    if (!o.uyarili.empty()) {
        QStringList satirlar{
            D("toplu.ozet.uyarili", {{"adet", sayi(static_cast<long long>(o.uyarili.size()))}})};
        for (const int sira : o.uyarili) {
            satirlar << foto(sira);
            for (const Bulgu& b : hazirlar[static_cast<std::size_t>(sira)].bulgular)
                if (b.kod != "kullanim" && uyari_mi(b))
                    satirlar << QStringLiteral("    \u2022 ") + bulgu_metni(b);
        }
        bolumler << satirlar.join('\n');
    }
    if (!o.onaysiz.empty()) {
        QStringList satirlar{
            D("toplu.ozet.onaysiz", {{"adet", sayi(static_cast<long long>(o.onaysiz.size()))}})};
        for (const int sira : o.onaysiz) satirlar << foto(sira);
        bolumler << satirlar.join('\n');
    }
    if (!o.acilamayan.empty()) {
        QStringList satirlar{D("toplu.ozet.acilamayan",
                               {{"adet", sayi(static_cast<long long>(o.acilamayan.size()))}})};
        for (const int sira : o.acilamayan) {
            const std::string& sorun = hazirlar[static_cast<std::size_t>(sira)].sorun;
            satirlar << D("toplu.ozet.acilamayan_foto", {{"sira", sayi(sira + 1)},
                                                         {"ad", ad(sira)},
                                                         {"neden", D("goruntu.hata." + sorun)}});
        }
        bolumler << satirlar.join('\n');
    }
    if (!sart.isEmpty()) bolumler << (QStringList{D("kaydet.uyari.sart")} + sart).join('\n');

    std::vector<std::pair<QString, std::vector<int>>> secenekler;
    if (!o.uyarili.empty()) {
        std::vector<int> hepsi = o.temiz;
        hepsi.insert(hepsi.end(), o.uyarili.begin(), o.uyarili.end());
        std::sort(hepsi.begin(), hepsi.end());
        secenekler.emplace_back(
            D("toplu.ozet.hepsini", {{"toplam", sayi(static_cast<long long>(hepsi.size()))},
                                     {"uyarili", sayi(static_cast<long long>(o.uyarili.size()))}}),
            hepsi);
        if (!o.temiz.empty())
            secenekler.emplace_back(
                D("toplu.ozet.temizleri", {{"adet", sayi(static_cast<long long>(o.temiz.size()))}}),
                o.temiz);
    } else if (!o.temiz.empty()) {
        secenekler.emplace_back(
            D("toplu.ozet.kaydet", {{"adet", sayi(static_cast<long long>(o.temiz.size()))}}),
            o.temiz);
    }

    auto* pencere = new OzetPenceresi(
        D("toplu.ozet.giris", {{"toplam", sayi(static_cast<long long>(hazirlar.size()))}}),
        bolumler, secenekler, this);
    pencere->exec();
    const std::vector<int> secilen = pencere->secilen;
    pencere->deleteLater();
    // Accepted for this queue and template, even if the folder dialog is
    // then cancelled; Back accepts nothing.
    if (!secilen.empty() && !sart.isEmpty()) _toplu_sart_onayli = olcu.kod;
    return secilen;
}

std::optional<fs::path> AnaPencere::_klasor_sor() {
    // The queue's first photo decides, wherever the user is now.
    const QString baslangic =
        _kuyruk.empty() ? QString() : goruntu_ic::qt_yolu(_kuyruk.front().yol.parent_path());
    const QString klasor =
        QFileDialog::getExistingDirectory(this, D("toplu.klasor.baslik"), baslangic);
    if (klasor.isEmpty()) return std::nullopt;
    return ic::yollar_yap({klasor}).front();
}

void AnaPencere::_toplu_yazildi(int yazilan, int yazilamayan) {
    if (_kapandi) return;
    const auto* yazan = qobject_cast<YazmaIsi*>(_toplu_isi_bitir());
    _durum->setText(D("toplu.kaydedildi", {{"adet", sayi(yazilan)}}));
    if (yazilamayan > 0)
        ic::uyari_goster(this,
                         ic::yazilamadi_metni(yazilamayan, yazan ? yazan->adi_reddedilen() : 0));
}

namespace ic {

QString yazilamadi_metni(int yazilamayan, int adi_reddedilen) {
    const int ad = std::clamp(adi_reddedilen, 0, yazilamayan);
    QStringList satirlar;
    if (yazilamayan > ad) satirlar << D("toplu.yazilamadi", {{"adet", sayi(yazilamayan - ad)}});
    if (ad > 0) satirlar << D("toplu.ad_reddedildi", {{"adet", sayi(ad)}});
    return satirlar.join('\n');
}

}  // namespace ic

}  // namespace vesikon
