#include "arayuz/kaydetme_penceresi.h"

#include <QFileDialog>
#include <QStringList>

namespace vesikon {

QString kaydetme_yeri_sor(QWidget* ust, const QString& baslik, const QString& baslangic,
                          const QString& filtre, const QString& uzanti) {
    // What getSaveFileName sets up, which offers no default suffix.
    QFileDialog pencere(ust, baslik, baslangic, filtre);
    pencere.setAcceptMode(QFileDialog::AcceptSave);
    pencere.setSupportedSchemes({QStringLiteral("file")});
    pencere.setDefaultSuffix(uzanti);
    if (pencere.exec() != QDialog::Accepted) return {};
    return pencere.selectedFiles().value(0);
}

}  // namespace vesikon
