/*
 * Checks the photo canvas from outside: the pixels it paints, the mapping between photo points and
 * widget pixels, and the way mouse, wheel and key events become session changes and signals. Tests
 * send synthetic Qt events to a canvas that shares its session with the test, then read that
 * session, the signal count or a rendered image. Painting tests render over black and compare
 * single pixels with colours blended from the active theme. Gesture tests also run the event loop,
 * because a key gesture may end a short while after the key release.
 */
#include "arayuz/tuval.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <functional>

#include "arayuz/acma_isi.h"
#include "arayuz/orlavik_tema/stil.h"
#include "cekirdek/hatalar.h"
#include "cekirdek/kok.h"
#include "sistem/algilama.h"
#include "sistem/goruntu.h"
#include "testler/arayuz/oturum_deneme.h"
#include "testler/ornekler.h"

namespace vesikon {
namespace {

using deneme::dik_yuz;
using deneme::sablon;

// Without a face the session gets no landmarks and a face count of 0, and it then frames the photo
// on substitute points. The photo size is always 1200 x 1600 here, whatever the size of the pixmap
// shown later.
std::shared_ptr<Oturum> yeni_oturum(bool yuz_var = true, const Olcu& olcu = sablon("tepe")) {
    return std::make_shared<Oturum>("girdi.jpg", 1200, 1600,
                                    yuz_var ? std::optional(dik_yuz()) : std::nullopt,
                                    yuz_var ? 1 : 0, olcu);
}

QPixmap duz_pixmap(int g, int y, QColor renk = QColor(128, 128, 128)) {
    QPixmap p(g, y);
    p.fill(renk);
    return p;
}

// A 600 x 600 canvas on a 1200 x 1600 photo: s = 0.375, ox = 75, oy = 0.
struct Sahne {
    // The size is set before goster, and the numbers above hold only for 600 x 600. Tests that use
    // fixed widget positions such as (5, 5) or (80, 590) rely on them.
    Tuval tuval;
    // Shared with the canvas, so a test can change the session directly and see the change in the
    // next rendering, or send an event and read the result here.
    std::shared_ptr<Oturum> oturum;
    int sinyal = 0;

    explicit Sahne(std::shared_ptr<Oturum> o = yeni_oturum(), QPixmap p = duz_pixmap(1200, 1600))
        : oturum(std::move(o)) {
        tuval.resize(600, 600);
        tuval.goster(p, oturum);
        // Connected after goster, so the count starts with the scene already set up. The lambda
        // keeps `this`, so a Sahne must stay at its address for as long as the canvas can signal.
        QObject::connect(&tuval, &Tuval::degisti, [this] { ++sinyal; });
    }

    void fare(QEvent::Type tur, QPointF p, Qt::MouseButton dugme = Qt::LeftButton,
              Qt::MouseButtons basili = Qt::LeftButton) {
        // Qt wants both the button that caused the event and the set still held down. The defaults
        // describe a left press; moves and releases have to pass their own values.
        QMouseEvent olay(tur, p, tuval.mapToGlobal(p), dugme, basili, Qt::NoModifier);
        QApplication::sendEvent(&tuval, &olay);
    }
    void surukle(QPointF bas, QPointF son) {
        fare(QEvent::MouseButtonPress, bas);
        // A move has no causing button but still reports the left one as held, and the release
        // reports none held. One call therefore gives exactly one move, which tests count as one
        // degisti when something was grabbed.
        fare(QEvent::MouseMove, son, Qt::NoButton);
        fare(QEvent::MouseButtonRelease, son, Qt::LeftButton, Qt::NoButton);
    }
    // Whether the canvas kept the key (false: handed on to the base handler).
    bool tus(int tus, Qt::KeyboardModifiers degistirici = Qt::NoModifier) {
        // A key event starts out accepted and QWidget's own handler ignores it, so the flag after
        // delivery tells whether the canvas handled the key itself.
        QKeyEvent olay(QEvent::KeyPress, tus, degistirici);
        QApplication::sendEvent(&tuval, &olay);
        return olay.isAccepted();
    }
    void teker(int y) {
        // The pixel delta is left empty and only the angle delta is filled, in eighths of a
        // degree: 120 is one notch of a common wheel.
        QWheelEvent olay(QPointF(300, 300), tuval.mapToGlobal(QPointF(300, 300)), {}, {0, y},
                         Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&tuval, &olay);
    }
    QImage resim() {
        QImage r(tuval.size(), QImage::Format_RGB32);
        // Black shows through wherever the canvas paints nothing. The empty render flags also
        // leave out the window background, so half-transparent layers in the margin blend with
        // this black and their colour can be computed.
        r.fill(Qt::black);
        tuval.render(&r, {}, {}, QWidget::RenderFlags());
        return r;
    }
    QPointF cizgi_ortasi() const {
        // Read anew on each call, so the result follows the line after a drag. A point kept from
        // before the drag may no longer be on the line.
        const auto [a, b] = tuval.cizgi_uclari();
        return (a + b) / 2;
    }
};

// `alt` blended over `ust` at alpha a (out of 255).
QColor karisim(QColor ust, int a, QColor alt) {
    // Source-over blending of one channel, kept on the 0 to 255 scale; the division by 255 below
    // brings it to the 0 to 1 that fromRgbF takes. With u = 255, a = 175 and b = 0 it gives 175.
    auto k = [&](int u, int b) { return (u * a + b * (255 - a)) / 255.0; };
    return QColor::fromRgbF(k(ust.red(), alt.red()) / 255, k(ust.green(), alt.green()) / 255,
                            k(ust.blue(), alt.blue()) / 255);
}

// Compares channel by channel with a tolerance, as painting rounds to 8 bits and may differ by a
// few steps from the exact blend. The actual colour name goes into the message because a single
// channel says little.
void renk_yakin(QColor gercek, QColor beklenen, int pay = 3) {
    EXPECT_NEAR(gercek.red(), beklenen.red(), pay) << gercek.name().toStdString();
    EXPECT_NEAR(gercek.green(), beklenen.green(), pay) << gercek.name().toStdString();
    EXPECT_NEAR(gercek.blue(), beklenen.blue(), pay) << gercek.name().toStdString();
}

// Pixels close to `renk` in a band around a horizontal line at y, right half
// of the line (the label stands on the left).
int bantta(const QImage& r, QPointF a, QPointF b, QColor renk) {
    int adet = 0;
    // Only a.y() sets the rows, so the line has to be level. Stopping 2 px before b keeps the end
    // of the line out of the count.
    for (int x = static_cast<int>((a.x() + b.x()) / 2); x < static_cast<int>(b.x()) - 2; ++x)
        for (int y = static_cast<int>(a.y()) - 2; y <= static_cast<int>(a.y()) + 2; ++y) {
            const QColor c = r.pixelColor(x, y);
            // The three channel differences are added up: 13 off in each channel makes 39 and
            // counts, 14 in each makes 42 and does not. This lets softened line pixels in while
            // telling the theme colours apart.
            if (std::abs(c.red() - renk.red()) + std::abs(c.green() - renk.green()) +
                    std::abs(c.blue() - renk.blue()) <
                40)
                ++adet;
        }
    return adet;
}

TEST(PixmapYap, KanallarDegisirVeKopyaKendininkidir) {
    QPixmap p;
    {
        // OpenCV keeps channels as blue, green, red, so this scalar is pure red; a missed swap
        // would show up as blue. The matrix dies at the end of this block, before the pixmap is
        // read, so the pixmap must own its pixels.
        const cv::Mat kirmizi(1, 1, CV_8UC3, cv::Scalar(0, 0, 255));
        p = pixmap_yap(kirmizi);
    }
    ASSERT_EQ(p.size(), QSize(1, 1));
    EXPECT_EQ(p.toImage().pixelColor(0, 0), QColor(255, 0, 0));

    // A view into a larger image, rows not contiguous: as a contiguous copy.
    cv::Mat buyuk(40, 50, CV_8UC3);
    cv::randu(buyuk, 0, 256);
    // The view is 13 pixels wide, 39 bytes, but its rows lie 150 bytes apart as in the parent.
    // Code that took the rows as packed would slant the picture, which the comparison with the
    // packed clone catches.
    const cv::Mat gorunum = buyuk(cv::Rect(7, 5, 13, 11));
    ASSERT_FALSE(gorunum.isContinuous());
    EXPECT_EQ(pixmap_yap(gorunum).toImage(), pixmap_yap(gorunum.clone()).toImage());
    // pixelColor takes x then y while at takes row then column, so (3, 2) and (2, 3) name the same
    // pixel. The channel indexes run 2, 1, 0 to turn BGR into RGB.
    EXPECT_EQ(pixmap_yap(gorunum).toImage().pixelColor(3, 2),
              QColor(gorunum.at<cv::Vec3b>(2, 3)[2], gorunum.at<cv::Vec3b>(2, 3)[1],
                     gorunum.at<cv::Vec3b>(2, 3)[0]));

    // An empty matrix and a four-channel one are refused with an exception rather than turned into
    // an empty or miscoloured pixmap.
    EXPECT_THROW(pixmap_yap(cv::Mat()), GecersizDeger);
    EXPECT_THROW(pixmap_yap(cv::Mat(2, 2, CV_8UC4)), GecersizDeger);
}

TEST(Tuval, KurulusVeGorunum) {
    Tuval t;
    EXPECT_EQ(t.minimumSize(), QSize(320, 240));
    EXPECT_EQ(t.focusPolicy(), Qt::StrongFocus);
    EXPECT_TRUE(t.hasMouseTracking());
    EXPECT_EQ(t.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(t.sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
    EXPECT_FALSE(t.accessibleName().isEmpty());
    EXPECT_FALSE(t.accessibleDescription().isEmpty());

    t.resize(1000, 800);
    t.goster(duz_pixmap(400, 300),
             std::make_shared<Oturum>("a.jpg", 400, 300, std::nullopt, 0, sablon("tepe")));
    // The smaller of 1000 / 400 = 2.5 and 800 / 300 = 2.67 is the scale, so the whole photo fits.
    // The width is then used up, and the height left over, 800 - 750 = 50, is split into 25 above
    // and 25 below.
    EXPECT_EQ(t._gorunum(), (Tuval::Gorunum{2.5, 0.0, 25.0}));
    // The last point lies above the photo: the mapping must not clamp, or points outside the photo
    // would not survive the way there and back.
    for (const Nokta p : {Nokta{0, 0}, Nokta{123.4, 56.7}, Nokta{399.9, -3.2}}) {
        const Nokta geri = t._goruntu_noktasi(t.ekran_noktasi(p));
        EXPECT_NEAR(geri.x, p.x, 1e-9);
        EXPECT_NEAR(geri.y, p.y, 1e-9);
    }
    // 400 * 2.5 = 1000 across and 300 * 2.5 + 25 = 775 down: the photo's far corner, with the
    // lower margin below it.
    EXPECT_EQ(t.ekran_noktasi({400, 300}), QPointF(1000, 775));
}

TEST(Tuval, OturumVeyaResimYokkenHicbirSeyCizilmez) {
    Sahne s;
    // A widget gets keyboard focus only when it is visible and its window is active, and both take
    // effect through events. Without these steps the focus mark would not be in the picture taken
    // below.
    s.tuval.show();
    QApplication::setActiveWindow(&s.tuval);
    s.tuval.setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(s.tuval.hasFocus());
    const QImage odakli = s.resim();

    QImage bos(s.tuval.size(), QImage::Format_RGB32);
    bos.fill(Qt::black);
    // The canvas still has the focus here, so equality with the black image also shows that the
    // focus mark is left out when there is no pixmap. The next case does the same for a missing
    // session.
    s.tuval.goster(QPixmap(), s.oturum);
    EXPECT_EQ(s.resim(), bos);
    s.tuval.goster(duz_pixmap(1200, 1600), nullptr);
    EXPECT_EQ(s.resim(), bos);

    // With both, the focus mark stands at the widget's edge (the margin
    // beside the photo is otherwise only dimmed).
    s.tuval.goster(duz_pixmap(1200, 1600), s.oturum);
    // Both pixels lie in the left margin, which is 75 px wide, and would have the same dimmed
    // colour but for the focus mark. The image compared is the one taken before the pixmap was
    // removed.
    const QColor kenar = odakli.pixelColor(1, 300);
    const QColor ic = odakli.pixelColor(10, 300);
    EXPECT_NE(kenar, ic);
    s.tuval.hide();
}

TEST(Tuval, KatmanlarinRenkleri) {
    // Expected colours come from the active theme rather than from fixed values, so a changed
    // palette does not break the test as long as the canvas uses the same tokens and alphas.
    const auto& b = orlavik_tema::etkin_belirtecler();
    const QColor gri(128, 128, 128), zemin(b.zemin), vurgu(b.vurgu), uyari(b.uyari);
    Sahne s;
    const QImage r = s.resim();
    const QPolygonF cerceve = s.tuval._cerceve_cokgeni();

    // Margin beside the photo and photo outside the frame: dimmed; inside
    // the frame below the eyes: the photo itself.
    renk_yakin(r.pixelColor(10, 300), karisim(zemin, 175, Qt::black));
    // The photo starts at x = 75, so x = 80 is 5 px inside it. The check makes sure the frame does
    // not reach this pixel, otherwise the dimmed grey expected next would be wrong.
    ASSERT_FALSE(cerceve.containsPoint(QPointF(80, 590), Qt::OddEvenFill));
    renk_yakin(r.pixelColor(80, 590), karisim(zemin, 175, gri));
    // The chin lies inside the frame and away from the lines, so the grey must come through
    // without dimming; hence the tighter tolerance of 1.
    const QPointF cene = s.tuval.ekran_noktasi(dik_yuz().cene);
    renk_yakin(r.pixelColor(cene.toPoint()), gri, 1);
    // The frame outline, 2 px wide on the left edge.
    const QPointF sol_orta = (cerceve[0] + cerceve[3]) / 2;
    // The edge can fall between two pixel columns and be softened there, so five columns are
    // searched and one with the exact accent colour is enough.
    int vurgulu = 0;
    for (int x = static_cast<int>(sol_orta.x()) - 2; x <= static_cast<int>(sol_orta.x()) + 2; ++x)
        vurgulu += r.pixelColor(x, static_cast<int>(sol_orta.y())) == vurgu;
    EXPECT_GE(vurgulu, 1);

    // The unconfirmed guide line in the warning colour; confirmed in the accent.
    const auto [a, son] = s.tuval.cizgi_uclari();
    // Each colour is checked both for presence and for absence, so a line drawn twice, once in
    // each colour, would fail as well.
    EXPECT_GT(bantta(r, a, son, uyari), 20);
    EXPECT_EQ(bantta(r, a, son, vurgu), 0);
    // The session is changed behind the canvas's back and goster is not called again: painting has
    // to read the confirmed state from the session each time.
    s.oturum->cizgi_onayla();
    const QImage onayli = s.resim();
    EXPECT_GT(bantta(onayli, a, son, vurgu), 20);
    EXPECT_EQ(bantta(onayli, a, son, uyari), 0);

    // The head-range lines: 32 and 36 mm above the chin, in metin_soluk.
    const Kirpma k = s.oturum->cerceve();
    // The chin is taken into frame millimetres, moved up by subtracting, since y grows downwards,
    // and taken back to photo and then widget points. Going through the frame keeps the
    // millimetres right at whatever scale the frame has.
    const double cene_y = k.cerceveye(dik_yuz().cene).y;
    for (const double mm : {32.0, 36.0}) {
        const QPointF u1 = s.tuval.ekran_noktasi(k.goruntuye(0, cene_y - mm));
        const QPointF u2 = s.tuval.ekran_noktasi(k.goruntuye(k.genislik_mm, cene_y - mm));
        // The lines are dotted and half transparent, so few pixels match; the threshold is
        // therefore 5 here and not 20 as for the solid guide line.
        EXPECT_GT(bantta(onayli, u1, u2, karisim(QColor(b.metin_soluk), 160, gri)), 5) << mm;
    }
}

TEST(Tuval, AralikCizgileriYalnizAralikliSablonda) {
    const auto& b = orlavik_tema::etkin_belirtecler();
    // Both templates aim at 33.75 mm of head, so the frames are the same and
    // only the two dotted lines can tell the pictures apart.
    Sahne aralikli(yeni_oturum(true, sablon("tepe", std::pair{32.0, 35.5})));
    Sahne araliksiz(yeni_oturum(true, sablon("tepe", std::nullopt)));
    ASSERT_EQ(aralikli.oturum->cerceve(), araliksiz.oturum->cerceve());
    const QImage r1 = aralikli.resim();
    const QImage r2 = araliksiz.resim();
    const Kirpma k = aralikli.oturum->cerceve();
    const double cene_y = k.cerceveye(dik_yuz().cene).y;
    std::vector<double> satirlar;
    for (const double mm : {32.0, 35.5})
        satirlar.push_back(aralikli.tuval.ekran_noktasi(k.goruntuye(0, cene_y - mm)).y());
    int farkli = 0;
    for (int y = 0; y < r1.height(); ++y)
        for (int x = 0; x < r1.width(); ++x) {
            if (r1.pixel(x, y) == r2.pixel(x, y)) continue;
            ++farkli;
            // y + 0.5 is the centre of the pixel row. For a line at 200.2 the rows 199, 200 and
            // 201 are 0.7, 0.3 and 1.3 away and pass, while row 198 is 1.7 away and fails.
            const bool cizgide = std::ranges::any_of(
                satirlar, [&](double satir) { return std::abs(y + 0.5 - satir) < 1.5; });
            EXPECT_TRUE(cizgide) << x << "," << y;
            // One stray pixel is enough to fail; going on could report thousands more of them.
            if (!cizgide) return;
        }
    // Guards against passing for nothing: two identical pictures would have no stray pixel either.
    EXPECT_GT(farkli, 40);

    // Without a face the frame stands on substitute points and nothing but
    // the photo, the dimming, the outline and the focus mark is drawn.
    Sahne yuzsuz(yeni_oturum(false));
    const QImage r = yuzsuz.resim();
    const auto [a, son] = yuzsuz.tuval.cizgi_uclari();
    EXPECT_EQ(bantta(r, a, son, QColor(b.uyari)), 0);
    const QPolygonF cerceve = yuzsuz.tuval._cerceve_cokgeni();
    // The 3 px taken off each side keep the outline out, so every remaining pixel must be the
    // untouched grey of the photo. That also rules out range lines and a label.
    const QRectF ic = cerceve.boundingRect().adjusted(3, 3, -3, -3);
    for (int y = static_cast<int>(ic.top()); y < ic.bottom(); ++y)
        for (int x = static_cast<int>(ic.left()); x < ic.right(); ++x)
            ASSERT_EQ(r.pixelColor(x, y), QColor(128, 128, 128)) << x << "," << y;
}

TEST(Tuval, YariBoyResimAyniDikdortgeneCizilir) {
    auto desen = [](int g, int y) {
        QPixmap p(g, y);
        p.fill(QColor(40, 160, 90));
        return p;
    };
    // The rectangle follows the photo size held by the session, not the pixmap's, so a half-size
    // copy has to cover the same area. One flat colour keeps the smoothing of the enlargement from
    // making a difference.
    Sahne tam(yeni_oturum(), desen(1200, 1600));
    Sahne yarim(yeni_oturum(), desen(600, 800));
    EXPECT_EQ(tam.resim(), yarim.resim());
}

TEST(Tuval, EtiketUsteSigmazsaCizgininAltina) {
    const auto& b = orlavik_tema::etkin_belirtecler();
    const QColor kutu = karisim(QColor(b.zemin), 220, QColor(128, 128, 128));
    Sahne s;
    s.oturum->cizgi_onayla();
    // A pixel inside the box's left padding, where no text is drawn, two
    // whole rows away from the box's edge towards the line: above the line
    // or below it.
    auto kutuda = [&](const QImage& r, bool ustte) {
        // The line's ends are read at the time of the call, so an image must be probed before the
        // session's line moves again; `normal` is for that reason checked before cizgi_tasi.
        const auto [a, son] = s.tuval.cizgi_uclari();
        // The box starts 4 px right of the line's left end, or of the widget's edge if the line
        // begins outside it; 2 more px land in the padding.
        const int x = static_cast<int>(std::floor(std::max(0.0, std::min(a.x(), son.x())) + 4)) + 2;
        const int y = ustte ? static_cast<int>(std::floor(a.y() - 4)) - 2
                            : static_cast<int>(std::ceil(a.y() + 4)) + 1;
        return r.pixelColor(x, y);
    };
    const QImage normal = s.resim();
    renk_yakin(kutuda(normal, true), kutu);
    EXPECT_NE(kutuda(normal, false), kutuda(normal, true));

    // At s = 0.375 the photo's y = 8 is widget y = 3. The box would have to end at -1 above the
    // line, so it goes below: the probe row is ceil(3 + 4) + 1 = 8. The upper probe would be row
    // -3, outside the image, and is not used.
    s.oturum->cizgi_tasi({600, 8});  // 3 widget px below the top edge
    const QImage r = s.resim();
    ASSERT_LT(s.tuval.cizgi_uclari().first.y(), 10);
    renk_yakin(kutuda(r, false), kutu);
}

// A real photo as the user sees it, written beside the test program for a
// look: the suggestion, then a confirmed line on a turned, shifted frame.
TEST(Tuval, GercekFotografGorunumu) {
    ORNEKLER_GEREKIR();
    if (!std::filesystem::is_regular_file(MODELLER / BULUCU)) GTEST_SKIP() << "modeller yok";
    deneme::dil_kur("en");
    const cv::Mat bgr = oku(std::filesystem::path(VESIKON_ORNEKLER) / "obama.jpg");
    YuzAlgilayici algilayici;
    const auto yuz = yuz_noktalari(algilayici.algila(bgr));
    ASSERT_TRUE(yuz);
    // If no entry has this code, the default-made Olcu stays and the session is built from that.
    Olcu olcu;
    for (const Olcu& o : yukle())
        if (o.kod == "tr_biyometrik") olcu = o;
    // The session gets the full photo size and landmarks in full-photo pixels, while the pixmap is
    // made from a reduced copy. The two agree because drawing scales by the session's size.
    auto oturum = std::make_shared<Oturum>("obama.jpg", bgr.cols, bgr.rows, yuz, 1, olcu);
    const KucukKopya kucuk = kucult(bgr, 600);

    Tuval t;
    t.resize(900, 700);
    t.goster(pixmap_yap(kucuk.goruntu), oturum);
    const auto klasor = paket_koku() / "tuval_goruntusu";
    std::filesystem::create_directories(klasor);
    const QImage oneri = t.grab().toImage();
    EXPECT_TRUE(oneri.save(QString::fromStdString((klasor / "oneri.png").string())));

    // These edits go straight to the session, and stepping the line also confirms it. grab paints
    // the widget anew, so the second picture shows them without another goster.
    oturum->cizgi_kaydir(1.0);
    oturum->dondur(-6);
    oturum->kaydir(2, -1);
    oturum->yakinlastir(1.1);
    const QImage duzeltilmis = t.grab().toImage();
    EXPECT_TRUE(duzeltilmis.save(QString::fromStdString((klasor / "duzeltilmis.png").string())));
    EXPECT_NE(oneri, duzeltilmis);
    // The whole photo is shown: its rectangle fits the widget.
    const auto g = t._gorunum();
    EXPECT_NEAR(g.s, std::min(900.0 / bgr.cols, 700.0 / bgr.rows), 1e-12);
    EXPECT_TRUE(t._cerceve_cokgeni().boundingRect().intersects(QRectF(t.rect())));
}

// Reach of the guide line: exactly 8 widget pixels grabs it, 8.5 does not
// (and the frame is grabbed instead, the press being inside it).
TEST(TuvalEtkilesim, CizgiTutmaPayi) {
    Sahne s;
    const QPointF orta = s.cizgi_ortasi();
    // Adding 8 to a fractional y can round to slightly more than 8 when the difference is taken
    // again. The loop steps down one representable value at a time until the distance is at most
    // 8, so the test meets the inclusive limit and not a rounding error.
    QPointF sekiz = orta + QPointF(0, 8);
    while ((sekiz.y() - orta.y()) > 8) sekiz.ry() = std::nextafter(sekiz.y(), 0.0);
    EXPECT_TRUE(s.tuval._cizgiye_yakin(sekiz));
    EXPECT_FALSE(s.tuval._cizgiye_yakin(orta + QPointF(0, 8.5)));
    // Beyond the line's end the distance is to the end point.
    const QPointF sag = s.tuval.cizgi_uclari().second;
    // The root of 4.8² + 6.3² is about 7.92, within reach; with 5 in place of 4.8 it is about
    // 8.04, just outside. Both points are less than 8 away in x and in y, so a box-shaped test
    // would wrongly take the second one.
    EXPECT_TRUE(s.tuval._cizgiye_yakin(sag + QPointF(4.8, 6.3)));
    EXPECT_FALSE(s.tuval._cizgiye_yakin(sag + QPointF(5, 6.3)));

    // Pressing and releasing without a move between them picks the target but changes nothing,
    // which is why the signal count at the end is still 0.
    s.fare(QEvent::MouseButtonPress, sekiz);
    EXPECT_EQ(s.tuval.surukle(), "cizgi");
    s.fare(QEvent::MouseButtonRelease, sekiz, Qt::LeftButton, Qt::NoButton);
    s.fare(QEvent::MouseButtonPress, orta + QPointF(0, 8.5));
    EXPECT_EQ(s.tuval.surukle(), "cerceve");
    s.fare(QEvent::MouseButtonRelease, orta, Qt::RightButton, Qt::LeftButton);
    EXPECT_EQ(s.tuval.surukle(), "");  // any button's release ends the drag
    EXPECT_EQ(s.sinyal, 0);
}

TEST(TuvalEtkilesim, CizgiSuruklemeOturumaGecer) {
    Sahne s;
    const QPointF hedef = s.cizgi_ortasi() + QPointF(40, -30);  // sideways part is dropped
    s.surukle(s.cizgi_ortasi(), hedef);
    EXPECT_EQ(s.sinyal, 1);
    // 30 widget px up are 30 / 0.375 = 80 photo px. The expected point goes through the same
    // projection onto the face axis that the session must apply. Taking it after the drag is fine,
    // as the view depends on widget and photo size only.
    const Nokta beklenen = eksene_izdusur(dik_yuz(), s.tuval._goruntu_noktasi(hedef));
    EXPECT_NEAR(s.oturum->cizgi.x, beklenen.x, 1e-9);
    EXPECT_NEAR(s.oturum->cizgi.y, beklenen.y, 1e-9);
    EXPECT_TRUE(s.oturum->cizgi_elle);
    EXPECT_TRUE(s.oturum->cizgi_onayli);

    // Below the chin the session ignores the point; the signal still comes.
    const Nokta once = s.oturum->cizgi;
    // The line has moved, so its middle is asked for again; pressing at the old place would miss
    // the line and drag the frame instead.
    s.surukle(s.cizgi_ortasi(), s.tuval.ekran_noktasi({600, 1000}));
    EXPECT_EQ(s.oturum->cizgi, once);
    EXPECT_EQ(s.sinyal, 2);
}

// The frame follows the mouse exactly, upright or turned: each corner moves
// by the mouse step.
TEST(TuvalEtkilesim, CerceveSuruklemeFareyiIzler) {
    for (const double derece : {0.0, 17.0}) {
        SCOPED_TRACE(derece);
        Sahne s;
        // Turning through the session emits nothing from the canvas, so the single signal expected
        // below belongs to the drag.
        s.oturum->dondur(derece);
        const QPolygonF once = s.tuval._cerceve_cokgeni();
        const Kirpma k = s.oturum->cerceve();
        // The frame's centre is a point inside the frame but out of the guide line's reach. Within
        // 8 px of the line the press would take the line, which goes first.
        const QPointF bas = s.tuval.ekran_noktasi(k.merkez);
        const QPointF adim(10, -6);
        s.surukle(bas, bas + adim);
        EXPECT_EQ(s.sinyal, 1);
        const QPolygonF sonra = s.tuval._cerceve_cokgeni();
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(sonra[i].x(), once[i].x() + adim.x(), 1e-6);
            EXPECT_NEAR(sonra[i].y(), once[i].y() + adim.y(), 1e-6);
        }
        if (derece == 0.0) {
            // 10 px right at s = 0.375 is 10 / 0.375 photo px, over olcek to mm.
            const double s_ = s.tuval._gorunum().s;
            // With s = 0.375, 10 widget px are about 26.7 photo px and -6 are -16; olcek, photo px
            // per millimetre, turns them into the stored millimetres. This is checked for the
            // upright frame only; the turned one is judged by its corners.
            EXPECT_NEAR(s.oturum->ayar.kaydir_x_mm, 10 / s_ / k.olcek, 1e-9);
            EXPECT_NEAR(s.oturum->ayar.kaydir_y_mm, -6 / s_ / k.olcek, 1e-9);
        }
    }
}

TEST(TuvalEtkilesim, BosYerdeBasmakSuruklemez) {
    Sahne s;
    s.fare(QEvent::MouseButtonPress, {5, 5});
    EXPECT_EQ(s.tuval.surukle(), "");
    // The event reports the left button as held, so a canvas that looked only at the button, and
    // not at what the press had grabbed, would start moving the frame here.
    s.fare(QEvent::MouseMove, {50, 50}, Qt::NoButton);
    EXPECT_EQ(s.sinyal, 0);
    EXPECT_EQ(s.oturum->ayar, Ayar());
}

TEST(TuvalEtkilesim, ImlecUzerindeOlunanaGore) {
    Sahne s;
    // No button is held, so these are plain hover moves; they reach a widget only with mouse
    // tracking on. 3 px from the line is within its reach, and the line wins over the frame around
    // it.
    s.fare(QEvent::MouseMove, s.cizgi_ortasi() + QPointF(0, 3), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(s.tuval.cursor().shape(), Qt::SizeVerCursor);
    s.fare(QEvent::MouseMove, s.tuval.ekran_noktasi(dik_yuz().cene), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(s.tuval.cursor().shape(), Qt::SizeAllCursor);
    s.fare(QEvent::MouseMove, {5, 5}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(s.tuval.cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(s.sinyal, 0);

    // Without a face the line is neither shown nor grabbed: the frame is.
    Sahne yuzsuz(yeni_oturum(false));
    // cizgi_uclari still gives end points without a face, taken from the substitute points. The
    // canvas must therefore check for the face itself and not rely on the line being absent.
    const QPointF orta = yuzsuz.cizgi_ortasi();
    yuzsuz.fare(QEvent::MouseMove, orta, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(yuzsuz.tuval.cursor().shape(), Qt::SizeAllCursor);
    yuzsuz.fare(QEvent::MouseButtonPress, orta);
    EXPECT_EQ(yuzsuz.tuval.surukle(), "cerceve");
}

TEST(TuvalEtkilesim, TekerYakinlastirir) {
    // The factor is 1.05 to the power of angle / 120, so half a notch, 60, gives the square root
    // and -120 the inverse. An angle of 0 leaves the zoom at 1 but still signals.
    const std::pair<int, double> satirlar[] = {
        {240, 1.05 * 1.05}, {-120, 1 / 1.05}, {60, std::sqrt(1.05)}, {0, 1.0}};
    for (const auto& [aci, carpan] : satirlar) {
        // A new scene for each row, since the zoom multiplies what is already there and factors
        // would pile up.
        Sahne s;
        s.teker(aci);
        EXPECT_NEAR(s.oturum->ayar.yakinlik, carpan, 1e-12) << aci;
        EXPECT_EQ(s.sinyal, 1) << aci;
    }
}

// The key table in its order: what the session gets and whether the canvas
// keeps the key and signals.
TEST(TuvalEtkilesim, TusTablosu) {
    const auto CTRL = Qt::ControlModifier;
    const auto SHIFT = Qt::ShiftModifier;
    struct Satir {
        const char* ad;
        int tus;
        Qt::KeyboardModifiers degistirici;
        Ayar ayar;        // the corrections afterwards
        double cizgi_mm;  // guide line step up the face, mm
        bool tutulur;     // kept and signalled
    };
    // Ctrl with a page key is passed on, though the plain page key turns the frame, so that check
    // has to come first. Ctrl with an up or down arrow moves the guide line; with left or right it
    // makes no difference. Shift raises a step from 0.5 to 2 mm but leaves the 0.5 turn as it is.
    const Satir satirlar[] = {
        {"ctrl+pageup", Qt::Key_PageUp, CTRL, {}, 0, false},
        {"ctrl+pagedown", Qt::Key_PageDown, CTRL, {}, 0, false},
        {"ctrl+up", Qt::Key_Up, CTRL, {}, 0.5, true},
        {"ctrl+shift+up", Qt::Key_Up, CTRL | SHIFT, {}, 2.0, true},
        {"ctrl+down", Qt::Key_Down, CTRL, {}, -0.5, true},
        {"left", Qt::Key_Left, {}, {-0.5, 0, 1, 0}, 0, true},
        {"ctrl+left", Qt::Key_Left, CTRL, {-0.5, 0, 1, 0}, 0, true},
        {"shift+right", Qt::Key_Right, SHIFT, {2.0, 0, 1, 0}, 0, true},
        {"up", Qt::Key_Up, {}, {0, -0.5, 1, 0}, 0, true},
        {"shift+down", Qt::Key_Down, SHIFT, {0, 2.0, 1, 0}, 0, true},
        {"plus", Qt::Key_Plus, {}, {0, 0, 1.05, 0}, 0, true},
        {"ctrl+equal", Qt::Key_Equal, CTRL, {0, 0, 1.05, 0}, 0, true},
        {"minus", Qt::Key_Minus, {}, {0, 0, 1 / 1.05, 0}, 0, true},
        {"pageup", Qt::Key_PageUp, {}, {0, 0, 1, -0.5}, 0, true},
        {"shift+pagedown", Qt::Key_PageDown, SHIFT, {0, 0, 1, 0.5}, 0, true},
        {"a", Qt::Key_A, {}, {}, 0, false},
        {"escape", Qt::Key_Escape, CTRL, {}, 0, false},
    };
    for (const auto& r : satirlar) {
        SCOPED_TRACE(r.ad);
        Sahne s;
        const Nokta once = s.oturum->cizgi;
        // Taken before the key is sent, as the step is measured in the scale of the frame as it
        // stood at that moment.
        const double olcek = s.oturum->cerceve().olcek;
        EXPECT_EQ(s.tus(r.tus, r.degistirici), r.tutulur);
        EXPECT_EQ(s.sinyal, r.tutulur ? 1 : 0);
        EXPECT_EQ(s.oturum->ayar, r.ayar);
        // Up the face means a smaller y, so the step is subtracted: 0.5 mm moves the line by half
        // of olcek in photo px. In rows with step 0 this checks that the line stayed put.
        EXPECT_NEAR(s.oturum->cizgi.y, once.y - r.cizgi_mm * olcek, 1e-9);
        // A line step counts as confirming the line; moving, zooming or turning the frame must
        // leave it unconfirmed.
        EXPECT_EQ(s.oturum->cizgi_onayli, r.cizgi_mm != 0);
    }
}

TEST(TuvalEtkilesim, OturumYokkenHicbirSeyOlmaz) {
    Tuval t;
    // goster is never called, so the canvas has neither pixmap nor session. The handlers must
    // notice this before touching the session.
    t.resize(600, 600);
    int sinyal = 0;
    QObject::connect(&t, &Tuval::degisti, [&] { ++sinyal; });
    QMouseEvent bas(QEvent::MouseButtonPress, QPointF(300, 300), QPointF(300, 300), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&t, &bas);
    QMouseEvent git(QEvent::MouseMove, QPointF(320, 300), QPointF(320, 300), Qt::NoButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&t, &git);
    QWheelEvent teker(QPointF(300, 300), QPointF(300, 300), {}, {0, 120}, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&t, &teker);
    // With a session each of these keys is a step key and is kept; without one they have to go on
    // to the base handler.
    for (const int tus : {Qt::Key_Left, Qt::Key_Plus, Qt::Key_PageDown}) {
        QKeyEvent olay(QEvent::KeyPress, tus, Qt::NoModifier);
        QApplication::sendEvent(&t, &olay);
        EXPECT_FALSE(olay.isAccepted());
    }
    EXPECT_EQ(t.surukle(), "");
    EXPECT_EQ(sinyal, 0);
}

// A press until its release, or a step key from its press until the release
// that is not auto-repeated and not followed by the key at once, is one
// gesture: "+" at its start, "-" at its end, "d" for each change between.
TEST(TuvalEtkilesim, HareketinBasiVeSonu) {
    const auto SHIFT = Qt::ShiftModifier;
    struct Satir {
        const char* ad;
        std::function<void(Sahne&)> olaylar;
        const char* beklenen;
    };
    // `tekrar` sets Qt's auto-repeat flag. Some platforms mark the repeats of a held key that way,
    // and the rows below cover both the marked and the unmarked kind.
    const auto tus = [](Sahne& s, QEvent::Type tur, int k, Qt::KeyboardModifiers m = {},
                        bool tekrar = false) {
        QKeyEvent olay(tur, k, m, QString(), tekrar);
        QApplication::sendEvent(&s.tuval, &olay);
    };
    const Satir satirlar[] = {
        {"frame drag",
         [](Sahne& s) {
             const QPointF p = s.tuval.ekran_noktasi(dik_yuz().cene);
             s.fare(QEvent::MouseButtonPress, p);
             s.fare(QEvent::MouseMove, p + QPointF(3, 0), Qt::NoButton);
             s.fare(QEvent::MouseMove, p + QPointF(6, 0), Qt::NoButton);
             s.fare(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
         },
         "+dd-"},
        {"press beside the photo",
         [](Sahne& s) {
             // Nothing is grabbed in the margin, yet the left press still opens a gesture and the
             // release closes it, with no change between.
             s.surukle({5, 5}, {9, 9});
         },
         "+-"},
        {"right button",
         [](Sahne& s) {
             s.fare(QEvent::MouseButtonPress, {300, 300}, Qt::RightButton, Qt::RightButton);
         },
         ""},
        {"held key",
         [&](Sahne& s) {
             tus(s, QEvent::KeyPress, Qt::Key_Right);
             for (int i = 0; i < 2; ++i) {
                 tus(s, QEvent::KeyRelease, Qt::Key_Right, {}, true);
                 tus(s, QEvent::KeyPress, Qt::Key_Right, {}, true);
             }
             tus(s, QEvent::KeyRelease, Qt::Key_Right);
         },
         "+ddd-"},
        {"held key, repeats reported as plain presses (X11)",
         [&](Sahne& s) {
             tus(s, QEvent::KeyPress, Qt::Key_Right);
             // Each unmarked release looks like the real end until the next press follows at once.
             // The canvas therefore has to hold back the end for _BIRAKMA_PAYI_MS and drop it if
             // the key comes again.
             for (int i = 0; i < 2; ++i) {
                 tus(s, QEvent::KeyRelease, Qt::Key_Right);
                 tus(s, QEvent::KeyPress, Qt::Key_Right);
             }
             tus(s, QEvent::KeyRelease, Qt::Key_Right);
         },
         "+ddd-"},
        {"two taps",
         [&](Sahne& s) {
             tus(s, QEvent::KeyPress, Qt::Key_Right);
             tus(s, QEvent::KeyRelease, Qt::Key_Right);
             // Waiting twice the grace period lets the first tap end for good; without the wait
             // both taps would merge into a single gesture.
             QTest::qWait(2 * _BIRAKMA_PAYI_MS);
             tus(s, QEvent::KeyPress, Qt::Key_Left);
             tus(s, QEvent::KeyRelease, Qt::Key_Left);
         },
         "+d-+d-"},
        {"shift let go first",
         [&](Sahne& s) {
             tus(s, QEvent::KeyPress, Qt::Key_Right, SHIFT);
             // Shift is not the step key that began the gesture, so letting it go must not end it.
             // The next repeat arrives without the modifier and still counts.
             tus(s, QEvent::KeyRelease, Qt::Key_Shift);
             tus(s, QEvent::KeyPress, Qt::Key_Right, {}, true);
             tus(s, QEvent::KeyRelease, Qt::Key_Right);
         },
         "+dd-"},
        {"key passed on",
         [&](Sahne& s) {
             tus(s, QEvent::KeyPress, Qt::Key_A);
             tus(s, QEvent::KeyRelease, Qt::Key_A);
             tus(s, QEvent::KeyPress, Qt::Key_PageDown, Qt::ControlModifier);
             tus(s, QEvent::KeyRelease, Qt::Key_PageDown, Qt::ControlModifier);
         },
         ""},
        {"key and drag together",
         [&](Sahne& s) {
             const QPointF p = s.tuval.ekran_noktasi(dik_yuz().cene);
             s.fare(QEvent::MouseButtonPress, p);
             // A key used during a drag joins the gesture that is already running. Neither the key
             // nor the button may close it while the other is still held, so there is one start
             // and one end.
             tus(s, QEvent::KeyPress, Qt::Key_Up);
             tus(s, QEvent::KeyRelease, Qt::Key_Up);
             s.fare(QEvent::MouseMove, p + QPointF(3, 0), Qt::NoButton);
             s.fare(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
         },
         "+dd-"},
        {"focus lost while held",
         [&](Sahne& s) {
             tus(s, QEvent::KeyPress, Qt::Key_Right);
             // After the focus is gone the key's release goes to another widget, so losing the
             // focus has to end the gesture itself.
             QFocusEvent olay(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
             QApplication::sendEvent(&s.tuval, &olay);
         },
         "+d-"},
    };
    for (const Satir& r : satirlar) {
        SCOPED_TRACE(r.ad);
        Sahne s;
        QString olaylar;
        // The running state must already be set when the start is announced, and already cleared
        // when the end is, so that a listener asking hareket_suruyor gets the new state.
        QObject::connect(&s.tuval, &Tuval::hareket_basladi, [&] {
            EXPECT_TRUE(s.tuval.hareket_suruyor());
            olaylar += '+';
        });
        QObject::connect(&s.tuval, &Tuval::hareket_bitti, [&] {
            EXPECT_FALSE(s.tuval.hareket_suruyor());
            olaylar += '-';
        });
        QObject::connect(&s.tuval, &Tuval::degisti, [&] { olaylar += 'd'; });
        r.olaylar(s);
        // The end of a key gesture comes from a delay, so the event loop has to run before the
        // records are compared. Mouse gestures are over by now and the wait returns at once.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !s.tuval.hareket_suruyor(); }, 1000));
        EXPECT_EQ(olaylar.toStdString(), r.beklenen);
    }
}

}  // namespace
}  // namespace vesikon
