// The program's one main window: a welcome page until the first photo has
// opened, then the work page with the canvas, the checklist, the side panel
// and the export group. It owns the open photo, the sheet tray and the batch
// queue, and runs at most one worker at a time (the photo opener or a batch
// worker); while one runs, and once it has closed, opening, queue moves,
// save-all and drops are refused. It declares no signals; every slot body is
// guarded, so no error reaches Qt.
#pragma once

#include <QKeySequence>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <opencv2/core.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "arayuz/acma_isi.h"
#include "arayuz/kuyruk.h"
#include "arayuz/oturum.h"
#include "arayuz/sepet.h"
#include "cekirdek/denetim.h"
#include "cekirdek/json_dosya.h"
#include "cekirdek/olculer.h"
#include "kabuk/gunluk.h"

class QAction;
class QBoxLayout;
class QComboBox;
class QDragEnterEvent;
class QDropEvent;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QThread;
class QToolButton;
class QVBoxLayout;

namespace vesikon {

class DenetimAlani;
class HazirlamaIsi;
class IlerlemePenceresi;
class Tuval;
class YazmaIsi;

// Side in logical pixels of the square the check preview fits into.
inline constexpr int _ONIZLEME_KUTUSU = 96;
// The right column is never narrower than this.
inline constexpr int _PANEL_EN_AZ = 360;
// How long closing waits for each running worker, in milliseconds.
inline constexpr int _KAPANIS_BEKLEME_MS = 5000;
// How often the close's waits look for a signal.
inline constexpr int _SON_BEKLEME_ADIMI_MS = 50;

// A group box's vertical layout: margins 12, spacing 8.
QVBoxLayout* _kutu_duzeni(QGroupBox* kutu);
// A row of buttons: spacing 8.
QHBoxLayout* _dugme_satiri();

class AnaPencere : public QMainWindow {
    Q_OBJECT

public:
    // Loads the templates file (its error passes through, so the start ends;
    // an empty file is refused likewise) and the user's sizes, builds the
    // pages and menus and puts back the stored geometry. Not shown here.
    explicit AnaPencere(const std::filesystem::path& olcu_dosyasi = vesikon::olcu_dosyasi());
    // Waits for an opener still running (a window closed by the user has
    // already handed its workers over) and for the writer's last file
    // (yazilan_dosyayi_bekle).
    ~AnaPencere() override;

    // Restores a minimised or maximised window, raises and activates it.
    void one_getir();

    // Closes the window as its close button does, with another exit reason.
    void kapat(std::string_view sebep);
    // What the close's waits for its workers, and the wait for the writer's
    // last file, ask every _SON_BEKLEME_ADIMI_MS: whether a signal asked the
    // program to end since it was last asked. The close's waits then go on,
    // the writer asked to stop after the file it is on; the wait for the
    // writer's last file ends.
    void sinyal_sorusu_ata(std::function<bool()> sinyal_geldi) {
        _sinyal_geldi = std::move(sinyal_geldi);
    }
    // After the close: waits for the file the batch writer was on when the
    // close's wait ran out, and for its count line, as long as the close
    // waits for a worker and only until a signal asks the program to end.
    // False when the writer was left running: the log then says which file
    // it was on, and the process must end without waiting for that thread.
    bool yazilan_dosyayi_bekle();

public slots:
    // For the single-instance server's newConnection: takes the pending
    // connection (read nothing), logs and brings the window to the front.
    void one_getir_istegi();

public:
    // Opening (dialog, one photo; refused while a worker runs).
    void ac_iste();
    void ac(const std::filesystem::path& yol);

    // Templates and the user's sizes.
    Olcu _secili_olcu() const;
    static QString olcu_adi(const Olcu& o);
    static QStringList _sart_ozeti(const Olcu& o);
    QString kullanim_metni() const;
    void ozel_olcu_ekle_iste();
    // GecersizDeger (naming the field) for a record that is no valid size;
    // nothing changes then.
    void ozel_olcu_ekle(const Json& kayit);
    void ozel_olcu_sil_iste();
    void ozel_olcu_sil();

    // The refresh after every change of the open photo, and the panel's
    // commands on the session.
    void _yenile();
    void _ayarla(const std::function<void(Oturum&)>& islem);
    void _cizgiyi_onayla();

    // Saving the framed photo and the 10x15 sheet of it.
    void fotograf_kaydet();
    void sayfa_kaydet();
    // The writers: GoruntuHatasi uzanti, ozgun_dosya, kodlanamadi, yazilamadi.
    void fotograf_yaz(const std::filesystem::path& hedef);
    void sayfa_yaz(const std::filesystem::path& hedef);

    // The sheet tray.
    void sepete_ekle();
    void yerlesim_ac();

    // The batch queue and save-all.
    void coklu_ac_iste();
    void kuyruk_ac(const std::vector<std::filesystem::path>& yollar);
    void kuyruk_git(int sira);
    void hepsini_kaydet();

    // State. Read by the tests; only the window writes it.
    std::vector<Olcu> _olculer;
    std::vector<Olcu> _ozel_olculer;
    std::shared_ptr<Oturum> _oturum;
    cv::Mat _bgr;
    cv::Mat _kucuk;
    double _kucuk_olcek = 1.0;
    // Makes the face detector on first use, in the worker that asks first,
    // and keeps it; every worker holds it, so none outlives what it uses.
    std::shared_ptr<AlgilayiciTutucu> _algilayici;
    AcmaIsi* _is = nullptr;
    std::vector<Bulgu> _bulgular;
    std::optional<double> _fon;
    std::optional<std::string> _sart_onayli;
    Sepet _sepet;
    std::vector<KuyrukOgesi> _kuyruk;
    int _kuyruk_sira = -1;
    QString _kuyruk_sorunu;
    std::optional<std::string> _toplu_sart_onayli;
    QThread* _toplu_is = nullptr;  // a HazirlamaIsi or a YazmaIsi
    QPointer<IlerlemePenceresi> _ilerleme;
    // Set when the window closes: a worker's late report changes nothing.
    bool _kapandi = false;
    // The exit line's reason for the next close.
    std::string _cikis_sebebi = "pencere_menusu";
    std::function<bool()> _sinyal_geldi;
    // The writer left writing its last file by the close.
    QPointer<YazmaIsi> _kalan_yazan;

    // Widgets other parts of the window update.
    QStackedWidget* _sayfalar;
    QLabel* _bos;
    QPushButton* _ac_dugmesi;
    QWidget* _kuyruk_cubugu;
    QLabel* _kuyruk_etiketi;
    QPushButton* _onceki;
    QPushButton* _sonraki;
    QPushButton* _hepsini_dugmesi;
    Tuval* _tuval;
    DenetimAlani* _denetim_alani;
    QScrollArea* _kaydirma;
    QPushButton* _ozet;
    QLabel* _durum;
    QWidget* _sag;
    // Side panel and export group.
    QComboBox* _sablon;
    QLabel* _sablon_bilgi;
    QToolButton* _sartlar;
    QLabel* _kullanim;
    QLabel* _kilavuz;
    QLabel* _kilavuz_durumu;
    std::vector<QPushButton*> _cizgi_dugmeleri;
    QPushButton* _onayla;
    std::vector<QPushButton*> _ayar_dugmeleri;  // zoom in, out, turn left, right, automatic
    QLabel* _onizleme;
    QComboBox* _dpi;
    QPushButton* _fotograf_dugmesi;
    QPushButton* _sayfa_dugmesi;
    // Menu commands whose enabled state follows the window.
    QAction* _ac_eylemi;
    QAction* _fotograf_eylemi;
    QAction* _sayfa_eylemi;
    QAction* _ozel_sil_eylemi;
    // "coklu_ac", "yerlesim", "hepsini_kaydet", "ozel_ekle".
    std::map<std::string, QAction*> _eylemler;

protected:
    void dragEnterEvent(QDragEnterEvent* olay) override;
    void dropEvent(QDropEvent* olay) override;
    void closeEvent(QCloseEvent* olay) override;

private:
    void _arayuz_kur();
    QWidget* _panel_kur();
    QGroupBox* _disa_kur();
    void _menuler_kur();
    QAction* _eylem_ekle(QMenu* menu, const QString& metin,
                         const QKeySequence& kisayol = QKeySequence());
    void _geometri_yukle();
    // What a signal that comes during a bounded wait does.
    enum class SinyalGelince {
        // The wait goes on; a writer is asked to stop after the file it is on.
        yazan_durur,
        // The wait ends, its reason "sinyal".
        bekleme_biter,
    };
    // Waits for the thread at most _KAPANIS_BEKLEME_MS: nullptr once it has
    // ended, else why the wait stopped ("sure" or "sinyal").
    const char* _sinirli_bekle(QThread* is, SinyalGelince sinyal_gelince);

    // Dialog openers.
    void _ayarlari_ac();
    void _konu_ac(std::string_view konu);
    void _kilavuz_ac();
    void _sss_ac();
    void _destek_ac();
    void _hakkinda_ac();

    // Opening.
    std::shared_ptr<YuzAlgilayici> _algilayici_al();
    AlgilayiciAl _algilayici_verici() const;
    // A worker runs, or the window has closed: its run is ending, and a new
    // worker, or the window a save-all opens, would hold it up.
    bool _mesgul() const;
    void _ac(const std::filesystem::path& yol);
    void _acildi(const AcmaSonucu& sonuc);
    void _acilamadi(const QString& kod);
    void _is_bitti();
    static std::vector<std::filesystem::path> _birakilan_dosyalar(const QDropEvent* olay);

    void _dpi_degisti();

    // Templates.
    void _sablonlari_doldur(const std::optional<std::string>& secili);
    std::vector<Olcu> _ozel_olculeri_oku();
    void _ozel_olculeri_yaz();
    void _ozel_komutlarini_guncelle();
    void _sablon_degisti();
    void _sablonu_goster();
    void _sartlari_ac(bool acik);

    // Saving.
    bool _kaydetme_onayi(const Oturum& oturum, const std::vector<Bulgu>& bulgular);
    std::optional<std::filesystem::path> _hedef_sor(const Oturum& oturum, const QString& baslik,
                                                    const QString& ad);
    // The writer gets the photo as it was when the command started: a photo
    // that opens during the question or the dialog changes nothing here.
    using Yazici = void (*)(const Oturum&, const cv::Mat&, const std::filesystem::path&);
    void _kaydet(const QString& baslik, const QString& ad, Yazici yaz);

    // The queue.
    void _kuyruk_cubugunu_guncelle();
    void _kuyruk_durumunu_sakla();
    void _kuyruktan_cikar(const QString& kod);
    QThread* _toplu_isi_bitir();
    void _toplu_hazir(std::vector<Hazir> hazirlar);
    std::vector<int> _toplu_sor(const std::vector<Hazir>& hazirlar, const Olcu& olcu);
    std::optional<std::filesystem::path> _klasor_sor();
    void _toplu_yazildi(int yazilan, int yazilamayan);
};

// The warning sentences of a photo: its findings in a warning state other
// than the usage note, worded now, in checklist order.
QStringList uyari_cumleleri(const std::vector<Bulgu>& bulgular);
// The lines stating a template's conditions when its usage note is a
// warning: the summary, then each sentence quoted after a bullet; else none.
QStringList sart_satirlari(const Olcu& o);

namespace ic {
// The window's logger, "vesikon.arayuz.ana_pencere".
const gunluk::Kaydedici& ana_gunluk();
// UTF-8 text as a QString.
QString metin(std::string_view s);
// A modal warning box titled with the program's name, one OK button; the
// text is shown as plain text, never interpreted.
void uyari_goster(QWidget* ust, const QString& metin);
// Makes `dugme` remember whether its last press came from the mouse.
void basisi_izle(QPushButton* dugme);
// Whether the last press of a button that basisi_izle watches came from the
// mouse rather than the keyboard.
bool fareyle_basildi(const QPushButton* dugme);
// The open dialogs' filter: the readable extensions after "ac.filtre".
QString acma_filtresi();
// Paths chosen in a dialog, as the file system names them.
std::vector<std::filesystem::path> yollar_yap(const QStringList& yollar);
// The warning after a batch that left files unwritten, each by its reason:
// the folder or the disk, or only the names (adi_reddedilen of them).
QString yazilamadi_metni(int yazilamayan, int adi_reddedilen);
}  // namespace ic

}  // namespace vesikon
