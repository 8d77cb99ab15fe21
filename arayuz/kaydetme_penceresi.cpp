#include "arayuz/kaydetme_penceresi.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>

#include "kabuk/ceviri.h"

namespace vesikon {

using ceviri::D;

namespace {

// Qt's own rule for a default suffix: only a name without any dot gets one.
QString uzanti_ekle(const QString& yol, const QString& uzanti) {
    const QFileInfo bilgi(yol);
    if (bilgi.fileName().contains(u'.') || bilgi.isDir()) return yol;
    return yol + u'.' + uzanti;
}

bool degistirilsin_mi(QWidget* ust, const QString& baslik, const QString& ad) {
    QMessageBox kutu(QMessageBox::Warning, baslik, D("kaydet.degistir", {{"ad", ad}}),
                     QMessageBox::Yes | QMessageBox::No, ust);
    kutu.setTextFormat(Qt::PlainText);
    kutu.setDefaultButton(QMessageBox::No);
    kutu.setEscapeButton(QMessageBox::No);
    return kutu.exec() == QMessageBox::Yes;
}

}  // namespace

QString kaydetme_yeri_sec(const DosyaSecimi& sec, const DegistirmeOnayi& degistir_mi,
                          const QString& baslangic, const QString& uzanti) {
    QString yazilan = baslangic;
    for (;;) {
        yazilan = sec(yazilan);
        if (yazilan.isEmpty()) return {};
        const QString hedef = uzanti_ekle(yazilan, uzanti);
        // A link counts as a file even when it points nowhere.
        const QFileInfo bilgi(hedef);
        if (hedef == yazilan || !(bilgi.exists() || bilgi.isSymLink()) ||
            degistir_mi(bilgi.fileName()))
            return hedef;
    }
}

QString kaydetme_yeri_sor(QWidget* ust, const QString& baslik, const QString& baslangic,
                          const QString& filtre, const QString& uzanti) {
    const auto sec = [&](const QString& baslangic_dosyasi) {
        // What getSaveFileName sets up. No default suffix: a platform dialog
        // would add it only after asking about the name as typed.
        QFileDialog pencere(ust, baslik, baslangic_dosyasi, filtre);
        pencere.setAcceptMode(QFileDialog::AcceptSave);
        pencere.setSupportedSchemes({QStringLiteral("file")});
        if (pencere.exec() != QDialog::Accepted) return QString();
        return pencere.selectedFiles().value(0);
    };
    return kaydetme_yeri_sec(
        sec, [&](const QString& ad) { return degistirilsin_mi(ust, baslik, ad); }, baslangic,
        uzanti);
}

}  // namespace vesikon
