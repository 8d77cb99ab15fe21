// The program's tests run the built program as a user would: a child process
// on the offscreen platform, LOCALAPPDATA in a folder inside the build folder,
// and what it leaves behind (exit code, log, files) read afterwards. Their
// single-instance sockets go into the short folder the test program's main
// names as TMPDIR (KISA_KLASOR): the build folder may lie deeper than a
// socket's address can hold.
#pragma once

#include <sys/types.h>

#include <QByteArray>
#include <QProcess>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cekirdek/json_dosya.h"

namespace vesikon::deneme {

// The pattern of a fresh folder with a short path, for sockets (QTemporaryDir).
inline constexpr auto KISA_KLASOR = "/tmp/vesikon-deneme-XXXXXX";

// This test program's own folder inside the build folder, and a fresh, empty
// folder of one test in it.
std::filesystem::path surec_klasoru();
std::filesystem::path calisma_klasoru(const std::string& ad);

// The built program beside the test program.
std::filesystem::path program();

// Copies the program and its data files (no build files) into `hedef` and
// gives the copy's program, so a test can break its package freely.
std::filesystem::path paket_kopyala(const std::filesystem::path& hedef);

// Who a started program runs as; only root can start one as another user.
struct Kimlik {
    uid_t uid;
    gid_t gid;
};

// A running program, killed when it goes out of scope.
struct SurecSilici {
    void operator()(QProcess* surec) const;
};
using Surec = std::unique_ptr<QProcess, SurecSilici>;
// Its error output goes to this program's own unless `kanallar` says otherwise.
// An empty `yerel` sets LOCALAPPDATA empty, which the program takes as unset.
Surec baslat(const std::filesystem::path& yerel, const QStringList& argumanlar,
             const std::filesystem::path& prog = program(),
             QProcess::ProcessChannelMode kanallar = QProcess::ForwardedErrorChannel,
             std::optional<Kimlik> kimlik = std::nullopt);

struct Bitis {
    bool bitti = false;  // false: still running after the time allowed, and killed
    int kod = -1;
    std::string konsol;  // the error output, when calistir kept it
};
Bitis bekle(QProcess& surec, int sure_ms = 60000);
// Starts the program and waits for its end. Its error output is kept in
// konsol, and passed on to the test's own once it has ended.
Bitis calistir(const std::filesystem::path& yerel, const QStringList& argumanlar,
               const std::filesystem::path& prog = program(),
               std::optional<Kimlik> kimlik = std::nullopt);

// One log line: level, logger and message.
struct Satir {
    std::string seviye;
    std::string kaydedici;
    std::string mesaj;
    bool operator==(const Satir&) const = default;
};
// The lines of the log of the data folder under `yerel`.
std::vector<Satir> gunluk(const std::filesystem::path& yerel);
// How many lines hold exactly this message.
int sayi(const std::vector<Satir>& satirlar, const std::string& mesaj);
// Waits until `adet` lines hold exactly this message; false after the time allowed.
bool gunlukte_bekle(const std::filesystem::path& yerel, const std::string& mesaj, int adet = 1,
                    int sure_ms = 30000);
// Waits for the line that says the program is ready, "hazir surum=...".
bool hazir_bekle(const std::filesystem::path& yerel, int sure_ms = 30000);

// The whole file as bytes ("" when missing), and writing one.
std::string oku(const std::filesystem::path& yol);
void yaz(const std::filesystem::path& yol, const std::string& icerik);

QString q(const std::filesystem::path& yol);

// Runs its function when the scope ends, also when an assertion leaves it early.
struct Sonunda {
    std::function<void()> islev;
    ~Sonunda() { islev(); }
};

// Sets an environment variable, or with nullptr removes it, for this process
// and the programs it starts, until the scope ends.
class OrtamDegiskeni {
public:
    OrtamDegiskeni(const char* ad, const char* deger);
    ~OrtamDegiskeni();
    OrtamDegiskeni(const OrtamDegiskeni&) = delete;
    OrtamDegiskeni& operator=(const OrtamDegiskeni&) = delete;

private:
    const char* _ad;
    bool _vardi;
    QByteArray _eski;
};

}  // namespace vesikon::deneme
