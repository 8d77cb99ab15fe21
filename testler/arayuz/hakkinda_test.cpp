/*
 * Checks the about window through what it shows and what it opens. Its labels are read as one
 * ordered list, so the tests rely on fixed positions: 0 to 4 are plain text and 5 to 8 are links.
 * Addresses that would go to the system land in an AdresYakalayici, which is created before the
 * window is used.
 */
#include "arayuz/hakkinda.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <filesystem>

#include "kabuk/ceviri.h"
#include "kabuk/yollar.h"
#include "testler/arayuz/pencere_duzeni.h"

namespace vesikon {
namespace {

using HakkindaTesti = test::PencereTesti;

// Gives the raw label texts, link tags included, in the order in which findChildren returns them;
// the indices used in the tests depend on that order.
QStringList etiketler(const QWidget& pencere) {
    QStringList metinler;
    for (const auto* e : pencere.findChildren<QLabel*>()) metinler << e->text();
    return metinler;
}

void tikla(QWidget* hedef, QPoint nokta) {
    // A link in a label is followed on release, after a press on it. The release event reports no
    // buttons held, since that field describes the state after the event.
    for (const auto tur : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent olay(tur, nokta, hedef->mapToGlobal(nokta), Qt::LeftButton,
                         tur == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(hedef, &olay);
    }
}

TEST_F(HakkindaTesti, SatirlarSirasiylaVeBaglantilarDilde) {
    struct Durum {
        const char* dil;
        const char* gizlilik;
        const char* lisanslar;
    };
    for (const auto& d : {Durum{"en", "https://vesikon.orlavik.com/vesikon/privacy.html",
                                "https://vesikon.orlavik.com/vesikon/licenses.html"},
                          Durum{"tr", "https://vesikon.orlavik.com/tr/vesikon/gizlilik.html",
                                "https://vesikon.orlavik.com/tr/vesikon/lisanslar.html"}}) {
        SCOPED_TRACE(d.dil);
        // The language is loaded before the window is built, so that its labels are made in it.
        ceviri::yukle(d.dil);
        HakkindaPenceresi pencere;
        const QString yil = QString::number(QDate::currentDate().year());
        const QStringList beklenen = {
            "Vesikon",
            ceviri::D("hakkinda.surum", {{"surum", "1.0.0"}}),
            ceviri::D("hakkinda.aciklama"),
            ceviri::D("hakkinda.veri"),
            ceviri::D("hakkinda.telif", {{"yil", yil}}),
            "<a href=\"https://vesikon.orlavik.com\">" + ceviri::D("hakkinda.web") + "</a>",
            "<a href=\"mailto:destek@orlavik.com\">destek@orlavik.com</a>",
            "<a href=\"" + QString(d.gizlilik) + "\">" + ceviri::D("hakkinda.gizlilik") + "</a>",
            "<a href=\"" + QString(d.lisanslar) + "\">" + ceviri::D("hakkinda.lisanslar") + "</a>",
        };
        EXPECT_EQ(etiketler(pencere), beklenen);
        // The expected line comes from the same translation call, so a text without a place for
        // the year would still match; this check demands the year itself.
        EXPECT_TRUE(etiketler(pencere)[4].contains(yil));

        const auto labels = pencere.findChildren<QLabel*>();
        EXPECT_EQ(labels[0]->font().pointSize(), 14);
        EXPECT_TRUE(labels[0]->font().bold());
        for (int i = 0; i < labels.size(); ++i) {
            EXPECT_EQ(labels[i]->alignment(), Qt::AlignCenter);
            // Only the two longer texts, 2 and 3, wrap, and only the labels from 5 on open links.
            EXPECT_EQ(labels[i]->wordWrap(), i == 2 || i == 3) << i;
            EXPECT_EQ(labels[i]->openExternalLinks(), i >= 5) << i;
        }
    }
    ceviri::yukle("en");
    HakkindaPenceresi pencere;
    EXPECT_EQ(pencere.windowTitle(), ceviri::D("hakkinda.baslik"));
}

TEST_F(HakkindaTesti, BaglantiTiklanincaSistemeGider) {
    test::AdresYakalayici yakalayici;
    HakkindaPenceresi pencere;
    // Showing the window lays out the labels, so that the centre of each one falls on its link.
    pencere.show();
    const auto labels = pencere.findChildren<QLabel*>();
    tikla(labels[6], labels[6]->rect().center());
    tikla(labels[7], labels[7]->rect().center());
    ASSERT_EQ(yakalayici.adresler.size(), 2);
    EXPECT_EQ(yakalayici.adresler[0], QUrl("mailto:destek@orlavik.com"));
    // The mail link carries the bare address, with no subject or body filled in.
    EXPECT_TRUE(yakalayici.adresler[0].query().isEmpty());
    EXPECT_EQ(yakalayici.adresler[1], QUrl("https://vesikon.orlavik.com/vesikon/privacy.html"));
    EXPECT_TRUE(pencere.isVisible());
}

TEST_F(HakkindaTesti, SabitBoyutEnAz400) {
    HakkindaPenceresi pencere;
    const QSize ipucu = pencere.sizeHint();
    // The hint decides the size except for a least width: a hint 350 wide gives 400, one 450 wide
    // stays 450. Equal minimum and maximum sizes then keep the user from resizing it.
    EXPECT_EQ(pencere.size(), QSize(std::max(ipucu.width(), 400), ipucu.height()));
    EXPECT_EQ(pencere.minimumSize(), pencere.maximumSize());
}

TEST_F(HakkindaTesti, LogKlasoruDugmesiKlasoruAcarPencereAcikKalir) {
    test::AdresYakalayici yakalayici;
    // The folder is removed first, so its presence at the end shows that it is created on the way
    // to being opened.
    std::filesystem::remove_all(yollar::gunluk_dizini());
    HakkindaPenceresi pencere;
    pencere.show();
    test::dugmeye_bas(&pencere, ceviri::D("hakkinda.log_klasoru"));
    ASSERT_EQ(yakalayici.adresler.size(), 1);
    EXPECT_EQ(yakalayici.adresler[0],
              QUrl::fromLocalFile(QString::fromStdString(yollar::gunluk_dizini().string())));
    EXPECT_TRUE(std::filesystem::is_directory(yollar::gunluk_dizini()));
    EXPECT_TRUE(pencere.isVisible());
    // Accepting the dialog would leave 1 here; together with the visible window, 0 shows that the
    // button did not close it.
    EXPECT_EQ(pencere.result(), 0);
}

TEST_F(HakkindaTesti, EnterKapatDugmesiyleKapatir) {
    test::AdresYakalayici yakalayici;
    HakkindaPenceresi pencere;
    pencere.show();
    QKeyEvent olay(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // The key goes to the dialog itself, which passes Enter to its default button. That has to be
    // the closing one, or a folder address would be caught.
    QApplication::sendEvent(&pencere, &olay);
    EXPECT_EQ(pencere.result(), QDialog::Accepted);
    EXPECT_TRUE(yakalayici.adresler.isEmpty()) << "Enter is not the log-folder button";
}

}  // namespace
}  // namespace vesikon
