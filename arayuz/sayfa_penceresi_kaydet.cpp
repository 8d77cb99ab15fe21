// Saving the laid-out sheet: the warnings question person by person, the
// target, the writer, and the report in the log and, on failure, in a box.
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <algorithm>
#include <string>
#include <vector>

#include "arayuz/ekran_siniri.h"
#include "arayuz/kaydetme_penceresi.h"
#include "arayuz/sayfa_penceresi.h"
#include "cekirdek/hatalar.h"
#include "kabuk/ceviri.h"
#include "kabuk/gunluk.h"
#include "sistem/goruntu.h"
#include "sistem/jpeg.h"
#include "sistem/sayfa_ciz.h"

namespace vesikon {

using ceviri::D;

namespace {

// A function-local static, so the logger is fetched on first use rather than during static
// initialisation, and the one object serves the calls after that.
const gunluk::Kaydedici& kayit() {
    static const gunluk::Kaydedici k = gunluk::kaydedici("arayuz.sayfa_penceresi");
    return k;
}

// Called by the writers only once a layout exists; the save flow checks
// that first.
constexpr char YERLESIM_YOK[] = "sayfa yerlesmiyor";

}  // namespace

// The extension passed along also completes the suggested file name and the filter key: "jpg"
// gives "vesikon-sayfa.jpg" and "kaydet.filtre.jpg".
void SayfaPenceresi::jpg_kaydet() { _kaydet("jpg", &SayfaPenceresi::jpg_yaz); }

void SayfaPenceresi::pdf_kaydet() { _kaydet("pdf", &SayfaPenceresi::pdf_yaz); }

// Runs layout check, question, target and writer in that order; the first three end the save
// silently, without a log line. Only a GoruntuHatasi from the writer is reported here.
void SayfaPenceresi::_kaydet(std::string_view uzanti,
                             void (SayfaPenceresi::*yaz)(const std::filesystem::path&)) {
    // The layout is tested first, so nothing is asked about a sheet that cannot be written.
    if (!yerlesim() || !_onay()) return;
    const std::optional<std::filesystem::path> hedef = _hedef_sor(uzanti);
    if (!hedef) return;
    try {
        (this->*yaz)(*hedef);
    } catch (const GoruntuHatasi& hata) {
        // The error code completes the text key: ozgun_dosya from _ozgun_degil is looked up as
        // "goruntu.hata.ozgun_dosya".
        kayit().info("sayfa kaydedilemedi: %s", hata.kod());
        QMessageBox::warning(this, D("uygulama.ad"), D("goruntu.hata." + hata.kod()));
        return;
    }
    // The layout is computed anew for its box count and dereferenced unchecked, relying on tray,
    // counts and paper being as they were at the check above.
    kayit().info("sayfa kaydedildi: %s, %d kutu, dpi=%d", uzanti,
                 static_cast<int>(yerlesim()->kutular.size()), dpi());
}

// Returns true when the save may go on, either because nothing needs asking or because the user
// chose to save.
bool SayfaPenceresi::_onay() {
    const int d = dpi();
    const QLocale yerel;
    QStringList bolumler;
    for (std::size_t i = 0; i < _sepet.size(); ++i) {
        const SepetOgesi& oge = *_sepet[i];
        // Warnings are kept per resolution, so the same entry may have some at one dpi and none at
        // another.
        const QStringList& uyarilar = oge.uyarilar.at(d);
        if (uyarilar.isEmpty()) continue;
        QStringList satirlar{
            D("sayfa.uyari.kisi",
              {{"sira", yerel.toString(static_cast<int>(i) + 1)}, {"ad", oge.ad}})};
        for (const QString& cumle : uyarilar) satirlar << QStringLiteral("• ") + cumle;
        bolumler << satirlar.join('\n');
    }

    // The pointers share the tray's entries, so the acceptance set at the end reaches the tray
    // itself.
    std::vector<std::shared_ptr<SepetOgesi>> sartli;
    for (const auto& oge : _sepet)
        if (!oge->sart.isEmpty()) sartli.push_back(oge);
    // Warnings are asked about on every save, conditions only until accepted. Once a box is due,
    // though, it lists the accepted conditions again too.
    if (bolumler.isEmpty() &&
        std::ranges::all_of(sartli, [](const auto& oge) { return oge->sart_onayli; }))
        return true;

    // One section per template, in the order the templates first occur,
    // worded from that template's last entry.
    std::vector<std::string> olculer;
    for (const auto& oge : sartli)
        if (std::ranges::find(olculer, oge->olcu) == olculer.end()) olculer.push_back(oge->olcu);
    for (const std::string& olcu : olculer) {
        // Searching backwards finds the last entry: for templates A, B, A the A section is worded
        // from the third. Each template came from this same list, so the search cannot miss.
        const auto son = std::ranges::find_if(sartli.rbegin(), sartli.rend(),
                                              [&](const auto& oge) { return oge->olcu == olcu; });
        const SepetOgesi& oge = **son;
        bolumler << D("sayfa.uyari.sart", {{"ad", oge.ad}}) + '\n' + oge.sart.join('\n');
    }

    // However many entries have warnings, the box stays on the screen.
    SiganMesajKutusu kutu(QMessageBox::Warning, D("uygulama.ad"), D("kaydet.uyari.giris"),
                          QMessageBox::NoButton, this);
    kutu.setTextFormat(Qt::PlainText);
    // Must come before the lookup below, since Qt creates the informative label when this text is
    // set.
    kutu.setInformativeText(bolumler.join(QStringLiteral("\n\n")));
    // Template names may be the user's own: never read as markup.
    if (auto* bilgi = kutu.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        bilgi->setTextFormat(Qt::PlainText);
    QPushButton* kaydet = kutu.addButton(D("kaydet.uyari.kaydet"), QMessageBox::AcceptRole);
    QPushButton* geri = kutu.addButton(D("kaydet.uyari.geri"), QMessageBox::RejectRole);
    // Enter and Escape both go back, so saving despite the warnings takes a deliberate choice.
    kutu.setDefaultButton(geri);
    kutu.setEscapeButton(geri);
    kutu.exec();
    if (kutu.clickedButton() != kaydet) return false;
    // Acceptance holds even if the target question is then cancelled or the writing fails.
    for (const auto& oge : sartli) oge->sart_onayli = true;
    return true;
}

std::optional<std::filesystem::path> SayfaPenceresi::_hedef_sor(std::string_view uzanti) {
    const std::string tur(uzanti);
    const QString yol = kaydetme_yeri_sor(this, D("kaydet.baslik.yerlesim"),
                                          QString::fromStdString("vesikon-sayfa." + tur),
                                          D("kaydet.filtre." + tur), QString::fromStdString(tur));
    // An empty path means no target was chosen; _kaydet then stops without a report.
    if (yol.isEmpty()) return std::nullopt;
    return std::filesystem::path(QFile::encodeName(yol).toStdString());
}

void SayfaPenceresi::_ozgun_degil(const std::filesystem::path& hedef) const {
    for (const auto& oge : _sepet)
        if (ayni_dosya(hedef, oge->kaynak)) throw GoruntuHatasi("ozgun_dosya");
}

// The source check comes before the drawing, so a refused target costs no rendering.
void SayfaPenceresi::jpg_yaz(const std::filesystem::path& hedef) {
    _ozgun_degil(hedef);
    const std::optional<cv::Mat> resim = sayfa_goruntusu(dpi());
    if (!resim) throw GecersizDeger(YERLESIM_YOK);
    // The namespace is needed: inside the class the plain name finds this one-argument member and
    // hides the free function.
    vesikon::jpg_yaz(*resim, hedef, dpi());
}

void SayfaPenceresi::pdf_yaz(const std::filesystem::path& hedef) {
    _ozgun_degil(hedef);
    const std::optional<Sayfa> sayfa = yerlesim();
    if (!sayfa) throw GecersizDeger(YERLESIM_YOK);
    // Photos and page are given the same dpi, and both come from the current tray.
    vesikon::pdf_yaz(sepet_fotolari(_sepet, dpi()), *sayfa, hedef, dpi());
}

}  // namespace vesikon
