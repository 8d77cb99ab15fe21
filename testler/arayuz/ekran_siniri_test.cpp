// A window's first size and place against made-up screens: the size it asks
// for where it fits with its frame, the most that fits where it does not.
#include "arayuz/ekran_siniri.h"

#include <gtest/gtest.h>

#include <QMargins>
#include <QRect>
#include <string>

namespace vesikon {
namespace {

std::string yazi(const QRect& r) {
    return std::to_string(r.width()) + "x" + std::to_string(r.height()) + " at " +
           std::to_string(r.x()) + "," + std::to_string(r.y());
}

TEST(AlanaSigdir, IlkBoyutEkranaGore) {
    const QSize istenen(1100, 720), en_az(800, 560);
    const struct {
        const char* ad;
        QRect icerik;
        QRect alan;
        QRect beklenen;
        // A title bar of 20 and borders of 1, 5 at the bottom (as Openbox
        // draws); none for a window without a frame (none drawn, or none
        // known), which fits by its content.
        QMargins cerceve = QMargins(1, 20, 1, 5);
    } durumlar[] = {
        {"a large screen: as asked, where placed", QRect(300, 100, 1100, 720),
         QRect(0, 0, 1920, 1080), QRect(300, 100, 1100, 720)},
        {"1366x768 without a panel: as asked", QRect(133, 21, 1100, 720), QRect(0, 0, 1366, 768),
         QRect(133, 21, 1100, 720)},
        {"exactly room for it", QRect(1, 20, 1100, 720), QRect(0, 0, 1102, 745),
         QRect(1, 20, 1100, 720)},
        {"1100x720: smaller by the frame both ways", QRect(1, 20, 1100, 720),
         QRect(0, 0, 1100, 720), QRect(1, 20, 1098, 695)},
        {"1366x768 with a panel of 48 below: the status line above it", QRect(133, 20, 1100, 720),
         QRect(0, 0, 1366, 720), QRect(133, 20, 1100, 695)},
        {"a panel above: moved down below it", QRect(133, 20, 1100, 720), QRect(0, 48, 1366, 720),
         QRect(133, 68, 1100, 695)},
        {"fits, but placed with its bottom out: moved up", QRect(200, 400, 1100, 720),
         QRect(0, 0, 1920, 1080), QRect(200, 355, 1100, 720)},
        {"placed out to the left and right: moved in", QRect(-50, 20, 1100, 720),
         QRect(0, 0, 1366, 768), QRect(1, 20, 1100, 720)},
        {"right edge out: moved left", QRect(500, 20, 1100, 720), QRect(0, 0, 1366, 768),
         QRect(265, 20, 1100, 720)},
        {"a second screen to the right", QRect(1400, 20, 1100, 720), QRect(1366, 0, 1024, 768),
         QRect(1367, 20, 1022, 720)},
        {"smaller than the least size: the least size, from the area's corner",
         QRect(40, 60, 1100, 720), QRect(0, 0, 640, 480), QRect(1, 20, 800, 560)},
        {"no frame, exactly room for it", QRect(0, 0, 1100, 720), QRect(0, 0, 1100, 720),
         QRect(0, 0, 1100, 720), QMargins()},
        {"no frame, 1024x600 with a panel of 24 above: the whole area", QRect(0, 0, 1100, 720),
         QRect(0, 24, 1024, 600), QRect(0, 24, 1024, 600), QMargins()},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const QRect sonuc = alana_sigdir(d.icerik, istenen, d.cerceve, d.alan, en_az);
        EXPECT_EQ(sonuc, d.beklenen) << yazi(sonuc);
    }
}

}  // namespace
}  // namespace vesikon
