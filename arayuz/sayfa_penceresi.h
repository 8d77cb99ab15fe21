// The print sheet window: the tray laid out on a chosen paper (four named
// papers or a custom size), one row per entry with its copies and a remove
// button, the print resolution, a status line, a live preview, and saving the
// sheet as a JPEG or a one-page PDF. It works on the main window's tray list
// itself; entries, counts and accepted conditions outlive the window, the
// paper and resolution choices do not. It never accepts, only closes.
#pragma once

#include <QDialog>
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>
#include <opencv2/core.hpp>
#include <optional>
#include <string_view>
#include <vector>

#include "arayuz/sayfa_modeli.h"
#include "arayuz/sepet.h"
#include "cekirdek/sayfa.h"

class QComboBox;
class QLabel;
class QPushButton;
class QResizeEvent;
class QScrollArea;
class QShortcut;
class QShowEvent;
class QVBoxLayout;

namespace vesikon {

class MmKutusu;
class SayiKutusu;

class SayfaPenceresi : public QDialog {
    Q_OBJECT

public:
    // `sepet` must outlive the window. `dpi` is the resolution chosen at
    // start (the first offered one when it is not offered).
    // `acik_fotografi_ekle` appends the photo open in the main window to
    // `sepet`; empty when no photo is open, which leaves the add button off.
    SayfaPenceresi(Sepet& sepet, int dpi, std::function<void()> acik_fotografi_ekle = {},
                   QWidget* ust = nullptr);

    // The chosen paper: the custom boxes' values for the custom paper (a
    // side whose text was refused holds the one confirmed before), else the
    // named paper as stored.
    Kagit kagit() const;
    // The chosen print resolution, one of COZUNURLUKLER.
    int dpi() const;
    // Chooses a paper by code and, when both are given, puts the sizes into
    // the custom boxes (clamped and rounded as the boxes do). The code must
    // be one the paper choice holds.
    void kagit_sec(std::string_view kod, std::optional<double> en_mm = std::nullopt,
                   std::optional<double> boy_mm = std::nullopt);
    // Sets the count of the entry at `sira` and rebuilds the rows, which
    // clamps it to the row's range.
    void adet_ata(int sira, int adet);
    // The tray on the chosen paper, or none when empty, too much, or a
    // number the user typed (a custom side, a count) was refused.
    std::optional<Sayfa> yerlesim() const;
    // The laid-out sheet drawn at `dpi` (an offered resolution), or none.
    std::optional<cv::Mat> sayfa_goruntusu(int dpi) const;
    // Empties the tray without asking.
    void bosalt();
    // Removes the entry at `sira`; later entries move up.
    void kaldir(int sira);

    // The save buttons: question, target, writing, report.
    void jpg_kaydet();
    void pdf_kaydet();
    // The writers: refuse a target that is any entry's source photo
    // (GoruntuHatasi ozgun_dosya) before anything else, then write through
    // the image-file services; a failed write leaves what was at the target.
    void jpg_yaz(const std::filesystem::path& hedef);
    void pdf_yaz(const std::filesystem::path& hedef);

protected:
    void showEvent(QShowEvent* olay) override;
    void resizeEvent(QResizeEvent* olay) override;

private:
    void _kagit_degisti();
    void _ekle_tiklandi();
    void _satirlari_kur();
    void _adet_degisti(const std::shared_ptr<SepetOgesi>& oge, int deger);
    void _yenile();
    void _tepsiyi_sigdir();
    void _durumu_sigdir();
    bool _ozel_secili() const;

    // A box whose text was refused, and what the status line says of it:
    // the custom paper's sides (one line for both), then the copies.
    struct Sorun {
        SayiKutusu* kutu;
        QString metin;
    };
    std::vector<Sorun> _sorunlar() const;
    // The rows' copies boxes, in tray order.
    std::vector<SayiKutusu*> _adet_kutulari() const;
    // Where the focus goes when the control holding it turns off or goes:
    // the first control that takes the next step (a refused box to mend,
    // adding to an empty tray, the paper), never one that closes the window.
    QWidget* _sonraki_adim() const;
    // Turns a control on or off; one that holds the focus passes it on first.
    void _ac(QWidget* denetim, bool acik);

    // Where the keyboard focus stands in the rows: the row's position and
    // whether on its remove button (else on its copies box).
    struct SatirOdagi {
        int sira;
        bool kaldir;
    };
    std::optional<SatirOdagi> _satir_odagi() const;
    void _odagi_yerlestir(SatirOdagi odak);

    void _kaydet(std::string_view uzanti,
                 void (SayfaPenceresi::*yaz)(const std::filesystem::path&));
    bool _onay();
    std::optional<std::filesystem::path> _hedef_sor(std::string_view uzanti);
    void _ozgun_degil(const std::filesystem::path& hedef) const;

    QShortcut* _f1;
    Sepet& _sepet;
    std::function<void()> _acik_fotografi_ekle;
    QLabel* _onizleme;
    QComboBox* _kagit;
    Kagit _ozel_kagit = OZEL_KAGIT_ILK;
    MmKutusu* _en;
    MmKutusu* _boy;
    QComboBox* _dpi;
    QVBoxLayout* _sag;
    QScrollArea* _tepsi;
    QVBoxLayout* _satirlar;
    QLabel* _durum;
    QPushButton* _ekle;
    QPushButton* _bosalt;
    QPushButton* _jpg;
    QPushButton* _pdf;
    QPushButton* _kapat;
};

}  // namespace vesikon
