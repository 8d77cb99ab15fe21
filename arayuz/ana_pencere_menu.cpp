// The File, Tools and Help menus, and the small openers behind the Tools and
// Help entries.
#include <QAction>
#include <QDesktopServices>
#include <QMenu>
#include <QMenuBar>
#include <QUrl>

#include "arayuz/ana_pencere.h"
#include "arayuz/ayarlar_penceresi.h"
#include "arayuz/hakkinda.h"
#include "arayuz/yardim.h"
#include "kabuk/baglantilar.h"
#include "kabuk/ceviri.h"
#include "kabuk/log_klasoru.h"

namespace vesikon {

using ceviri::D;
using gunluk::korumali;

// Fills the menu bar and joins each entry to a method of the window or to a small opener at the
// end. _eylem_ekle makes every action a child of the window. Actions whose state changes later
// stay reachable, in members of their own or in the _eylemler map under a text key; the others
// live on in local pointers only while the menus are built. The side panel has to exist before
// _menuler_kur runs, because the last step of the Tools menu reads the template combo.
QAction* AnaPencere::_eylem_ekle(QMenu* menu, const QString& metin, const QKeySequence& kisayol) {
    auto* eylem = new QAction(metin, this);
    // A standard key for which the platform has no binding also arrives here as an empty sequence,
    // so such an entry simply goes without a shortcut.
    if (!kisayol.isEmpty()) eylem->setShortcut(kisayol);
    menu->addAction(eylem);
    return eylem;
}

void AnaPencere::_menuler_kur() {
    QMenu* dosya = menuBar()->addMenu(D("menu.dosya"));
    _ac_eylemi = _eylem_ekle(dosya, D("menu.dosya.ac"), QKeySequence::Open);
    connect(_ac_eylemi, &QAction::triggered, this, korumali([this] { ac_iste(); }));
    _eylemler["coklu_ac"] =
        _eylem_ekle(dosya, D("menu.dosya.coklu_ac"), QKeySequence(QStringLiteral("Ctrl+Shift+O")));
    // The map's operator[] would insert a null action under a key not yet filled, so the
    // assignment comes first and both lines must spell the key alike.
    connect(_eylemler["coklu_ac"], &QAction::triggered, this,
            korumali([this] { coklu_ac_iste(); }));
    dosya->addSeparator();
    _fotograf_eylemi = _eylem_ekle(dosya, D("menu.dosya.fotograf_kaydet"), QKeySequence::Save);
    connect(_fotograf_eylemi, &QAction::triggered, this, korumali([this] { fotograf_kaydet(); }));
    _sayfa_eylemi = _eylem_ekle(dosya, D("menu.dosya.sayfa_kaydet"),
                                QKeySequence(QStringLiteral("Ctrl+Shift+S")));
    connect(_sayfa_eylemi, &QAction::triggered, this, korumali([this] { sayfa_kaydet(); }));
    _eylemler["yerlesim"] =
        _eylem_ekle(dosya, D("menu.dosya.yerlesim"), QKeySequence(QStringLiteral("Ctrl+L")));
    connect(_eylemler["yerlesim"], &QAction::triggered, this, korumali([this] { yerlesim_ac(); }));
    // _kuyruk_cubugunu_guncelle looks this key up with at(), which throws when it is missing:
    // rename it in both places, and build the menus before the queue bar is first updated.
    _eylemler["hepsini_kaydet"] = _eylem_ekle(dosya, D("menu.dosya.hepsini_kaydet"),
                                              QKeySequence(QStringLiteral("Ctrl+Alt+S")));
    connect(_eylemler["hepsini_kaydet"], &QAction::triggered, this,
            korumali([this] { hepsini_kaydet(); }));
    dosya->addSeparator();
    QAction* cikis = _eylem_ekle(dosya, D("menu.dosya.cikis"), QKeySequence::Quit);
    connect(cikis, &QAction::triggered, this, korumali([this] { close(); }));

    // With neither a photo nor a queue at the start there is nothing to save. The last of these
    // four follows the queue, through _kuyruk_cubugunu_guncelle.
    _fotograf_eylemi->setEnabled(false);
    _sayfa_eylemi->setEnabled(false);
    _eylemler["yerlesim"]->setEnabled(false);
    _eylemler["hepsini_kaydet"]->setEnabled(false);

    QMenu* araclar = menuBar()->addMenu(D("menu.araclar"));
    _eylemler["ozel_ekle"] = _eylem_ekle(araclar, D("menu.araclar.ozel_ekle"));
    connect(_eylemler["ozel_ekle"], &QAction::triggered, this,
            korumali([this] { ozel_olcu_ekle_iste(); }));
    _ozel_sil_eylemi = _eylem_ekle(araclar, D("menu.araclar.ozel_sil"));
    connect(_ozel_sil_eylemi, &QAction::triggered, this,
            korumali([this] { ozel_olcu_sil_iste(); }));
    araclar->addSeparator();
    QAction* ayarlar = _eylem_ekle(araclar, D("menu.araclar.ayarlar"));
    connect(ayarlar, &QAction::triggered, this, korumali([this] { _ayarlari_ac(); }));
    // Sets the first state of the delete entry from the selected template, so it needs both
    // _ozel_sil_eylemi from above and a filled _sablon.
    _ozel_komutlarini_guncelle();

    QMenu* yardim = menuBar()->addMenu(D("menu.yardim"));
    QAction* kilavuz = _eylem_ekle(yardim, D("menu.yardim.kilavuz"), QKeySequence::HelpContents);
    connect(kilavuz, &QAction::triggered, this, korumali([this] { _kilavuz_ac(); }));
    QAction* sss = _eylem_ekle(yardim, D("menu.yardim.sss"));
    connect(sss, &QAction::triggered, this, korumali([this] { _sss_ac(); }));
    yardim->addSeparator();
    QAction* log = _eylem_ekle(yardim, D("menu.yardim.log_klasoru"));
    connect(log, &QAction::triggered, this, korumali([] { log_klasoru_ac(); }));
    QAction* destek = _eylem_ekle(yardim, D("menu.yardim.destek"));
    connect(destek, &QAction::triggered, this, korumali([this] { _destek_ac(); }));
    yardim->addSeparator();
    QAction* hakkinda = _eylem_ekle(yardim, D("menu.yardim.hakkinda"));
    connect(hakkinda, &QAction::triggered, this, korumali([this] { _hakkinda_ac(); }));
}

void AnaPencere::_ayarlari_ac() {
    AyarlarPenceresi pencere(this);
    pencere.exec();
}

void AnaPencere::_konu_ac(std::string_view konu) { yardim_ac(konu, this); }

// With a photo open the guide starts at the topic about the photo, otherwise at the one for
// beginners.
void AnaPencere::_kilavuz_ac() { _konu_ac(_oturum ? "fotograf" : "baslarken"); }

// Whether a program takes the link is not checked: nothing to tell the user.
void AnaPencere::_sss_ac() { QDesktopServices::openUrl(QUrl(baglantilar::sss_url())); }

void AnaPencere::_destek_ac() { QDesktopServices::openUrl(QUrl(baglantilar::destek_postasi())); }

void AnaPencere::_hakkinda_ac() {
    HakkindaPenceresi pencere(this);
    pencere.exec();
}

}  // namespace vesikon
