// A recorded run: the seed and level it started from, fingerprints of the table and balance
// data it ran on, the screen it was played on, every input event with its frame, and the
// result line it ended with. Written by `--record`, read by the replays. JSON on disk.
#pragma once

#include "Platform/Core/Vector2.h"
#include "Platform/Input/InputEvent.h"

#include <cstdint>
#include <string>
#include <vector>

struct RunRecording {
    uint32_t seed = 0;
    int level = 1;
    std::string bot;    // the steering bot, "" for a player in the window
    std::string build;  // the build that recorded it, for the message when it differs
    std::string tables; // fingerprints of the data it ran on
    std::string balance;
    Vector2 screen{1080, 1920};
    float frameSeconds = 1.0f / 60.0f;
    int frames = 0;     // frames from the first one to the end of the recording
    int readyFrame = 0; // the frame the level was ready and the coins were counted from
    std::string result; // the result line (headless runs), empty otherwise
    std::vector<InputEvent> events;

    // Fills build and the fingerprints from the running game's data.
    void StampData();
    // Empty when this recording can be replayed on the running game's data; else why not.
    [[nodiscard]] std::string Refusal() const;

    [[nodiscard]] bool Save(const std::string& file) const;
    // False (and `error` says where) when the file is missing or damaged.
    [[nodiscard]] bool Load(const std::string& file, std::string& error);

    // Fingerprints of the table assets and of the balance assets as the resource roots hold
    // them now (hex of a 64-bit hash of names and bytes).
    [[nodiscard]] static std::string TablesFingerprint();
    [[nodiscard]] static std::string BalanceFingerprint();
    [[nodiscard]] static const char* BuildId();
};
