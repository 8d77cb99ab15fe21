#include "uygulama/baslat.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLibrary>
#include <QLocalServer>
#include <QLocale>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

#include "arayuz/ana_pencere.h"
#include "arayuz/ayarlar_penceresi.h"
#include "arayuz/orlavik_tema/stil.h"
#include "arayuz/tekerlek.h"
#include "kabuk/ayarlar.h"
#include "kabuk/ceviri.h"
#include "kabuk/gunluk.h"
#include "kabuk/korumali_uygulama.h"
#include "kabuk/surum.h"
#include "kabuk/uygulama_simgesi.h"
#include "kabuk/veri_klasoru.h"
#include "kabuk/yollar.h"
#include "sistem/bellek.h"
#include "sistem/goruntu.h"
#include "uygulama/oz_denetim.h"
#include "uygulama/sinyaller.h"
#include "uygulama/tek_ornek.h"

namespace vesikon {

namespace {

constexpr std::string_view OZ_DENETIM = "--oz-denetim";

constexpr auto KIMLIK = "Orlavik.Vesikon";

// The identity the desktop groups the program's windows under: on Windows the
// shell's explicit application id, where the shell has the call; elsewhere the
// desktop entry name, its counterpart there.
void uygulama_kimligi_ata() {
#ifdef Q_OS_WIN
    using Islev = long(__stdcall*)(const wchar_t*);
    if (auto islev = reinterpret_cast<Islev>(QLibrary::resolve(
            QStringLiteral("shell32"), "SetCurrentProcessExplicitAppUserModelID")))
        islev(reinterpret_cast<const wchar_t*>(QString::fromLatin1(KIMLIK).utf16()));
#else
    QGuiApplication::setDesktopFileName(QString::fromLatin1(KIMLIK));
#endif
}

void veri_dizini_olustur() {
    if (const auto red = veri_klasoru::hazirla(yollar::veri_dizini()))
        throw veri_klasoru::KlasorReddedildi(yollar::veri_dizini(), *red);
}

// Before the log can hold a line, the console is the only place to say why
// the start ends; English, as no language file is read yet.
void konsola(const std::string& neden) {
    std::fprintf(stderr, "%s cannot start: %s.\n", std::string(AD).c_str(), neden.c_str());
}

void oz_denetim_konsola(const std::string& neden) {
    std::fprintf(stderr, "%s self-test cannot run: %s.\n", std::string(AD).c_str(), neden.c_str());
}

// Stops the single-instance channel as soon as the window starts to close: a
// second start then finds nobody listening and says so, instead of handing
// its request to a window that is going away; the lock file tells it that
// this one is closing.
class KanalKapatici : public QObject {
public:
    KanalKapatici(QWidget& pencere, tek_ornek::Kilit& kilit, QLocalServer* kanal)
        : _kilit(kilit), _kanal(kanal) {
        pencere.installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* olay) override {
        if (olay->type() != QEvent::Close) return false;
        _kilit.asama_yaz(tek_ornek::Asama::kapaniyor);
        if (_kanal) _kanal->close();
        return false;
    }

private:
    tek_ornek::Kilit& _kilit;
    QLocalServer* const _kanal;
};

int calis(int argc, char** argv, const gunluk::Kaydedici& log) {
    // The self-test: no application object, no lock, no channel, no window.
    const auto son = argv + argc;
    const auto anahtar = std::find(std::min(argv + 1, son), son, OZ_DENETIM);
    if (anahtar != son) {
        int kod = 2;
        if (anahtar + 1 != son)
            kod = oz_denetim::calistir(std::filesystem::path(anahtar[1]));
        else
            oz_denetim_konsola("no folder follows " + std::string(OZ_DENETIM));
        gunluk::cikis("oz_denetim");
        return kod;
    }

    log.info("baslatiliyor");
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    KorumaliUygulama uygulama(argc, argv);
    uygulama.setApplicationName(QString::fromUtf8(AD.data(), AD.size()));
    uygulama.setOrganizationName(QStringLiteral("Orlavik"));
    QObject::connect(&uygulama, &QGuiApplication::commitDataRequest,
                     gunluk::korumali(&_oturum_kapaniyor));

    veri_dizini_olustur();
    const QString kanal_adi = tek_ornek::kanal_adresi(yollar::veri_dizini());
    tek_ornek::Kilit kilit(yollar::veri_dizini() / tek_ornek::KILIT_DOSYASI);
    switch (kilit.al(tek_ornek::KILIT_BEKLEME_MS)) {
        case tek_ornek::Kilit::Durum::alindi:
            kilit.asama_yaz(tek_ornek::Asama::baslatiliyor);
            break;
        case tek_ornek::Kilit::Durum::baskasinda:
            // Whether or not the running one heard it, as before; but a
            // request that did not get through is not silent.
            if (const auto neden = tek_ornek::_ikinci_ornek_cikisi(kanal_adi, log, kilit))
                konsola("it is already running for " + yollar::veri_dizini().string() +
                        ", and its window cannot be brought forward: " + *neden);
            return 0;
        case tek_ornek::Kilit::Durum::alinamadi:
            // Not another instance: a second start's way out would hide it.
            log.error("kilit alinamadi: %s", kilit.neden());
            konsola("the lock file " + (yollar::veri_dizini() / tek_ornek::KILIT_DOSYASI).string() +
                    " " + kilit.aciklama());
            return 1;
    }
    // Only with the lock: for a second start, a temporary file there may be
    // the running instance's settings write in progress.
    veri_klasoru::toparla(yollar::veri_dizini());

    uygulama.setWindowIcon(uygulama_simgesi());
    ayarlar::yukle();
    const std::string dil_kodu = ceviri::dil_sec(ayarlar::al("dil"));
    ceviri::yukle(dil_kodu);
    // Numbers everywhere follow the interface language, Qt's own dialogs too.
    QLocale::setDefault(QLocale(QString::fromStdString(dil_kodu)));
    ceviri::qt_ceviri_yukle(&uygulama, dil_kodu);
    orlavik_tema::uygula(uygulama);
    tema_uygula(ayarlar::al("tema"));
    odagi_gorunur_tut();

    AnaPencere pencere;
    pencere.show();
    sinyaller::KapanisBaglantisi sinyal_kapanisi(pencere);
    pencere.sinyal_sorusu_ata([&] { return sinyal_kapanisi.kapanista_geleni_al(); });
    // Only now: a request can never arrive before there is a window to bring forward.
    QLocalServer* kanal = tek_ornek::kanal_ac(kanal_adi, &uygulama, log);
    if (kanal)
        QObject::connect(kanal, &QLocalServer::newConnection, &pencere,
                         &AnaPencere::one_getir_istegi);
    kilit.asama_yaz(kanal ? tek_ornek::Asama::kanalli : tek_ornek::Asama::kanalsiz);
    const KanalKapatici kanal_kapatici(pencere, kilit, kanal);

    log.info("hazir surum=%s dil=%s", SURUM, dil_kodu);
    const int cikis_kodu = uygulama.exec();
    const bool yazan_bitti = pencere.yazilan_dosyayi_bekle();
    log.info("kapaniyor (kod=%d)", cikis_kodu);
    // The run's waits are over: a start from now on is the first. A thread
    // held in the kernel by a share that stopped answering keeps the process
    // and its open files until the share answers, which the system's own
    // letting go at the end would wait for.
    if (kanal) kanal->close();
    kilit.birak();
    // The writer left on such a folder still runs: nothing may be torn down
    // under it. The settings and the log are written.
    if (!yazan_bitti) std::_Exit(cikis_kodu);
    return cikis_kodu;
}

}  // namespace

void _oturum_kapaniyor(QSessionManager&) { gunluk::cikis("oturum_kapanisi"); }

int main(int argc, char** argv) {
    ayiriciyi_sinirla();
    kutuphaneleri_sustur();
    uygulama_kimligi_ata();
    const gunluk::Kaydedici* log = nullptr;
    try {
        yollar::veri_dizini();
    } catch (const DosyaHatasi&) {
        konsola(
            "there is no place for its data folder: LOCALAPPDATA is not set, XDG_DATA_HOME is no "
            "absolute path, and neither HOME nor the user database gives a home folder");
        return 1;
    } catch (const std::exception& hata) {
        konsola("there is no place for its data folder (" + hata_tur_adi(hata) + ")");
        return 1;
    }
    try {
        log = &gunluk::kur();
    } catch (const veri_klasoru::Reddedildi& red) {
        konsola(red.konsol());
        return 1;
    } catch (const std::exception& hata) {
        konsola("its log cannot be set up (" + hata_tur_adi(hata) + ")");
        return 1;
    } catch (...) {
        konsola("its log cannot be set up");
        return 1;
    }
    try {
        return calis(argc, argv, *log);
    } catch (...) {
        gunluk::yakalanmamis(std::current_exception());
        return 1;
    }
}

}  // namespace vesikon
