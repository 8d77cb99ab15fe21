// The offline help: one Markdown page per topic and language in yardim/
// beside the program, the help window that shows them, and the F1 binding
// every secondary window uses to open its own topic.
#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <filesystem>
#include <string_view>

class QListWidget;
class QShortcut;
class QTextBrowser;
class QWidget;

namespace vesikon {

// The topic keys in the order of the help window's list; a topic's place here
// is its row there.
inline constexpr std::array<std::string_view, 9> KONULAR{
    "baslarken", "fotograf", "sablonlar",     "denetim", "baski",
    "klavye",    "gizlilik", "sorun_giderme", "sss",
};

// The help folder: "yardim" beside the program, fixed on first use.
const std::filesystem::path& yardim_klasoru();

// The topic's page in `dil`, else in English, else "". A file that exists ends
// the search even when empty; a folder in its place counts as missing. Raises
// DosyaHatasi when the page cannot be read and KodCozmeHatasi when it is not
// UTF-8. Read anew at every call.
QString konu_metni(std::string_view konu, std::string_view dil);

// Shows the Markdown text in the browser, headings brought to the theme's two
// heading sizes (level 1 the heading, levels 2 to 6 the subheading) and
// demi-bold; the rest of each heading's character format stays.
void markdown_goster(QTextBrowser* tarayici, const QString& metin);

// Opens a new help window on the topic, modal over `ust`, and returns when it
// is closed.
void yardim_ac(std::string_view konu, QWidget* ust = nullptr);

// Binds the standard help key (F1) in `pencere` to the topic: it opens the
// help window as a modal child of `pencere`. The shortcut is a child of
// `pencere`; callers keep it as their `_f1`.
QShortcut* f1_bagla(QWidget* pencere, std::string_view konu);

// The help window: the topic list on the left, the chosen page on the right.
// It has no buttons; Escape or the title bar closes it.
class YardimPenceresi : public QDialog {
    Q_OBJECT

public:
    // Opens on `konu`, or on the first topic when `konu` is not one of KONULAR.
    explicit YardimPenceresi(std::string_view konu = "baslarken", QWidget* ust = nullptr);

    QListWidget* liste;
    QTextBrowser* metin;

private:
    void _konu_goster(int sira);
};

namespace ic {
// konu_metni over a given help folder.
QString konu_metni(const std::filesystem::path& klasor, std::string_view konu,
                   std::string_view dil);
}  // namespace ic

}  // namespace vesikon
