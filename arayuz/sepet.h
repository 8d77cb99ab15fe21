// The sheet tray: framed photos of one or more people waiting to be laid out
// together on one print sheet, and the print resolutions the program offers.
// The main window owns the tray and appends to it; the print sheet window
// works on that same list. Nothing of it is ever written to disk.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <opencv2/core.hpp>
#include <string>
#include <vector>

namespace vesikon {

// The offered print resolutions in dpi, in the order the combos list them;
// the first is the fallback.
inline constexpr std::array<int, 2> COZUNURLUKLER{300, 600};

// One person's framed photo, complete when made: it never needs the photo it
// came from again. Only the copy count and the accepted conditions change
// after that.
struct SepetOgesi {
    QString ad;                // the template's display name
    std::string olcu;          // the template's key
    double genislik_mm = 0.0;  // the template's photo size
    double yukseklik_mm = 0.0;
    // Per offered resolution: the framed photo at exactly mm_px of the size
    // at that resolution, 8-bit BGR, so the sheet never rescales it.
    std::map<int, cv::Mat> fotolar;
    // Per offered resolution: the sentences of the findings in a warning
    // state, the usage note excluded.
    std::map<int, QStringList> uyarilar;
    // The lines that state the template's usage conditions; empty when there
    // is nothing to accept.
    QStringList sart;
    std::filesystem::path kaynak;  // the photo it was cut from; never a target
    int adet = 1;
    bool sart_onayli = false;
};

// The tray in order. Entries are shared, never copied: the tray, the sheet
// window's rows and its save path see the same objects, and a row that
// outlives its entry's removal still holds a live one. An entry's position is
// what a layout's `icerik` names, so any change of the list makes older
// layouts stale.
using Sepet = std::vector<std::shared_ptr<SepetOgesi>>;

}  // namespace vesikon
