// A child of the shell's tests that sees the machine as from inside a
// rootless container: a mount namespace of its own, whose mounts never reach
// the machine, and a user namespace that maps only the user's own ids, so
// root's files show as the overflow id.
#pragma once

#include <sys/types.h>

#include <functional>

namespace vesikon::deneme {

// Who the child is inside: root becomes this user, who has no folder of
// their own on the machine; any other user stays themselves.
uid_t ad_alani_kullanicisi();

enum class Giris { girildi, izin_yok, hazirlanamadi };

// Enters a mount namespace of the process's own and runs `hazirla`, which may
// mount there; then, unless root asks to stay root, becomes
// ad_alani_kullanicisi() inside a user namespace that maps only that user's
// ids. A user other than root enters both namespaces at once. `izin_yok` when
// the system allows no such namespace.
Giris ad_alanina_gir(const std::function<bool()>& hazirla, bool kok_kalir = false);

}  // namespace vesikon::deneme
