// Addresses of the maker's pages about the product, in the interface
// language, and the support mail link. Nothing here opens them.
#pragma once

#include <QString>
#include <string_view>

namespace vesikon::baglantilar {

// Build settings (CMake VESIKON_SITE and VESIKON_POSTA): the site's root
// address (https, no trailing slash), which is also its home page, and the
// support mail address.
extern const std::string_view TEMEL;
extern const std::string_view DESTEK_EPOSTA;

// Turkish pages when the active language is "tr", English ones otherwise;
// computed anew at every call.
QString gizlilik_url();
QString lisanslar_url();
QString sss_url();
// "mailto:<address>?subject=Vesikon", the same in every language.
QString destek_postasi();

}  // namespace vesikon::baglantilar
