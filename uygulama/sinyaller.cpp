#include "uygulama/sinyaller.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <utility>

#include "arayuz/ana_pencere.h"
#include "kabuk/gunluk.h"

namespace vesikon::sinyaller {

namespace {

constexpr std::array<int, 3> SINYALLER{SIGTERM, SIGINT, SIGHUP};

// From the handler to the event loop. Never closed: a signal may come at any
// moment, and a closed end's number may by then name another file.
int boru[2] = {-1, -1};

void not_al(int) {
    const int eski = errno;
    const char bayt = 1;
    // A full pipe already holds a note, which is all that is needed.
    [[maybe_unused]] const ssize_t yazilan = ::write(boru[1], &bayt, 1);
    errno = eski;
}

// Reads the notes away; true when there was one.
bool bosalt() {
    char tampon[64];
    bool geldi = false;
    while (::read(boru[0], tampon, sizeof tampon) > 0) geldi = true;
    return geldi;
}

}  // namespace

struct KapanisBaglantisi::Ic {
    explicit Ic(AnaPencere& p) : pencere(p), bildirici(boru[0], QSocketNotifier::Read) {}

    AnaPencere& pencere;
    QSocketNotifier bildirici;
    std::array<struct sigaction, SINYALLER.size()> eski{};
    std::array<bool, SINYALLER.size()> kuruldu{};
    bool kapanista = false;
};

KapanisBaglantisi::KapanisBaglantisi(AnaPencere& pencere) {
    if (boru[0] < 0 && ::pipe2(boru, O_CLOEXEC | O_NONBLOCK) != 0) {
        gunluk::kaydedici("sinyaller").warning("sinyaller baglanamadi");
        return;
    }
    _ic = std::make_unique<Ic>(pencere);
    QObject::connect(&_ic->bildirici, &QSocketNotifier::activated,
                     gunluk::korumali([ic = _ic.get()] {
                         if (!bosalt()) return;
                         // After the close has begun it is kept until it is
                         // taken.
                         if (!ic->pencere.isVisible()) {
                             ic->kapanista = true;
                             return;
                         }
                         ic->pencere.kapat("sinyal");
                     }));
    struct sigaction eylem {};
    eylem.sa_handler = not_al;
    eylem.sa_flags = SA_RESTART;
    sigemptyset(&eylem.sa_mask);
    for (std::size_t i = 0; i < SINYALLER.size(); ++i) {
        struct sigaction& eski = _ic->eski[i];
        if (::sigaction(SINYALLER[i], nullptr, &eski) != 0 || eski.sa_handler == SIG_IGN) continue;
        _ic->kuruldu[i] = ::sigaction(SINYALLER[i], &eylem, nullptr) == 0;
    }
}

KapanisBaglantisi::~KapanisBaglantisi() {
    if (!_ic) return;
    for (std::size_t i = 0; i < SINYALLER.size(); ++i)
        if (_ic->kuruldu[i]) ::sigaction(SINYALLER[i], &_ic->eski[i], nullptr);
}

bool KapanisBaglantisi::kapanista_geleni_al() {
    if (!_ic) return false;
    // The event loop may have ended before it saw the note.
    const bool geldi = bosalt();
    return std::exchange(_ic->kapanista, false) || geldi;
}

}  // namespace vesikon::sinyaller
