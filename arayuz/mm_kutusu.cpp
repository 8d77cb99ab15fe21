#include "arayuz/mm_kutusu.h"

#include <QLocale>
#include <QStringView>

namespace vesikon {

namespace {

struct Okunan {
    QValidator::State durum;
    double deger = 0.0;
};

// Digits in any of the locale's scripts, at most one decimal separator ('.'
// or the locale's own), nothing else; blanks around it are ignored.
Okunan oku(const QString& metin, const QLocale& yerel, int ondalik, double en_az, double en_cok) {
    const QString ayirac = yerel.decimalPoint();
    const QStringView yazi = QStringView(metin).trimmed();
    QString c_bicimi;
    bool basamak_var = false;
    bool ayirac_var = false;
    int ondalik_basamak = 0;
    for (qsizetype i = 0; i < yazi.size();) {
        const QStringView kalan = yazi.mid(i);
        const qsizetype ayirac_boyu = kalan.startsWith(ayirac) ? ayirac.size()
                                      : kalan.front() == u'.'  ? 1
                                                               : 0;
        if (ayirac_boyu > 0) {
            if (ayirac_var) return {QValidator::Invalid};
            ayirac_var = true;
            c_bicimi += u'.';
            i += ayirac_boyu;
            continue;
        }
        const int rakam = kalan.front().digitValue();
        if (rakam < 0) return {QValidator::Invalid};
        basamak_var = true;
        if (ayirac_var && ++ondalik_basamak > ondalik) return {QValidator::Invalid};
        c_bicimi += QChar(u'0' + rakam);
        ++i;
    }
    if (!basamak_var) return {QValidator::Intermediate};
    const double deger = QLocale::c().toDouble(c_bicimi);
    // More digits only make a number larger; one below the range may still
    // be on its way.
    if (deger > en_cok) return {QValidator::Invalid};
    if (deger < en_az) return {QValidator::Intermediate, deger};
    return {QValidator::Acceptable, deger};
}

}  // namespace

MmKutusu::MmKutusu(QWidget* ust) : QDoubleSpinBox(ust) {}

QValidator::State MmKutusu::validate(QString& metin, int&) const {
    return oku(metin, locale(), decimals(), minimum(), maximum()).durum;
}

double MmKutusu::valueFromText(const QString& metin) const {
    const Okunan o = oku(metin, locale(), decimals(), minimum(), maximum());
    return o.durum == QValidator::Invalid ? value() : o.deger;
}

QString MmKutusu::textFromValue(double deger) const {
    QLocale yerel = locale();
    yerel.setNumberOptions(yerel.numberOptions() | QLocale::OmitGroupSeparator);
    return yerel.toString(deger, 'f', decimals());
}

void MmKutusu::fixup(QString&) const {}

}  // namespace vesikon
