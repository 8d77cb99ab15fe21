// The native crash handler behind the log's set-up.
#pragma once

namespace vesikon::gunluk::ic {

// Installs handlers for SIGSEGV, SIGILL, SIGFPE, SIGABRT and SIGBUS that
// append the signal's kind and the stacks of the process's threads to `fd`
// (the open crash file) and then let the signal end the process as it would
// have. The calling thread gets an alternate signal stack, so its stack
// overflow is reported too.
void cokme_isleyicisi_kur(int fd);

}  // namespace vesikon::gunluk::ic
