// Voice handles over a fixed number of playing slots (mixer channels, our own mixer's voices).
// A voice is (slot + 1) | generation << 8, and a slot's generation moves on each time the slot
// is taken again, so a stale voice never stops or changes the sound that reused its slot.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

template <int Slots> class VoiceSlots {
    static_assert(Slots > 0 && Slots < 256, "the slot is kept in the voice's low byte");

public:
    using Voice = uint32_t; // 0: no voice

    // The slot is taken by a new sound: earlier voices of it go stale; returns the new voice.
    Voice Take(int slot) {
        const uint32_t gen = Retire(slot);
        return static_cast<Voice>(slot + 1) | (gen << 8);
    }
    // The slot's sound is replaced by one without a voice (a one-shot): earlier voices go stale.
    uint32_t Retire(int slot) {
        uint32_t& gen = _generation[static_cast<std::size_t>(slot)];
        gen = (gen + 1) & 0xffffff;
        return gen;
    }
    // The slot `voice` names while it is current; -1 for 0, a stale voice or a slot out of range.
    [[nodiscard]] int SlotOf(Voice voice) const {
        const int slot = static_cast<int>(voice & 0xff) - 1;
        if (slot < 0 || slot >= Slots || (voice >> 8) != _generation[static_cast<std::size_t>(slot)])
            return -1;
        return slot;
    }

private:
    std::array<uint32_t, Slots> _generation{};
};
