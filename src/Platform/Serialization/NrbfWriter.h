// Writer of MS-NRBF messages from an NrbfGraph, in the order the .NET binary formatter
// uses: the root first, then every referenced object in the order it was first met;
// value-type objects (NrbfObject::inlineValue) nested where they are used with negative
// ids; class metadata written once and then reused by id; equal strings written once and
// referenced after. For a table graph the result is byte for byte what Mono writes.
#pragma once

#include "Platform/Serialization/NrbfGraph.h"

#include <cstdint>
#include <vector>

class NrbfWriter {
public:
    // The graph must be a tree or a DAG whose root is an object, an array or a string.
    [[nodiscard]] static std::vector<uint8_t> Write(const NrbfGraph& graph);
};
