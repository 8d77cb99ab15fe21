/*
 * Builds the main window's widget tree and brings the window to its starting state. The
 * constructor loads the data first, then builds pages and menus, adds the status line and restores
 * the geometry last. _arayuz_kur stacks two pages, a welcome page and a work page with the canvas
 * and checklist on the left and a fixed-width column on the right. Widgets report through signals
 * to the window's commands, and the pointers kept in members let the other methods update them
 * later.
 */
#include "arayuz/ana_pencere.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>

#include "arayuz/denetim_paneli.h"
#include "arayuz/ekran_siniri.h"
#include "arayuz/orlavik_tema/orlavik_tema.h"
#include "arayuz/tuval.h"
#include "cekirdek/hatalar.h"
#include "kabuk/ceviri.h"

namespace vesikon {

using ceviri::D;
using orlavik_tema::BOSLUK_12;
using orlavik_tema::BOSLUK_16;
using orlavik_tema::BOSLUK_8;

namespace ic {

const gunluk::Kaydedici& ana_gunluk() {
    static const gunluk::Kaydedici kaydedici = gunluk::kaydedici("arayuz.ana_pencere");
    return kaydedici;
}

QString metin(std::string_view s) {
    // The length is passed because a string_view need not end in a null character.
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

void uyari_goster(QWidget* ust, const QString& metin) {
    QMessageBox kutu(QMessageBox::Warning, D("uygulama.ad"), metin, QMessageBox::Ok, ust);
    kutu.setTextFormat(Qt::PlainText);
    // exec() runs a nested event loop, so other events, even the window's close, can be handled
    // before this returns; callers must not assume unchanged state afterwards.
    kutu.exec();
}

}  // namespace ic

// Constructed on the box, the layout belongs to it at once; the caller only adds widgets.
QVBoxLayout* _kutu_duzeni(QGroupBox* kutu) {
    auto* duzen = new QVBoxLayout(kutu);
    duzen->setContentsMargins(BOSLUK_12, BOSLUK_12, BOSLUK_12, BOSLUK_12);
    duzen->setSpacing(BOSLUK_8);
    return duzen;
}

// The row has no parent yet: the caller must add it to a layout, which then owns it.
QHBoxLayout* _dugme_satiri() {
    auto* satir = new QHBoxLayout;
    satir->setSpacing(BOSLUK_8);
    return satir;
}

AnaPencere::AnaPencere(const std::filesystem::path& olcu_dosyasi) : QMainWindow(nullptr) {
    setWindowTitle(D("uygulama.ad"));
    setMinimumSize(800, 560);
    resize(1100, 720);
    // Without this Qt delivers no drag or drop events to dragEnterEvent and dropEvent.
    setAcceptDrops(true);

    _olculer = yukle(olcu_dosyasi);
    // Every selection falls back to the file's first template.
    if (_olculer.empty()) throw GecersizDeger("sablon dosyasi bos");
    _ozel_olculer = _ozel_olculeri_oku();
    _algilayici = std::make_shared<AlgilayiciTutucu>();

    _arayuz_kur();
    _menuler_kur();

    // The header gives _durum no initial value, so code run by the two builders above must not
    // touch it; it is valid only from here on.
    _durum = new QLabel(D("durum.hazir"));
    _durum->setTextFormat(Qt::PlainText);
    statusBar()->addWidget(_durum, 1);

    _geometri_yukle();
    // A stored place, put back with its size, stays as it was stored.
    if (!testAttribute(Qt::WA_Moved)) ilk_boyutu_sigdir(this);
}

void AnaPencere::_arayuz_kur() {
    _sayfalar = new QStackedWidget;

    auto* bos = new QWidget;
    auto* bos_duzeni = new QVBoxLayout(bos);
    bos_duzeni->setContentsMargins(BOSLUK_16, BOSLUK_16, BOSLUK_16, BOSLUK_16);
    bos_duzeni->setSpacing(BOSLUK_8);
    // This stretch and its twin after the button share the spare height, which keeps the welcome
    // block vertically centred.
    bos_duzeni->addStretch();
    _bos = new QLabel(D("ana.bos"));
    _bos->setTextFormat(Qt::PlainText);
    _bos->setAlignment(Qt::AlignCenter);
    _bos->setWordWrap(true);
    bos_duzeni->addWidget(_bos);
    auto* gizlilik = new QLabel(D("ana.bos.gizlilik"));
    gizlilik->setTextFormat(Qt::PlainText);
    gizlilik->setAlignment(Qt::AlignCenter);
    gizlilik->setWordWrap(true);
    gizlilik->setForegroundRole(QPalette::PlaceholderText);
    bos_duzeni->addWidget(gizlilik);
    bos_duzeni->addSpacing(BOSLUK_8);
    _ac_dugmesi = new orlavik_tema::BirincilDugme(D("ana.ac"));
    connect(_ac_dugmesi, &QPushButton::clicked, this, gunluk::korumali([this] { ac_iste(); }));
    bos_duzeni->addWidget(_ac_dugmesi, 0, Qt::AlignHCenter);
    bos_duzeni->addStretch();
    // Becomes index 0, the page a QStackedWidget shows first.
    _sayfalar->addWidget(bos);

    auto* calisma = new QWidget;
    auto* duzen = new QHBoxLayout(calisma);
    duzen->setContentsMargins(BOSLUK_16, BOSLUK_16, BOSLUK_16, BOSLUK_16);
    duzen->setSpacing(BOSLUK_16);

    auto* sol = new QVBoxLayout;
    sol->setSpacing(BOSLUK_16);
    // A widget rather than a bare layout, so that one hide() removes the label and all the buttons
    // together and leaves their space to the canvas.
    _kuyruk_cubugu = new QWidget;
    auto* kuyruk_duzeni = new QHBoxLayout(_kuyruk_cubugu);
    kuyruk_duzeni->setContentsMargins(0, 0, 0, 0);
    kuyruk_duzeni->setSpacing(BOSLUK_8);
    _kuyruk_etiketi = new QLabel;
    _kuyruk_etiketi->setTextFormat(Qt::PlainText);
    _onceki = new QPushButton(D("toplu.onceki"));
    _onceki->setShortcut(QKeySequence(QStringLiteral("Ctrl+PgUp")));
    // The position is read at the click, not when connecting: at 3 this asks for 2. The lambda
    // itself checks no bounds.
    connect(_onceki, &QPushButton::clicked, this,
            gunluk::korumali([this] { kuyruk_git(_kuyruk_sira - 1); }));
    _sonraki = new QPushButton(D("toplu.sonraki"));
    _sonraki->setShortcut(QKeySequence(QStringLiteral("Ctrl+PgDown")));
    connect(_sonraki, &QPushButton::clicked, this,
            gunluk::korumali([this] { kuyruk_git(_kuyruk_sira + 1); }));
    _hepsini_dugmesi = new QPushButton(D("toplu.hepsini_kaydet"));
    connect(_hepsini_dugmesi, &QPushButton::clicked, this,
            gunluk::korumali([this] { hepsini_kaydet(); }));
    kuyruk_duzeni->addWidget(_kuyruk_etiketi);
    kuyruk_duzeni->addWidget(_onceki);
    kuyruk_duzeni->addWidget(_sonraki);
    kuyruk_duzeni->addStretch();
    kuyruk_duzeni->addWidget(_hepsini_dugmesi);
    _kuyruk_cubugu->hide();
    sol->addWidget(_kuyruk_cubugu);

    _tuval = new Tuval;
    connect(_tuval, &Tuval::degisti, this, gunluk::korumali([this] { _yenile(); }));
    // The only stretch in this column: the canvas takes the spare height, while the checklist
    // below keeps to what it needs.
    sol->addWidget(_tuval, 1);

    auto* denetim_kutusu = new QGroupBox(D("denetim.baslik"));
    _denetim_alani = new DenetimAlani;
    _kutu_duzeni(denetim_kutusu)->addWidget(_denetim_alani);
    // The checklist grows once a drag or a held key is over, never under
    // the cursor.
    connect(_tuval, &Tuval::hareket_basladi, this,
            gunluk::korumali([this] { _denetim_alani->buyumeyi_beklet(true); }));
    // Counterpart of the hold set at hareket_basladi; without it the checklist would stay held
    // after the first drag.
    connect(_tuval, &Tuval::hareket_bitti, this,
            gunluk::korumali([this] { _denetim_alani->buyumeyi_beklet(false); }));
    sol->addWidget(denetim_kutusu);
    duzen->addLayout(sol, 1);

    _kaydirma = new QScrollArea;
    _kaydirma->setWidgetResizable(true);
    // With no horizontal bar, a panel wider than the viewport would be cut off out of reach; the
    // column width computed below prevents that.
    _kaydirma->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _kaydirma->setFrameShape(QFrame::NoFrame);
    // The panel's controls are the stops; the area only follows them.
    _kaydirma->setFocusPolicy(Qt::NoFocus);

    // Both parts are built before the column's width is set, since their minimum size hints depend
    // on their contents. Only the panel goes into the scroll area; the export group stays outside
    // it and so remains in view.
    QWidget* panel = _panel_kur();
    QGroupBox* disa = _disa_kur();
    _kaydirma->setWidget(panel);

    _ozet = new QPushButton;
    connect(_ozet, &QPushButton::clicked, this,
            gunluk::korumali([this] { _denetim_alani->uyariya_git(); }));

    // Computed once: later changes of the window's width go to the canvas.
    // The scroll bar's room is kept even while none shows, so the panel
    // never needs a horizontal one.
    _sag = new QWidget;
    // The widest need wins. With a panel hint of 340, a bar of 14 and an export group of 300, the
    // 354 falls short and the floor of 360 applies; a panel hint of 380 gives 394.
    _sag->setFixedWidth(std::max(
        {_PANEL_EN_AZ, disa->minimumSizeHint().width(),
         panel->minimumSizeHint().width() + _kaydirma->verticalScrollBar()->sizeHint().width()}));
    auto* sag_duzen = new QVBoxLayout(_sag);
    sag_duzen->setContentsMargins(0, 0, 0, 0);
    sag_duzen->setSpacing(BOSLUK_16);
    sag_duzen->addWidget(_kaydirma, 1);
    sag_duzen->addWidget(_ozet);
    sag_duzen->addWidget(disa);
    duzen->addWidget(_sag, 0);

    // Becomes index 1, the number _acildi passes to setCurrentIndex; a page inserted earlier would
    // make it show the wrong one.
    _sayfalar->addWidget(calisma);
    // The window now owns the stack and everything placed in it, so the member pointers are never
    // deleted by hand.
    setCentralWidget(_sayfalar);
}

}  // namespace vesikon
