// Counts heap allocations made by this process at malloc, calloc, realloc and the aligned forms
// (operator new goes through malloc), and frees, whoever calls them on the calling thread: our
// code, the C++ library, Bullet, SDL. Benchmarks read it only around the measured calls: the harness
// allocates on its own.
#pragma once

#include <cstdint>

namespace AllocCounter {
[[nodiscard]] uint64_t Count(); // allocations, reallocations included
[[nodiscard]] uint64_t Frees();

// Counts allocations between construction and Stop() (or destruction).
class Scope {
public:
    Scope() : _start(Count()) {}
    [[nodiscard]] uint64_t Allocations() const { return Count() - _start; }

private:
    uint64_t _start;
};
} // namespace AllocCounter
