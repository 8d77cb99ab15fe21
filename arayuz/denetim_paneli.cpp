/*
 * Words findings as translated sentences and shows them as rows in a scroll area that controls its
 * own asked height. DenetimAlani::goster passes the findings to the panel, which keeps a copy and
 * rebuilds its rows; only then does _olc measure them, since it needs the finished rows. The
 * result, _istenen, reaches the surrounding layout through sizeHint, and the scroll bar is
 * switched by comparing the rows' height with the height really given. A theme change rebuilds the
 * rows from the kept copy without measuring again.
 */
#include "arayuz/denetim_paneli.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <map>

#include "arayuz/orlavik_tema/belirtecler.h"
#include "arayuz/orlavik_tema/simge.h"
#include "arayuz/orlavik_tema/stil.h"
#include "kabuk/ceviri.h"
#include "kabuk/gunluk.h"

namespace vesikon {

using ceviri::D;
using namespace orlavik_tema;

namespace {

// Values shown with exactly one decimal.
constexpr std::array<std::string_view, 3> _ONDALIKLI{"olculen", "sapma", "egim"};

// Built on the first call. A new state needs an entry here before a finding may carry it, because
// _yeniden_ciz throws on a state it cannot find.
const std::map<std::string_view, QString, std::less<>>& _SIMGELER() {
    static const std::map<std::string_view, QString, std::less<>> simgeler{
        {ARALIKTA, QStringLiteral("checkmark_circle")},
        {UYGUN, QStringLiteral("checkmark_circle")},
        {ARALIK_DISI, QStringLiteral("error_circle")},
        {UYARI, QStringLiteral("warning")},
        {BILGI, QStringLiteral("info")},
    };
    return simgeler;
}

bool uyari_mi(std::string_view durum) {
    return std::ranges::find(UYARI_DURUMLARI, durum) != UYARI_DURUMLARI.end();
}

// The order of the tests matters: a "sapma" stored as the integer 2 must meet the name test first
// to show one decimal, not a bare 2. Another real such as 12.3456 becomes four digits, 12.35 with
// a decimal point. Values that are neither number nor text, such as true or null, appear as their
// JSON text.
QString goster_metni(const std::string& ad, const Json& deger, const QLocale& yerel) {
    if (std::ranges::find(_ONDALIKLI, ad) != _ONDALIKLI.end() && deger.is_number())
        return yerel.toString(deger.get<double>(), 'f', 1);
    if (deger.is_number_float()) return yerel.toString(deger.get<double>(), 'g', 4);
    if (deger.is_number_integer()) return yerel.toString(deger.get<qlonglong>());
    if (deger.is_string()) return QString::fromStdString(deger.get<std::string>());
    return QString::fromStdString(deger.dump());
}

}  // namespace

QString bulgu_metni(const Bulgu& bulgu) {
    // A "kullanim" finding gets the sentence with a summary only if a text exists for its size;
    // otherwise it falls through to its own key like the rest. contains comes first because
    // reading a missing key of a const JSON object is undefined.
    if (bulgu.kod == "kullanim" && bulgu.alanlar.contains("olcu") &&
        bulgu.alanlar["olcu"].is_string()) {
        const std::string ozet = "sablon." + bulgu.alanlar["olcu"].get<std::string>() + ".ozet";
        if (ceviri::var_mi(ozet)) return D("denetim.kullanim.ozetli", {{"ozet", D(ozet)}});
    }
    const QLocale yerel;
    ceviri::Alanlar alanlar;
    for (const auto& [ad, deger] : bulgu.alanlar.items())
        alanlar.emplace_back(ad, goster_metni(ad, deger, yerel));
    return D(bulgu.anahtar, alanlar);
}

QString durum_adi(std::string_view durum) { return D("denetim.durum." + std::string(durum)); }

// Five states give four names, as ARALIKTA and UYGUN share an icon. The lookup is dereferenced
// directly, so each state listed here must be in _SIMGELER.
QStringList denetim_simgeleri() {
    QStringList adlar;
    for (const std::string_view durum : {ARALIKTA, UYGUN, ARALIK_DISI, UYARI, BILGI}) {
        const QString& ad = _SIMGELER().find(durum)->second;
        if (!adlar.contains(ad)) adlar << ad;
    }
    return adlar;
}

DenetimPaneli::DenetimPaneli(QWidget* ust) : QWidget(ust), _duzen(new QVBoxLayout(this)) {
    _duzen->setContentsMargins(0, 0, 0, 0);
    _duzen->setSpacing(BOSLUK_4);
    setAccessibleName(D("denetim.baslik"));
    connect(tema_degisti_sinyali(), &TemaSinyalleri::degisti, this,
            gunluk::korumali([this] { _yeniden_ciz(); }));
}

void DenetimPaneli::goster(const std::vector<Bulgu>& bulgular) {
    // The copy lets a theme change redraw the rows without the caller.
    _bulgular = bulgular;
    _yeniden_ciz();
}

std::vector<std::pair<QString, QString>> DenetimPaneli::satirlar() const {
    std::vector<std::pair<QString, QString>> sonuc;
    for (const Bulgu& b : _bulgular)
        sonuc.emplace_back(QString::fromStdString(b.durum), bulgu_metni(b));
    return sonuc;
}

QStringList DenetimPaneli::uyarilar() const {
    QStringList sonuc;
    // Filters on the raw state code, not on its translated name, so the result does not depend on
    // the language.
    for (const auto& [durum, metin] : satirlar())
        if (uyari_mi(durum.toStdString())) sonuc << metin;
    return sonuc;
}

QWidget* DenetimPaneli::ilk_uyari_satiri() const {
    for (std::size_t i = 0; i < _bulgular.size(); ++i) {
        if (!uyari_mi(_bulgular[i].durum)) continue;
        // A build that failed part-way left fewer rows than findings.
        const QLayoutItem* oge = _duzen->itemAt(static_cast<int>(i));
        return oge ? oge->widget() : nullptr;
    }
    return nullptr;
}

void DenetimPaneli::_yeniden_ciz() {
    // The old rows leave the layout at once and are deleted later, so the
    // layout never holds rows of two lists.
    while (QLayoutItem* oge = _duzen->takeAt(0)) {
        if (QWidget* w = oge->widget()) {
            // deleteLater leaves the row a child of the panel until the event loop runs; unhidden,
            // it would still be painted meanwhile.
            w->hide();
            w->deleteLater();
        }
        // takeAt hands over the layout item, and deleting that does not delete its widget.
        delete oge;
    }
    for (const Bulgu& bulgu : _bulgular) {
        // What can fail comes first, before any widget exists.
        const auto simge_adi = _SIMGELER().find(bulgu.durum);
        if (simge_adi == _SIMGELER().end())
            throw GecersizDeger("bilinmeyen bulgu durumu: " + bulgu.durum);
        // The icon is drawn to pixels here, which is why new theme colours need a rebuild.
        const QPixmap resim = simge(simge_adi->second).pixmap(20, 20);
        const QString cumle = bulgu_metni(bulgu);

        auto* satir = new QWidget;
        auto* duzen = new QHBoxLayout(satir);
        duzen->setContentsMargins(0, 0, 0, 0);
        duzen->setSpacing(BOSLUK_8);

        auto* isaret = new QLabel;
        isaret->setPixmap(resim);
        isaret->setAlignment(Qt::AlignTop);
        isaret->setContentsMargins(0, BOSLUK_4 / 2, 0, 0);

        auto* metin = new QLabel(cumle);
        metin->setTextFormat(Qt::PlainText);
        metin->setWordWrap(true);
        metin->setTextInteractionFlags(Qt::TextSelectableByMouse);
        metin->setAccessibleName(durum_adi(bulgu.durum) + QStringLiteral(": ") + metin->text());

        duzen->addWidget(isaret);
        duzen->addWidget(metin, 1);
        _duzen->addWidget(satir);
        // A widget not yet shown counts as empty in its layout, and Qt would show this one only
        // later, from the event loop. DenetimAlani::goster measures right after the rebuild and
        // would miss the row.
        satir->show();
    }
}

DenetimAlani::DenetimAlani(QWidget* ust) : QScrollArea(ust), liste(new DenetimPaneli) {
    setWidget(liste);
    // The panel follows the viewport's width, so long sentences wrap and no horizontal bar is
    // needed.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setAccessibleName(D("denetim.baslik"));
    // No Tab stop, it holds nothing to act on; uyariya_git still gives it
    // the focus, from where the keys scroll it.
    setFocusPolicy(Qt::NoFocus);
}

void DenetimAlani::goster(const std::vector<Bulgu>& bulgular) {
    liste->goster(bulgular);
    _olc();
}

void DenetimAlani::sifirla() {
    // Zero makes _olc accept whatever height it finds, even a smaller one or during a hold.
    _istenen = 0;
    _olc();
}

void DenetimAlani::uyariya_git() {
    if (QWidget* satir = liste->ilk_uyari_satiri()) ensureWidgetVisible(satir, 0, BOSLUK_8);
    setFocus();
}

int DenetimAlani::_gereken() const {
    // Leaving the scroll bar out of the width keeps the answer independent of the bar; otherwise
    // showing it could wrap the text taller and so justify itself. heightForWidth is -1 when
    // nothing in the layout wraps, as with an empty list, and the size hint serves instead.
    const int w = std::max(1, width() - 2 * frameWidth());
    const int boy = liste->heightForWidth(w);
    return boy >= 0 ? boy : liste->sizeHint().height();
}

void DenetimAlani::_olc() {
    const int gereken = _gereken();
    // With 120 asked for, rows needing 90 change nothing and rows needing 150 raise it to 150,
    // unless growth is held.
    if ((gereken > _istenen && !_beklet) || _istenen == 0) {
        _istenen = gereken;
        updateGeometry();
    }
    _cubugu_ayarla();
}

void DenetimAlani::buyumeyi_beklet(bool beklet) {
    _beklet = beklet;
    // Catches up on growth that was skipped during the hold.
    if (!_beklet) _olc();
}

void DenetimAlani::_cubugu_ayarla() {
    // Uses the actual height, since the layout may grant less than was asked: rows of 200 in an
    // inner height of 180 turn the bar on.
    const bool sigiyor = _gereken() <= height() - 2 * frameWidth();
    setVerticalScrollBarPolicy(sigiyor ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
}

QSize DenetimAlani::sizeHint() const {
    return {QScrollArea::sizeHint().width(),
            std::max(_EN_AZ_YUKSEKLIK, _istenen) + 2 * frameWidth()};
}

QSize DenetimAlani::minimumSizeHint() const {
    // Stays small however long the list is, so many findings lead to scrolling and do not force
    // the window taller.
    return {QScrollArea::minimumSizeHint().width(), _EN_AZ_YUKSEKLIK};
}

void DenetimAlani::resizeEvent(QResizeEvent* olay) {
    gunluk::korumali([this, olay] {
        QScrollArea::resizeEvent(olay);
        // The event is the viewport's, whose width also changes when the
        // scroll bar comes or goes; only a new width of the area itself may
        // let the asked height shrink, or the photo above would jump.
        if (width() != _son_genislik) {
            // Stored before sifirla, which may switch the scroll bar and so cause another viewport
            // resize; that one must find the width unchanged and take the other branch.
            _son_genislik = width();
            sifirla();
        } else {
            _cubugu_ayarla();
        }
    })();
}

}  // namespace vesikon
