// Shared pieces of the main window tests: a fresh settings file for every
// test, one face detector for the whole test program, scratch copies of the
// sample photos inside the build folder, waiting for the window's workers,
// drops, and answers for its file dialogs, its save question and save-all.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QString>
#include <QTest>
#include <QThread>
#include <QUrl>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <opencv2/imgcodecs.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "arayuz/ana_pencere.h"
#include "arayuz/toplu_pencereler.h"
#include "cekirdek/json_dosya.h"
#include "cekirdek/kok.h"
#include "cekirdek/olculer.h"
#include "kabuk/ayarlar.h"
#include "kabuk/yollar.h"
#include "sistem/algilama.h"
#include "sistem/goruntu.h"
#include "testler/arayuz/oturum_deneme.h"
#include "testler/arayuz/pencere_duzeni.h"

namespace vesikon::test {

namespace fs = std::filesystem;

inline const fs::path ORNEKLER = VESIKON_ORNEKLER;

// Whether the face models are there; tests that need faces skip without.
inline bool modeller_var() { return fs::is_regular_file(MODELLER / BULUCU); }

#define ANA_MODELLER_GEREKIR()            \
    if (!::vesikon::test::modeller_var()) \
    GTEST_SKIP() << "modeller yok: yuz gerektiren test atlandi"

// One detector for every window of the test program: loading takes a moment.
inline std::shared_ptr<AlgilayiciTutucu> ortak_tutucu() {
    static const auto tutucu = std::make_shared<AlgilayiciTutucu>();
    return tutucu;
}

// Runs the event loop until `kosul` holds; false after `ms`.
inline bool bekle(const std::function<bool()>& kosul, int ms = 60000) {
    QElapsedTimer sure;
    sure.start();
    while (!kosul()) {
        if (sure.elapsed() > ms) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

inline std::string dosya_baytlari(const fs::path& yol) {
    std::ifstream akis(yol, std::ios::binary);
    std::stringstream tampon;
    tampon << akis.rdbuf();
    return tampon.str();
}

inline void dosya_yaz(const fs::path& yol, const std::string& veri) {
    std::ofstream(yol, std::ios::binary) << veri;
}

// What the header of a JPEG file says: its pixel size, the JFIF density and
// every marker before the scan that could carry metadata (APPn, COM).
struct JpegBasligi {
    int genislik = 0;
    int yukseklik = 0;
    int birim = -1;  // 1: dots per inch
    int x_yogunluk = 0;
    int y_yogunluk = 0;
    std::vector<int> ek_isaretler;  // APPn and COM markers other than the JFIF APP0
};

inline JpegBasligi jpeg_basligi(const std::string& v) {
    JpegBasligi b;
    const auto u8 = [&](std::size_t i) {
        return static_cast<int>(static_cast<unsigned char>(v[i]));
    };
    if (v.size() < 4 || u8(0) != 0xFF || u8(1) != 0xD8) return b;
    for (std::size_t i = 2; i + 4 <= v.size();) {
        if (u8(i) != 0xFF) break;
        const int isaret = u8(i + 1);
        const std::size_t boy = static_cast<std::size_t>(u8(i + 2) << 8 | u8(i + 3));
        if (isaret == 0xDA) break;  // the scan: no header follows
        if (isaret == 0xE0 && v.compare(i + 4, 5, std::string("JFIF\0", 5)) == 0 && b.birim < 0) {
            b.birim = u8(i + 11);
            b.x_yogunluk = u8(i + 12) << 8 | u8(i + 13);
            b.y_yogunluk = u8(i + 14) << 8 | u8(i + 15);
        } else if ((isaret >= 0xE0 && isaret <= 0xEF) || isaret == 0xFE) {
            b.ek_isaretler.push_back(isaret);
        } else if (isaret == 0xC0 || isaret == 0xC2) {
            b.yukseklik = u8(i + 5) << 8 | u8(i + 6);
            b.genislik = u8(i + 7) << 8 | u8(i + 8);
        }
        i += 2 + boy;
    }
    return b;
}

// A plain photo without a face.
inline fs::path yuzsuz_foto(const fs::path& klasor) {
    const fs::path yol = klasor / "duz.png";
    cv::imwrite(yol.string(), cv::Mat(600, 450, CV_8UC3, cv::Scalar(200, 205, 210)));
    return yol;
}

// Answers a file dialog with `yol`, typed into its name field as a user
// would (selectFile leaves a focused field alone), then accepts it. The
// dialog reads its folder in the background and may put its own choice back
// meanwhile, so the name is typed again until it stays. A name typed without
// an extension is chosen with the dialog's default one.
inline void dosya_sec(QWidget* modal, const fs::path& yol) {
    auto* pencere = qobject_cast<QFileDialog*>(modal);
    ASSERT_TRUE(pencere) << "no file dialog";
    auto* alan = pencere->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_TRUE(alan);
    const QString hedef = goruntu_ic::qt_yolu(yol);
    int ayni = 0;
    for (int i = 0; i < 200 && ayni < 5; ++i) {
        if (alan->text() == hedef) {
            ++ayni;
        } else {
            ayni = 0;
            alan->setText(hedef);
        }
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    const bool uzantisiz = yol.filename().string().find('.') == std::string::npos;
    const QString secilen = uzantisiz && !pencere->defaultSuffix().isEmpty()
                                ? hedef + "." + pencere->defaultSuffix()
                                : hedef;
    EXPECT_EQ(pencere->selectedFiles().value(0).toStdString(), secilen.toStdString());
    static_cast<QDialog*>(pencere)->accept();  // public there, protected here
}

// The text of a message box, after the next modal window was answered with
// the button whose text is `dugme` (OK when empty).
struct KutuYanit {
    QString metin;
    QString ek_metin;
    Qt::TextFormat bicim = Qt::AutoText;
    bool goruldu = false;
};

inline std::shared_ptr<KutuYanit> kutuyu_yanitla(const QString& dugme = {}) {
    auto yanit = std::make_shared<KutuYanit>();
    modal_yanitla([yanit, dugme](QWidget* modal) {
        auto* kutu = qobject_cast<QMessageBox*>(modal);
        if (!kutu) {
            ADD_FAILURE() << "no message box";
            if (auto* d = qobject_cast<QDialog*>(modal)) d->reject();
            return;
        }
        yanit->goruldu = true;
        yanit->metin = kutu->text();
        yanit->ek_metin = kutu->informativeText();
        yanit->bicim = kutu->textFormat();
        if (dugme.isEmpty())
            kutu->accept();
        else
            dugmeye_bas(kutu, dugme);
    });
    return yanit;
}

// The shipped templates file written into `klasor` with the size `kod`,
// changed by `degistir`, moved to the front.
inline fs::path one_alinmis_sablonlar(const fs::path& klasor, const std::string& kod,
                                      const std::function<void(Json&)>& degistir) {
    Json liste = json_dosyasi_oku(olcu_dosyasi());
    auto bulunan =
        std::find_if(liste.begin(), liste.end(), [&](const Json& o) { return o["kod"] == kod; });
    if (bulunan == liste.end()) {
        ADD_FAILURE() << "sablon yok: " << kod;
        return {};
    }
    Json sablon = *bulunan;
    degistir(sablon);
    liste.erase(bulunan);
    liste.insert(liste.begin(), sablon);
    const fs::path yol = klasor / "olculer.json";
    dosya_yaz(yol, liste.dump());
    return yol;
}

// The templates file with one document size whose conditions are a warning
// and which frames the full-length sample photo without any warning.
inline fs::path sartli_sablonlar(const fs::path& klasor) {
    return one_alinmis_sablonlar(klasor, "in_pasaport", [](Json& o) {
        o["genislik_mm"] = 35;
        o["yukseklik_mm"] = 45;
    });
}

// A drag or drop event carrying these files, as a file manager sends it.
struct Surukleme {
    explicit Surukleme(const std::vector<fs::path>& yollar) {
        QList<QUrl> adresler;
        for (const auto& y : yollar) adresler << QUrl::fromLocalFile(goruntu_ic::qt_yolu(y));
        adresler << QUrl("https://example.org/a.jpg");
        veri.setUrls(adresler);
    }
    bool girer(AnaPencere& p) {
        QDragEnterEvent olay(QPoint(10, 10), Qt::CopyAction, &veri, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&p, &olay);
        return olay.isAccepted();
    }
    void birak(AnaPencere& p) {
        QDropEvent olay(QPointF(10, 10), Qt::CopyAction, &veri, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&p, &olay);
    }
    QMimeData veri;
};

// The menu entry with this text.
inline QAction* eylem(AnaPencere& p, const QString& metin) {
    for (QAction* m : p.menuBar()->actions())
        for (QAction* e : m->menu()->actions())
            if (e->text() == metin) return e;
    ADD_FAILURE() << "no entry " << metin.toStdString();
    return nullptr;
}

// What a save showed on its way.
struct Akis {
    bool kutu = false;    // the warnings question
    QString kutu_metni;   // its informative text
    bool dialog = false;  // the file dialog
    QString oneri;        // the file it suggested
    QString filtre;
    QString hata;  // the text of the failure box, if one came
    Qt::TextFormat hata_bicim = Qt::AutoText;
};

// Runs a save command and answers what it shows: the question with the
// button `dugme` (none expected when empty), the file dialog with `hedef`
// (cancelled when none; a file that exists is confirmed), and a failure box
// when `hata_beklenir`.
inline Akis kaydet(const std::function<void()>& komut, const QString& dugme,
                   std::optional<fs::path> hedef, bool hata_beklenir = false) {
    auto a = std::make_shared<Akis>();
    const auto hata_yanit = [a](QWidget* m) {
        auto* k = qobject_cast<QMessageBox*>(m);
        ASSERT_TRUE(k) << "no failure box";
        a->hata = k->text();
        a->hata_bicim = k->textFormat();
        k->accept();
    };
    const auto dosya_yanit = [a, hedef, hata_beklenir, hata_yanit](QWidget* m) {
        auto* d = qobject_cast<QFileDialog*>(m);
        if (!d) {
            ADD_FAILURE() << "no file dialog";
            qobject_cast<QDialog*>(m)->reject();
            return;
        }
        a->dialog = true;
        a->oneri = d->selectedFiles().value(0);
        a->filtre = d->nameFilters().join(";;");
        if (!hedef) {
            d->reject();
            return;
        }
        if (fs::exists(*hedef)) {
            // The dialog's own question about replacing the file.
            modal_yanitla([hata_beklenir, hata_yanit](QWidget* soru) {
                if (hata_beklenir) modal_yanitla(hata_yanit);
                qobject_cast<QMessageBox*>(soru)->button(QMessageBox::Yes)->click();
            });
        } else if (hata_beklenir) {
            modal_yanitla(hata_yanit);
        }
        dosya_sec(m, *hedef);
    };
    if (dugme.isEmpty()) {
        modal_yanitla(dosya_yanit);
    } else {
        modal_yanitla([a, dugme, dosya_yanit](QWidget* m) {
            auto* k = qobject_cast<QMessageBox*>(m);
            if (!k) {
                ADD_FAILURE() << "no question";
                qobject_cast<QDialog*>(m)->reject();
                return;
            }
            a->kutu = true;
            a->kutu_metni = k->informativeText();
            EXPECT_EQ(k->defaultButton()->text(), "Back");
            EXPECT_EQ(k->escapeButton(), k->defaultButton());
            EXPECT_EQ(k->textFormat(), Qt::PlainText);
            if (dugme == "Save anyway") modal_yanitla(dosya_yanit);
            dugmeye_bas(k, dugme);
        });
    }
    komut();
    return *a;
}

// What save-all showed and how it was answered.
struct TopluAkis {
    bool ozet = false;
    QString giris;
    QString liste;
    QStringList secenekler;
    bool klasor_soruldu = false;
    QString baslangic;
};

// Runs save-all to its end: the summary (when it comes) is answered with the
// option whose text starts with `secenek` (Back when empty), the folder
// dialog with `klasor` (cancelled when none).
inline TopluAkis hepsini_kaydet(AnaPencere& p, const QString& secenek,
                                std::optional<fs::path> klasor) {
    auto a = std::make_shared<TopluAkis>();
    const auto klasor_yanit = [a, klasor](QWidget* m) {
        auto* d = qobject_cast<QFileDialog*>(m);
        if (!d) {
            ADD_FAILURE() << "no folder dialog";
            qobject_cast<QDialog*>(m)->reject();
            return;
        }
        a->klasor_soruldu = true;
        a->baslangic = d->directory().absolutePath();
        if (klasor)
            dosya_sec(m, *klasor);
        else
            d->reject();
    };
    // The progress window is window-modal and open while the photos are
    // prepared; what comes after it is answered here.
    const auto sonraki = [a, secenek, klasor_yanit](QWidget* m) {
        if (auto* o = qobject_cast<OzetPenceresi*>(m)) {
            a->ozet = true;
            a->giris = o->giris()->text();
            a->liste = o->liste()->toPlainText();
            for (QPushButton* d : o->dugmeler()) a->secenekler << d->text();
            for (QPushButton* d : o->dugmeler()) {
                if (!secenek.isEmpty() && d->text().startsWith(secenek)) {
                    modal_yanitla(klasor_yanit);
                    d->click();
                    return;
                }
            }
            o->reject();
            return;
        }
        klasor_yanit(m);
    };
    p.hepsini_kaydet();
    if (!p._toplu_is) return *a;
    // The progress window may itself count as the next modal window: it is
    // passed over.
    auto yanit = std::make_shared<std::function<void(QWidget*)>>();
    *yanit = [sonraki, yanit_zayif = std::weak_ptr(yanit)](QWidget* m) {
        if (qobject_cast<IlerlemePenceresi*>(m)) {
            if (auto y = yanit_zayif.lock()) modal_yanitla(*y);
            return;
        }
        sonraki(m);
    };
    modal_yanitla(*yanit);
    EXPECT_TRUE(bekle([&] { return p._toplu_is == nullptr || a->klasor_soruldu; }));
    // The writer, when one was started.
    EXPECT_TRUE(bekle([&] { return p._toplu_is == nullptr; }));
    return *a;
}

// The panel's new texts reach its size through a few rounds of posted layout
// requests; runs them until the panel's height holds.
inline void duzen_otursun(const QScrollArea* alan) {
    int onceki = -1;
    for (int i = 0; i < 20 && alan->widget()->height() != onceki; ++i) {
        onceki = alan->widget()->height();
        QApplication::processEvents();
        QApplication::processEvents();
    }
}

class AnaPencereTesti : public PencereTesti {
protected:
    void SetUp() override {
        PencereTesti::SetUp();
        deneme::gunluk_hazirla();
        ayarlari_sifirla();
        klasor = paket_koku() / "arayuz_test_verisi" / ("ana_pencere_" + std::to_string(getpid())) /
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(klasor);
        fs::create_directories(klasor);
    }

    void TearDown() override {
        fs::remove_all(klasor);
        PencereTesti::TearDown();
    }

    // Every test starts from an empty settings folder.
    static void ayarlari_sifirla() {
        fs::remove(yollar::ayarlar_dosyasi());
        ayarlar::yukle();
        ayarlar::ata("dil", "sistem");
        ayarlar::ata("tema", "sistem");
    }

    // A window sharing the test program's detector.
    std::unique_ptr<AnaPencere> pencere_yap() {
        auto p = std::make_unique<AnaPencere>();
        p->_algilayici = ortak_tutucu();
        return p;
    }

    // A copy of a sample photo in this test's folder, under `ad`. An earlier
    // copy is removed first: it keeps the samples' modes, and a user who is
    // not root cannot write over a read-only one.
    fs::path ornek(const std::string& kaynak, std::string ad = {}) {
        const fs::path hedef = klasor / (ad.empty() ? kaynak : ad);
        fs::remove(hedef);
        fs::copy_file(ORNEKLER / kaynak, hedef);
        return hedef;
    }

    // Opens through the call the open dialog makes and waits for the worker.
    static void ac_bekle(AnaPencere& p, const fs::path& yol) {
        p.ac(yol);
        ASSERT_TRUE(bekle([&] { return p._is == nullptr; })) << "the opener did not end";
    }

    // Shows the window as the active one and opens `yol` in it, its side
    // panel laid out at its new size.
    static void etkin_gosterip_ac(AnaPencere& p, const fs::path& yol) {
        p.show();
        p.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&p));
        ac_bekle(p, yol);
        duzen_otursun(p._kaydirma);
    }

    static std::size_t satir_sayisi() { return deneme::gunluk_satir_sayisi(); }

    static std::vector<std::string> yeni_satirlar(std::size_t once) {
        return deneme::yeni_gunluk_satirlari(once);
    }

    // The new lines that end with `son`.
    static int sayim(const std::vector<std::string>& satirlar, const std::string& son) {
        return deneme::biten_sayisi(satirlar, son);
    }

    fs::path klasor;
};

}  // namespace vesikon::test
