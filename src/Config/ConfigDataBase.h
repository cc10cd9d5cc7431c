// Base of every table record, and the marker that makes a record class a loaded table.
// Plain data; knows nothing about files.
#pragma once

#include <cstdint>

namespace Config::Internal {

class ConfigDataBase {
public:
    virtual ~ConfigDataBase() = default;
    // The id the record is stored under; every record answers its ID.
    [[nodiscard]] virtual uint32_t Key() const { return 0; }
    // Post-load fix-up of one record, called once after its table is read.
    virtual void DeserializeMember() {}
};

// Marker: record classes deriving from it are loaded by ConfigManger at start-up.
struct ConfigDataAttribute {};

} // namespace Config::Internal
