// Saving a whole queue in two worker threads: the preparer makes every
// queued photo's JPEG and findings in memory, the writer puts the chosen
// ones into a folder under free names. Each serves one run, touches no
// widget and reports only by its signals, the last of which (bitti) always
// comes, before the thread's finished().
#pragma once

#include <QThread>
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "arayuz/acma_isi.h"
#include "arayuz/kuyruk.h"
#include "cekirdek/olculer.h"

namespace vesikon {

// The results of one preparation, handed over whole: a queued signal copies
// its argument, and a batch's JPEGs are too many to hold twice.
using HazirListesi = std::shared_ptr<std::vector<Hazir>>;

// Signals: ilerleme(done, total) after each photo handled, then bitti with
// one result per photo handled, in queue order; the receiver owns them and
// may take their bytes.
class HazirlamaIsi : public QThread {
    Q_OBJECT

public:
    HazirlamaIsi(std::vector<KuyrukOgesi> kuyruk, Olcu olcu, int dpi, AlgilayiciAl algilayici_al,
                 QObject* ust = nullptr);

    // The template of this run, read by the window afterwards.
    const Olcu olcu;

    // Stops the run before its next photo; a photo begun is finished. Any
    // thread, any time, any number of times.
    void iptal() { _iptal.store(true); }
    // Stays true once asked, also after the run.
    bool iptal_edildi() const { return _iptal.load(); }

signals:
    void ilerleme(int yapilan, int toplam);
    void bitti(const vesikon::HazirListesi& hazirlar);

protected:
    // Logs on "vesikon.arayuz.toplu"; no error leaves it.
    void run() override;

private:
    const std::vector<KuyrukOgesi> _kuyruk;
    const int _dpi;
    const AlgilayiciAl _algilayici_al;
    std::atomic<bool> _iptal{false};
};

// Writes every job, never replacing a file, until asked to stop between two
// files; each job's bytes are freed once its file is done. Signal:
// bitti(written, not written), whatever happened to each file.
class YazmaIsi : public QThread {
    Q_OBJECT

public:
    // The encoded JPEG and the name stem its file takes (cikti_adi).
    using Is = std::pair<std::string, std::string>;

    YazmaIsi(std::vector<Is> isler, std::filesystem::path klasor, QObject* ust = nullptr);

    // Stops the run before its next file; the file in progress is finished.
    // Any thread, any time.
    void durdur() { _dur.store(true); }
    // The 1-based place among the jobs of the file being written, 0 between
    // files; and the number of jobs. Any thread.
    int yazilan_dosya() const { return _yazilan.load(); }
    int toplam() const { return static_cast<int>(_isler.size()); }
    // How many of the files not written failed only for their names: the
    // folder took the bytes but no name they could take. Final at bitti.
    int adi_reddedilen() const { return _adi_reddedilen.load(); }

signals:
    void bitti(int yazilan, int yazilamayan);

protected:
    // Logs on "vesikon.arayuz.toplu"; no error leaves it.
    void run() override;
    // One job's file under a free name (yeni_dosyaya_yaz); on the worker's
    // thread.
    virtual void dosya_yaz(std::string_view veri, const std::filesystem::path& klasor,
                           const std::filesystem::path& taban);

private:
    std::vector<Is> _isler;
    const std::filesystem::path _klasor;
    std::atomic<bool> _dur{false};
    std::atomic<int> _yazilan{0};
    std::atomic<int> _adi_reddedilen{0};
};

// The writer's jobs for the chosen places, in their order: each photo's
// bytes move from its result into its job, never copied.
std::vector<YazmaIsi::Is> yazma_isleri(std::vector<Hazir> hazirlar, const std::vector<int>& secilen,
                                       const std::string& olcu_kodu);

}  // namespace vesikon

Q_DECLARE_METATYPE(vesikon::HazirListesi)
