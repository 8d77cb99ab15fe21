// How much more memory this process can take before the machine or its
// limits refuse it. A photo's pixels are weighed against it before they are
// made, so that a photo too large for the machine is refused instead of the
// program being killed with the open session, the tray and the queue.
#pragma once

#include <cstdint>
#include <filesystem>

namespace vesikon {

// The least of: what the system can still give (MemAvailable, which unlike
// MemTotal leaves out what other programs and this one, the open photo
// included, already hold, and the free swap); what the process's memory
// cgroup and every one above it still allow (cgroup v2 memory.max, v1
// memory.limit_in_bytes, less their use apart from the file cache they can
// drop); and what the address-space limit leaves beside what the process has
// mapped and program_payi. The files are read under `kok`, so that a test
// can state a machine; where the cgroups lie is looked up once for each
// `kok`. With nothing readable there is no bound.
std::uint64_t kullanilabilir_bellek(const std::filesystem::path& kok = "/");

// Address space kept for what the program itself maps after a photo is
// weighed: the stacks of threads it may still start and an allocator arena.
std::uint64_t program_payi();

// Keeps the allocator to two arenas. With one for each thread, up to eight
// per core, each reserving 64 MB, they take whatever an address-space limit
// leaves, and a photo that fitted when it was weighed no longer does. Called
// at start, before any thread.
void ayiriciyi_sinirla() noexcept;

// Gives what this process has freed back to the system. The allocator keeps
// freed memory for later requests, and the estimate above counts it as held:
// after a long batch later photos would be weighed against memory no one
// uses.
void bellegi_geri_ver() noexcept;

// bellegi_geri_ver on a thread of its own that nothing waits for: over a
// large freed heap it can take seconds where memory is slow, and a batch's
// report or the window's close must not wait that long. A call while it
// runs has it run once more, for what was freed meanwhile.
void bellegi_arkada_geri_ver() noexcept;

namespace bellek_ic {
// What gives the memory back (malloc_trim); a test puts its own in its
// place and gets the one before.
using GeriVerme = void (*)();
GeriVerme geri_vermeyi_degistir(GeriVerme yeni) noexcept;
// Whether bellegi_arkada_geri_ver's thread still runs, for a measure that
// reads what the process keeps once it is done.
bool arkada_geri_veriliyor() noexcept;
}  // namespace bellek_ic

}  // namespace vesikon
