// Size templates: the combo over the templates file and the user's own sizes,
// adding and deleting those, what another template does to the open photo,
// and the side panel's texts for the selected template.
#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QUrl>
#include <algorithm>
#include <charconv>

#include "arayuz/ana_pencere.h"
#include "arayuz/denetim_paneli.h"
#include "arayuz/ozel_olcu_penceresi.h"
#include "cekirdek/hatalar.h"
#include "cekirdek/ozel_olcu.h"
#include "kabuk/ayarlar.h"
#include "kabuk/ceviri.h"

namespace vesikon {

using ceviri::D;
using ic::metin;

namespace {

// Keeps the list of size templates and carries a change of selection to the rest of the window.
// The combo stores only each template's code; _secili_olcu finds the template again by searching
// the file's list and then the user's own. Every change ends in _sablon_degisti, which stores the
// code and, with a photo open, passes the template to the session and refreshes the view. Adding
// and deleting alter _ozel_olculer, write it out and refill the combo with its signals blocked, so
// they have to call _sablon_degisti themselves.
constexpr std::string_view OZEL_ON_EKI = "ozel_";

// The number after "ozel_", or none (also for one too large to count).
std::optional<unsigned long long> ozel_numarasi(const std::string& kod) {
    if (!kod.starts_with(OZEL_ON_EKI)) return std::nullopt;
    unsigned long long n = 0;
    const char* bas = kod.data() + OZEL_ON_EKI.size();
    const char* son = kod.data() + kod.size();
    // The digits must reach the end of the code: "ozel_12" gives 12, while "ozel_", "ozel_12a" and
    // "ozel_-1" give none.
    const auto [p, hata] = std::from_chars(bas, son, n);
    if (hata != std::errc() || p != son || bas == son) return std::nullopt;
    return n;
}

QString tirnakli(const std::string& cumle) { return QChar(0x201C) + metin(cumle) + QChar(0x201D); }

}  // namespace

QStringList sart_satirlari(const Olcu& o) {
    QStringList satirlar;
    // An empty result means there is nothing to accept, and _toplu_sor relies on that. A template
    // without any status also ends here, since an empty optional differs from "uyari".
    if (o.kullanim_notu.empty() || o.kullanim_durumu != "uyari") return satirlar;
    satirlar << AnaPencere::_sart_ozeti(o);
    for (const std::string& cumle : o.kullanim_notu)
        satirlar << QStringLiteral("\u2022 ") + tirnakli(cumle);
    return satirlar;
}

void AnaPencere::_sablonlari_doldur(const std::optional<std::string>& secili) {
    // Clearing and adding move the current row; without the block each move would run
    // _sablon_degisti and store a choice the user never made.
    const QSignalBlocker engel(_sablon);
    _sablon->clear();
    const Olcu* onceki = nullptr;
    for (const auto* liste : {&_olculer, &_ozel_olculer}) {
        for (const Olcu& o : *liste) {
            // Only neighbours are compared, so each list has to be grouped by tur. A separator
            // takes a row of its own: two templates of one kind and one of the next fill rows 0, 1
            // and 3. Rows are therefore no list indexes, and lookups go by code.
            if (onceki && onceki->tur != o.tur) _sablon->insertSeparator(_sablon->count());
            _sablon->addItem(olcu_adi(o), metin(o.kod));
            onceki = &o;
        }
    }
    const int sira = secili ? _sablon->findData(metin(*secili)) : -1;
    // Row 0 is always the file's first template: no separator comes first.
    _sablon->setCurrentIndex(std::max(sira, 0));
}

// Returns a copy, which stays valid when the lists change afterwards.
Olcu AnaPencere::_secili_olcu() const {
    const QString kod = _sablon->currentData().toString();
    for (const auto* liste : {&_olculer, &_ozel_olculer})
        for (const Olcu& o : *liste)
            if (metin(o.kod) == kod) return o;
    // Reached when no template has the combo's code. _olculer must hold at least one template, as
    // front() on an empty vector is undefined.
    return _olculer.front();
}

QString AnaPencere::olcu_adi(const Olcu& o) {
    return o.ad.empty() ? D(o.ad_anahtari()) : metin(o.ad);
}

std::vector<Olcu> AnaPencere::_ozel_olculeri_oku() {
    std::vector<Olcu> olculer;
    const Json kayitlar = ayarlar::al("ozel_olculer");
    // Only a hand-edited file holds anything but a list here; it counts as none.
    if (!kayitlar.is_array()) return olculer;
    for (const Json& kayit : kayitlar) {
        // The try stands inside the loop, so one bad record is logged and skipped while the others
        // still load.
        try {
            const Json kod = kayit.is_object() && kayit.contains("kod") ? kayit.at("kod") : Json();
            olculer.push_back(ozel_olcu(kod, kayit));
        } catch (const std::exception& hata) {
            ic::ana_gunluk().warning("ozel olcu okunamadi: %s", hata_tur_adi(hata));
        }
    }
    return olculer;
}

// Writes the whole list anew from memory, so it has to run after _ozel_olculer has been changed; a
// stored record that is not in the list does not survive.
void AnaPencere::_ozel_olculeri_yaz() {
    Json kayitlar = Json::array();
    for (const Olcu& o : _ozel_olculer) kayitlar.push_back(ozel_kayit(o));
    ayarlar::ata("ozel_olculer", std::move(kayitlar));
    ayarlar::kaydet();
}

void AnaPencere::_ozel_komutlarini_guncelle() {
    _ozel_sil_eylemi->setEnabled(_secili_olcu().tur == "ozel");
}

void AnaPencere::ozel_olcu_ekle_iste() {
    OzelOlcuPenceresi pencere(this);
    if (pencere.exec() == QDialog::Accepted) ozel_olcu_ekle(pencere.kayit());
}

void AnaPencere::ozel_olcu_ekle(const Json& kayit) {
    unsigned long long en_buyuk = 0;
    for (const Olcu& o : _ozel_olculer)
        if (const auto n = ozel_numarasi(o.kod)) en_buyuk = std::max(en_buyuk, *n);
    // One above the largest number in use, leaving gaps alone: ozel_1 and ozel_3 lead to ozel_4,
    // an empty list to ozel_1. The size is built before the list is touched, so a record that
    // makes ozel_olcu throw changes nothing.
    Olcu yeni = ozel_olcu(Json(std::string(OZEL_ON_EKI) + std::to_string(en_buyuk + 1)), kayit);
    // Copied out now, because the next line moves yeni away and the refill still needs the code.
    const std::string kod = yeni.kod;
    _ozel_olculer.push_back(std::move(yeni));
    _ozel_olculeri_yaz();
    _sablonlari_doldur(kod);
    _sablon_degisti();
}

void AnaPencere::ozel_olcu_sil_iste() {
    const Olcu o = _secili_olcu();
    if (o.tur != "ozel") return;
    QMessageBox kutu(QMessageBox::Question, D("uygulama.ad"),
                     D("ozel.sil.soru", {{"ad", metin(o.ad)}}), QMessageBox::NoButton, this);
    // The name in the question was typed by the user and must not be read as markup.
    kutu.setTextFormat(Qt::PlainText);
    QPushButton* sil = kutu.addButton(D("ozel.sil.sil"), QMessageBox::AcceptRole);
    QPushButton* vazgec = kutu.addButton(D("ozel.sil.vazgec"), QMessageBox::RejectRole);
    // Enter and Escape both lead to the button that keeps the size; deleting takes a deliberate
    // choice.
    kutu.setDefaultButton(vazgec);
    kutu.setEscapeButton(vazgec);
    kutu.exec();
    if (kutu.clickedButton() == sil) ozel_olcu_sil();
}

void AnaPencere::ozel_olcu_sil() {
    const Olcu o = _secili_olcu();
    if (o.tur != "ozel") return;
    // Searched by code, as o is a copy and not the element in the list.
    const auto yer = std::find_if(_ozel_olculer.begin(), _ozel_olculer.end(),
                                  [&](const Olcu& x) { return x.kod == o.kod; });
    if (yer != _ozel_olculer.end()) _ozel_olculer.erase(yer);
    _ozel_olculeri_yaz();
    // The deleted code can't be selected any more, so the choice falls back to row 0.
    _sablonlari_doldur(std::nullopt);
    _sablon_degisti();
}

void AnaPencere::_sablon_degisti() {
    ayarlar::ata("sablon", _sablon->currentData().toString().toStdString());
    _ozel_komutlarini_guncelle();
    // Without a photo, only the stored choice and the delete entry follow the combo.
    if (!_oturum) return;
    _oturum->sablon_sec(_secili_olcu());
    _sart_onayli.reset();
    _sablonu_goster();
    _denetim_alani->sifirla();
    _yenile();
}

void AnaPencere::_sablonu_goster() {
    const Olcu o = _secili_olcu();
    const QLocale yerel;
    QStringList satirlar;
    // Four significant digits, without trailing zeros: 35 stays "35", and 33.867 becomes 33.87
    // with the locale's decimal sign.
    satirlar << D("panel.boyut", {{"en", yerel.toString(o.genislik_mm, 'g', 4)},
                                  {"boy", yerel.toString(o.yukseklik_mm, 'g', 4)}});
    if (o.tur == "genel") {
        satirlar << D("panel.genel_notu");
    } else if (o.tur == "ozel") {
        satirlar << D("panel.ozel_notu");
    } else {
        const QDate tarih = QDate::fromString(metin(o.kontrol_tarihi), Qt::ISODate);
        satirlar << D("panel.kaynak",
                      {{"alan", QUrl(metin(o.kaynak_url)).authority()},
                       {"tarih", yerel.toString(tarih, QStringLiteral("d MMMM yyyy"))}});
    }
    if (const std::string not_ = "sablon." + o.kod + ".not"; ceviri::var_mi(not_))
        satirlar << D(not_);
    _sablon_bilgi->setText(satirlar.join('\n'));

    _kullanim->setText(kullanim_metni());
    const bool notlu = !o.kullanim_notu.empty();
    const bool uyarili = notlu && o.kullanim_durumu == "uyari";
    _sartlar->setVisible(notlu && !uyarili);
    // Closing an open button emits toggled, and _sartlari_ac then hides _kullanim. The line that
    // shows a warning text must therefore come after this one. In the end a warning stands open
    // without a button, another note is folded behind the button, and without a note both are
    // hidden.
    _sartlar->setChecked(false);
    _kullanim->setVisible(uyarili);

    std::string kilavuz;
    // An own size needs both bas_mm and bas_tanimi for a text of its own, otherwise it gets
    // "kilavuz.ozel.aralik_yok". This branch comes first, so an own size with "tepe" leads to
    // "kilavuz.ozel.tepe" and not to the text that quotes a source.
    if (o.tur == "ozel")
        kilavuz = "kilavuz.ozel." + (o.bas_mm && o.bas_tanimi ? *o.bas_tanimi : "aralik_yok");
    else if (o.bas_tanimi == "tepe")
        kilavuz = "kilavuz.tepe";
    else
        kilavuz = "kilavuz." + o.bas_tanimi.value_or("genel");
    _kilavuz->setText(kilavuz == "kilavuz.tepe"
                          ? D("kilavuz.tepe", {{"soz", metin(o.bas_kaynak_sozu)}})
                          : D(kilavuz));
}

QString AnaPencere::kullanim_metni() const {
    const Olcu o = _secili_olcu();
    if (o.kullanim_notu.empty()) return {};
    QStringList satirlar;
    satirlar << D("panel.kullanim." + o.kullanim_durumu.value_or("bilgi"));
    satirlar << _sart_ozeti(o);
    for (const std::string& cumle : o.kullanim_notu) satirlar << tirnakli(cumle);
    if (const std::string not_ = "sablon." + o.kod + ".sart_notu"; ceviri::var_mi(not_))
        satirlar << D(not_);
    return satirlar.join('\n');
}

// A list rather than a string, so that callers can append it with << and a template without a
// summary adds no blank line.
QStringList AnaPencere::_sart_ozeti(const Olcu& o) {
    const std::string anahtar = "sablon." + o.kod + ".ozet";
    return ceviri::var_mi(anahtar) ? QStringList{D(anahtar)} : QStringList{};
}

// Runs for a click by the user and also when _sablonu_goster closes the button.
void AnaPencere::_sartlari_ac(bool acik) {
    _sartlar->setArrowType(acik ? Qt::DownArrow : Qt::RightArrow);
    _kullanim->setVisible(acik);
}

}  // namespace vesikon
