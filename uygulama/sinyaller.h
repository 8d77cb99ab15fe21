// The signals that ask a program to end (SIGTERM from a kill or a logout,
// SIGINT, SIGHUP from a closed terminal) close the main window as its close
// button does, with "sinyal" as the exit reason, so the close's bounded waits
// see the files in progress through. A signal that comes during the close's
// own waits has the batch writer stop after the file it is on, which the
// waits still see through; one that comes during the later wait for that
// file ends it.
#pragma once

#include <memory>

namespace vesikon {

class AnaPencere;

namespace sinyaller {

// Catches the three signals while it lives, on the GUI thread's event loop
// (a handler may only note that a signal came); a signal that was ignored
// when the program started (nohup) stays ignored. Made once the main window
// is shown.
class KapanisBaglantisi {
public:
    explicit KapanisBaglantisi(AnaPencere& pencere);
    // Puts the signals' former handling back.
    ~KapanisBaglantisi();

    // Takes the note of a signal that came since the window's close began
    // and since the note was last taken, including one not yet seen by the
    // event loop: true when there was one. On the GUI thread.
    bool kapanista_geleni_al();
    KapanisBaglantisi(const KapanisBaglantisi&) = delete;
    KapanisBaglantisi& operator=(const KapanisBaglantisi&) = delete;

private:
    struct Ic;
    std::unique_ptr<Ic> _ic;
};

}  // namespace sinyaller
}  // namespace vesikon
