// A child of the shell's tests that sees the machine as from inside a
// rootless container: a mount namespace of its own, whose mounts never reach
// the machine, and a user namespace that maps only the user's own ids, so
// root's files show as the overflow id.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>

namespace vesikon::deneme {

// Writes `metin` to a file of /proc (a map, setgroups) in one write, as the
// kernel takes them; errno says why not.
bool proc_yaz(const char* yol, const std::string& metin);

// Who the child is inside: root becomes this user, who has no folder of
// their own on the machine; any other user stays themselves.
uid_t ad_alani_kullanicisi();

// The steps of a child's set-up: the first that fails keeps its name and the
// system's reason. Only a step the machine may not allow lets the test skip;
// any other failed step fails it.
class Kurulum {
public:
    // A step that must succeed: `basarili` as it is. Call it right after the
    // step, before anything else can change errno.
    bool operator()(std::string_view adim, bool basarili);
    // The same for a step the machine may not allow: a namespace, or making
    // `/` private where it is no mount point (in a chroot).
    bool makine(std::string_view adim, bool basarili);
    // The first failed step and why; empty while none failed.
    const std::string& neden() const { return _neden; }
    bool atlanir() const { return _atlanir; }

private:
    bool adim(std::string_view adim, bool basarili, bool makine);
    std::string _neden;
    bool _atlanir = false;
};

// Enters a mount namespace of the process's own and runs `hazirla`, which may
// mount there; then, unless root asks to stay root, becomes
// ad_alani_kullanicisi() inside a user namespace that maps only that user's
// ids. A user other than root enters both namespaces at once. Gives the
// steps: no neden() when entered.
Kurulum ad_alanina_gir(const std::function<bool(Kurulum&)>& hazirla, bool kok_kalir = false);

}  // namespace vesikon::deneme
