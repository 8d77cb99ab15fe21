// Shared set-up of the theme tests: the theme is applied once per test
// program (a second uygula would add a second following connection), and
// every test ends with the system's scheme in force again.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <algorithm>
#include <cmath>

#include "arayuz/orlavik_tema/renk_semasi.h"
#include "arayuz/orlavik_tema/stil.h"

namespace vesikon::orlavik_tema::test {

// Counts a signal's emissions while it lives.
class SinyalSayaci {
public:
    template <class Nesne, class Sinyal>
    SinyalSayaci(const Nesne* nesne, Sinyal sinyal)
        : _baglanti(QObject::connect(nesne, sinyal, [this] { ++_sayi; })) {}
    ~SinyalSayaci() { QObject::disconnect(_baglanti); }
    SinyalSayaci(const SinyalSayaci&) = delete;
    SinyalSayaci& operator=(const SinyalSayaci&) = delete;

    int sayi() const { return _sayi; }

private:
    int _sayi = 0;
    QMetaObject::Connection _baglanti;
};

// Relative luminance and contrast ratio as WCAG 2.1 defines them.
inline double goreli_parlaklik(const QColor& c) {
    const auto kanal = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * kanal(c.redF()) + 0.7152 * kanal(c.greenF()) + 0.0722 * kanal(c.blueF());
}

inline double karsitlik(const QColor& a, const QColor& b) {
    const double la = goreli_parlaklik(a);
    const double lb = goreli_parlaklik(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

inline void tema_bir_kez_uygula() {
    static const bool uygulandi = [] {
        uygula(*qApp);
        return true;
    }();
    (void)uygulandi;
}

class TemaTesti : public ::testing::Test {
protected:
    void SetUp() override { tema_bir_kez_uygula(); }
    void TearDown() override { SemaIpuclari::ornek()->renk_semasi_ayarla(RenkSemasi::Unknown); }
};

}  // namespace vesikon::orlavik_tema::test
