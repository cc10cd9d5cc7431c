// Reader of MS-NRBF messages (the .NET binary formatter's object-graph format) into an
// NrbfGraph. Damaged input never crashes or hangs it: every failure is one logged error
// naming the asset and the byte offset, and sizes are checked against the bytes left
// before anything is reserved. Depends only on the core log.
#pragma once

#include "Platform/Serialization/NrbfGraph.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// Member types of classes the stream writes without them (ClassWithMembers and
// SystemClassWithMembers, the formatter's "types when needed" style). Such a stream writes
// primitive members raw, so only someone who knows the class can read them. The reader
// knows the dictionary and key/value pair classes and enums (value__ as Int32) itself, asks
// the hints for everything else, and reads members nobody knows as records.
class NrbfTypeHints {
public:
    virtual ~NrbfTypeHints() = default;
    [[nodiscard]] virtual std::optional<NrbfMemberType> MemberType(std::string_view className,
                                                                   std::string_view member) const = 0;
};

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
    // `hints` types the members of classes written without member types.
    [[nodiscard]] static bool Read(std::span<const uint8_t> bytes, std::string_view assetName, NrbfGraph& out,
                                   const NrbfTypeHints* hints = nullptr);
    // The type the reader takes for a member of a class written without member types.
    [[nodiscard]] static NrbfMemberType UntypedMemberType(std::string_view className, std::string_view member,
                                                          const NrbfTypeHints* hints);
};
