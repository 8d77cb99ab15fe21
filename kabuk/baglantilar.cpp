/*
 * Joins the build-time site root to one of two page paths, chosen by the active language at each
 * call, and forms the mail link from the support address.
 */
#include "kabuk/baglantilar.h"

#include "kabuk/ceviri.h"

namespace vesikon::baglantilar {

const std::string_view TEMEL = VESIKON_SITE;
const std::string_view DESTEK_EPOSTA = VESIKON_POSTA;

namespace {
// Both paths must begin with "/", since TEMEL ends without one and nothing is put between them.
QString sayfa(std::string_view turkce, std::string_view diger) {
    const auto yol = ceviri::etkin_dil() == "tr" ? turkce : diger;
    return QString::fromUtf8(TEMEL.data(), TEMEL.size()) +
           QString::fromUtf8(yol.data(), yol.size());
}
}  // namespace

QString gizlilik_url() { return sayfa("/tr/vesikon/gizlilik.html", "/vesikon/privacy.html"); }

QString lisanslar_url() { return sayfa("/tr/vesikon/lisanslar.html", "/vesikon/licenses.html"); }

QString sss_url() { return sayfa("/tr/vesikon/#sss", "/vesikon/#sss"); }

QString destek_postasi() {
    return "mailto:" + QString::fromUtf8(DESTEK_EPOSTA.data(), DESTEK_EPOSTA.size()) +
           "?subject=Vesikon";
}

}  // namespace vesikon::baglantilar
