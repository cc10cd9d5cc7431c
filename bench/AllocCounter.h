// Counts heap allocations made by this process through a replaced operator new.
// Benchmarks read it only around the measured calls: the harness allocates on its own.
#pragma once

#include <cstdint>

namespace AllocCounter {
[[nodiscard]] uint64_t Count();

// Counts allocations between construction and Stop() (or destruction).
class Scope {
public:
    Scope() : _start(Count()) {}
    [[nodiscard]] uint64_t Allocations() const { return Count() - _start; }

private:
    uint64_t _start;
};
} // namespace AllocCounter
