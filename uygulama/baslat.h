// The program's start and end: the log first, then the windowless self-test,
// a second start that hands over to the running one, or the normal start with
// the main window and the event loop.
#pragma once

class QSessionManager;

namespace vesikon {

// The whole run; its result is the process's exit code: the self-test's 0 or
// 1 (2 when "--oz-denetim" has no folder after it), 0 for a second start, the
// event loop's code, or 1 when an error escapes the start (after its critical
// log line), when the lock cannot be taken for another reason than a running
// instance (logged with the reason), or when the log cannot be set up (a data
// folder that is not the user's alone is named on stderr). The only reader of
// the command line: nothing else on it is acted on.
int main(int argc, char** argv);

// The session manager is ending the session (log-off): only the exit line.
void _oturum_kapaniyor(QSessionManager& yonetici);

}  // namespace vesikon
