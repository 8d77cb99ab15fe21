// One running program per data folder. The lock file "calisiyor.lock" in the
// data folder decides which start is the first; a local socket in a short
// folder of this user's own, open to this user only (the session's runtime
// folder where there is one), carries a second start's request to bring the
// first one's window forward. The receiver acts on no byte.
#pragma once

#include <QByteArray>
#include <QString>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "kabuk/kanal.h"

class QLocalServer;
class QObject;

namespace vesikon::gunluk {
class Kaydedici;
}

namespace vesikon::tek_ornek {

// How long a start waits for the lock, for the first instance to answer and
// for the message to leave.
inline constexpr int KILIT_BEKLEME_MS = 100;
inline constexpr int BAGLANMA_BEKLEME_MS = 1000;
inline constexpr int YAZMA_SURESI_MS = 2000;
inline constexpr int YAZMA_ADIMI_MS = 100;

// How far the first instance has got, which it writes into its lock file for
// a second start that finds nobody answering on the channel: whether waiting
// a moment will help.
enum class Asama { baslatiliyor, kanalli, kanalsiz, kapaniyor };

// The lock that makes a start the first instance: an exclusive lock on the
// file, held while the object lives. The system lets go of it when the
// process ends, so a file left by a process that is gone holds nobody back.
// The file is opened by the bytes of its path and never through a link, and
// used only when it is the user's (or root's): a file another user placed
// and holds is no running instance of this user's.
class Kilit {
public:
    enum class Durum { alindi, baskasinda, alinamadi };

    explicit Kilit(std::filesystem::path dosya) : _dosya(std::move(dosya)) {}
    ~Kilit();
    Kilit(const Kilit&) = delete;
    Kilit& operator=(const Kilit&) = delete;

    // Tries for at most `bekleme_ms`: `baskasinda` only when another process
    // holds the lock all that time; `alinamadi` when the file cannot be
    // opened or locked at all, or is another user's.
    Durum al(int bekleme_ms);
    // Why the lock could not be taken, for the log: the system's error name
    // (such as "EACCES"), "duzenli dosya degil" or "sahibi baska kullanici".
    std::string_view neden() const;
    // The same in English for the console, after "the lock file <path> ".
    std::string aciklama() const;
    // The holder writes its stage over the file's content; a write that fails
    // changes only what a second start says.
    void asama_yaz(Asama asama);
    // The stage the holder last wrote; nothing when the file holds none.
    std::optional<Asama> asama_oku() const;
    // Lets go of the lock now, its stage cleared first, and closes the file.
    // The process can outlive its run (a thread held in the kernel by a
    // share that stopped answering keeps it, and every file it has open),
    // and must not keep the next start out meanwhile.
    void birak();

private:
    enum class Engel { yok, acilamadi, duzenli_degil, baskasinin, kilitlenemedi };
    Durum _alinamadi(Engel engel, int hata);

    std::filesystem::path _dosya;
    int _fd = -1;
    bool _tutuyor = false;
    Engel _engel = Engel::yok;
    int _hata = 0;
};

// "Vesikon-" and the first 16 lower-case hex digits of the SHA-256 of the
// lower-cased folder path: folders that differ only in letter case share it.
// A path that is not UTF-8 has no letter case: its bytes are hashed as they
// are, so two such folders never share a name.
QString _kanal_adi(const std::filesystem::path& dizin);

// Where the channel of a data folder listens: on Windows the named pipe of the
// channel's name; elsewhere a socket of that name in XDG_RUNTIME_DIR when
// that is an absolute path of a folder of this user's closed to others (and
// the address fits), otherwise in the folder "vesikon-<user id>" under
// TMPDIR, or under /tmp when TMPDIR is no absolute path of a folder or would
// make the address too long. The address is short whatever the data folder's
// path, and the same for every start of this user in the same session.
QString kanal_adresi(const std::filesystem::path& dizin);

// Why the folder of the socket at `adres` must not be used, as a log line;
// nothing when it may. A missing folder is made, for this user alone. One
// that is there must be a folder (or the user's own link to one) owned by
// this user with no access for anyone else, on a way nobody else can change
// (veri_klasoru::hazirla): otherwise another user could take the name first
// or be handed the request.
std::optional<std::string_view> kanal_yeri_sorunu(const QString& adres);

// Sends `mesaj` to the first instance listening at `ad`; true when every byte
// left within the time allowed.
bool _ilk_ornege_haber_ver(const QString& ad, const QByteArray& mesaj = GOSTER);

// A second start's way out: the exit line "tek_ornek" first (both processes
// append to one log), then the request unless the socket's folder is refused
// (logged with the reason); "zaten calisiyor, iletim basarisiz" when it did
// not get through. Gives why not, in English for the console, by the stage
// the first instance wrote into `kilit`, or nothing when the request got
// through.
std::optional<std::string> _ikinci_ornek_cikisi(const QString& kanal_adi,
                                                const gunluk::Kaydedici& log, const Kilit& kilit);

// The first instance's server at `ad`, owned by `ust`, user-only, after a
// stale server of that name is removed. Null, with the warning "tek ornek
// kanali acilamadi", when it cannot listen or its folder is refused (the
// reason logged first).
QLocalServer* kanal_ac(const QString& ad, QObject* ust, const gunluk::Kaydedici& log);

}  // namespace vesikon::tek_ornek
