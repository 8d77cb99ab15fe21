// What every secondary window of this group shares: F1 opens its own help
// topic over it, no context-help button, spacing from the tokens, an
// accessible name on every input and at most one primary button.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QShortcut>
#include <functional>
#include <memory>

#include "arayuz/ayarlar_penceresi.h"
#include "arayuz/hakkinda.h"
#include "arayuz/orlavik_tema/belirtecler.h"
#include "arayuz/orlavik_tema/bilesenler.h"
#include "arayuz/ozel_olcu_penceresi.h"
#include "arayuz/yardim.h"
#include "testler/arayuz/pencere_duzeni.h"

namespace vesikon {
namespace {

using PencereKurallari = test::PencereTesti;

// Each table row builds one window, and a single test body puts it through the same checks:
// primary buttons, accessible names, layout spacing, then the help shortcut. The shortcut step
// arms an answer first, then fires the shortcut, and the answer notes the selected topic and the
// parent of the help window before closing it. A row without a binding ends before that step.
struct Pencere {
    const char* ad;
    std::function<std::unique_ptr<QDialog>()> yap;
    int f1_satiri;  // the help topic's row, -1 for no binding
    int birincil;   // primary buttons
};

// Rows hold factories, not windows, because this table is built before a QApplication exists.
// Topic rows count from zero, so 2 means the third entry of the help list. A window added here
// gets all the checks.
const Pencere PENCERELER[] = {
    {"settings", [] { return std::make_unique<AyarlarPenceresi>(); }, 0, 0},
    {"about", [] { return std::make_unique<HakkindaPenceresi>(); }, 6, 0},
    {"custom size", [] { return std::make_unique<OzelOlcuPenceresi>(); }, 2, 1},
    {"help", [] { return std::make_unique<YardimPenceresi>(); }, -1, 0},
};

TEST_F(PencereKurallari, HerPencereKendiKonusuVeOrtakKurallar) {
    for (const auto& p : PENCERELER) {
        SCOPED_TRACE(p.ad);
        const auto pencere = p.yap();
        const auto kisayollar = pencere->findChildren<QShortcut*>();
        EXPECT_EQ(pencere->findChildren<orlavik_tema::BirincilDugme*>().size(), p.birincil);

        for (auto* giris : pencere->findChildren<QWidget*>()) {
            if (qobject_cast<QComboBox*>(giris) || qobject_cast<QLineEdit*>(giris) ||
                qobject_cast<QAbstractSpinBox*>(giris) || qobject_cast<QListWidget*>(giris)) {
                // Line edits inside spin and combo boxes belong to their box.
                if (qobject_cast<QAbstractSpinBox*>(giris->parentWidget()) ||
                    qobject_cast<QComboBox*>(giris->parentWidget()))
                    continue;
                EXPECT_FALSE(giris->accessibleName().isEmpty()) << giris->metaObject()->className();
            }
        }
        // Nested layouts are children of their outer layout, so the recursive search reaches them
        // as well.
        for (auto* duzen : pencere->findChildren<QLayout*>()) {
            const QMargins k = duzen->contentsMargins();
            for (const int deger : {k.left(), k.top(), k.right(), k.bottom(), duzen->spacing()}) {
                // Zero means no gap, and a grid layout reports -1 when its horizontal and vertical
                // spacing differ; neither is held against the tokens.
                if (deger > 0) {
                    EXPECT_NE(std::find(orlavik_tema::BOSLUKLAR.begin(),
                                        orlavik_tema::BOSLUKLAR.end(), deger),
                              orlavik_tema::BOSLUKLAR.end())
                        << "spacing " << deger;
                }
            }
        }

        if (p.f1_satiri < 0) {
            EXPECT_TRUE(kisayollar.isEmpty());
            continue;
        }
        EXPECT_FALSE(pencere->windowFlags() & Qt::WindowContextHelpButtonHint);
        // An ASSERT, since the first element is used below; failing it ends the test for the
        // remaining windows too.
        ASSERT_EQ(kisayollar.size(), 1);
        EXPECT_EQ(kisayollar[0]->key(), QKeySequence(QKeySequence::HelpContents));
        // Stays -1 if the answer never runs, which matches no row that gets this far.
        int satir = -1;
        QWidget* ust = nullptr;
        test::modal_yanitla([&](QWidget* modal) {
            auto* yardim = qobject_cast<YardimPenceresi*>(modal);
            // Leaves the lambda only, before the null pointer could be used.
            ASSERT_NE(yardim, nullptr);
            satir = yardim->liste->currentRow();
            ust = yardim->parentWidget();
            yardim->reject();
        });
        // Emitting the signal directly needs no active window or keyboard focus; the key itself
        // was compared above. The checks that follow rely on the help window blocking until it is
        // rejected.
        emit kisayollar[0]->activated();
        EXPECT_EQ(satir, p.f1_satiri);
        EXPECT_EQ(ust, pencere.get());
    }
}

}  // namespace
}  // namespace vesikon
