// Reader of MS-NRBF messages (the .NET binary formatter's object-graph format) into an
// NrbfGraph. Damaged input never crashes or hangs it: every failure is one logged error
// naming the asset and the byte offset, and sizes are checked against the bytes left
// before anything is reserved. Depends only on the core log.
#pragma once

#include "Platform/Serialization/NrbfGraph.h"

#include <cstdint>
#include <span>
#include <string_view>

class NrbfReader {
public:
    // Deepest nesting accepted, both of records inside records and of the finished graph
    // (longest chain of links from the root). Table graphs are about five deep.
    static constexpr int kMaxDepth = 64;
    // Elements that arrays may declare in total, per byte of input (runs of nulls are cheap
    // on the wire, so array lengths are bounded by the message size, not by its records).
    static constexpr uint64_t kElementsPerByte = 16;

    // Parses one message (header to MessageEnd) into `out`, resolving every reference by id.
    // References to ids that never come and reference cycles are refused. On failure logs
    // "[Serialization] <assetName>: <what> at byte <offset>", clears `out` and returns false.
    [[nodiscard]] static bool Read(std::span<const uint8_t> bytes, std::string_view assetName,
                                   NrbfGraph& out);
};
