// Where Bullet's memory comes from: per-size free lists that keep every block they get back, so
// bodies, broadphase proxies, tree nodes and contact arrays coming and going in a running level
// reuse memory instead of calling malloc. Installed before main; Bullet runs on the main thread.
#pragma once

#include <cstddef>

namespace BulletMemory {
// Whether Bullet allocates through the free lists (not under AddressSanitizer, which must see
// every block Bullet frees).
[[nodiscard]] bool Pooled();
// Blocks held in the free lists, and blocks taken from malloc so far (a growing count means the
// lists are still filling to the working size), for tests and benchmarks.
[[nodiscard]] std::size_t FreeBlocks();
[[nodiscard]] std::size_t FreeBytes(); // what the free lists hold, headers included
[[nodiscard]] std::size_t Grown();
// Hands every block in the free lists back to malloc: between levels, so the lists hold what
// one level needs, not the most any level so far needed.
void Trim();
} // namespace BulletMemory
