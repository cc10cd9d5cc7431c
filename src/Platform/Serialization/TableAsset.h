// A table asset read back: the container graph of one table (a class "Config.<Record>Config"
// whose member m_Datas is a Dictionary<UInt32, Record>), checked and opened up as its
// records in enumeration order with typed field reads. Every failure is a logged error
// naming the asset, the record and the byte offset; nothing here knows the game's tables.
#pragma once

#include "Platform/Serialization/NrbfGraph.h"
#include "Platform/Serialization/NrbfReader.h"
#include "Platform/Serialization/TableValue.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class TableAsset {
public:
    // More records than any table of the game will hold; a count past it is refused.
    static constexpr size_t kMaxRecords = 100000;

    // Reads and checks the bytes of a table asset. False (logged) when they are not one.
    // `hints` types the members of records written without member types (see NrbfTypeHints).
    [[nodiscard]] bool Load(std::span<const uint8_t> bytes, std::string_view assetName,
                            const NrbfTypeHints* hints = nullptr);
    // Checks a graph already read. False (logged) when it is not a table container.
    [[nodiscard]] bool Adopt(NrbfGraph&& graph, std::string_view assetName);

    [[nodiscard]] const std::string& assetName() const { return _asset; }
    [[nodiscard]] std::string_view containerClass() const { return _container; }
    // The dictionary's value class (known even for an empty table).
    [[nodiscard]] std::string_view recordClass() const { return _record; }
    [[nodiscard]] size_t size() const { return _entries.size(); }
    [[nodiscard]] uint32_t Key(size_t i) const { return _entries[i].key; }
    [[nodiscard]] const NrbfObject& Record(size_t i) const { return *_entries[i].record; }
    [[nodiscard]] const NrbfGraph& graph() const { return _graph; }

    // True when every record is of `recordClass` and has exactly these members, in any order.
    [[nodiscard]] bool CheckRecords(std::string_view recordClass,
                                    std::span<const std::string_view> fields) const;

    // Typed reads of one field of record i; false (logged) when it is missing or of another type.
    [[nodiscard]] bool ReadUInt32(size_t i, std::string_view field, uint32_t& out) const;
    [[nodiscard]] bool ReadInt32(size_t i, std::string_view field, int32_t& out) const;
    [[nodiscard]] bool ReadBool(size_t i, std::string_view field, bool& out) const;
    [[nodiscard]] bool ReadSingle(size_t i, std::string_view field, float& out) const;
    // A string or null (read as empty).
    [[nodiscard]] bool ReadString(size_t i, std::string_view field, std::string& out) const;
    // An enum of class `enumClass` (an object whose only member value__ is an Int32).
    [[nodiscard]] bool ReadEnum(size_t i, std::string_view field, std::string_view enumClass,
                                int32_t& out) const;

    // Every record with all its members as plain values (enums as their numbers).
    [[nodiscard]] TableDump ToDump() const;

private:
    struct Entry {
        uint32_t key;
        const NrbfObject* record;
    };
    NrbfGraph _graph;
    std::string _asset;
    std::string_view _container; // names in the graph
    std::string_view _record;
    std::span<Entry> _entries; // in the graph's memory

    // Where each field sits in the members of the class last read, in the order the fields were
    // asked for: a loader reads the same fields in the same order from every record, so the
    // next lookup is nearly always the next slot, and no name is compared twice.
    struct Slot {
        const char* name; // the caller's text, matched by address and length
        size_t length;
        int index;
    };
    static constexpr size_t kSlots = 64;
    mutable const NrbfClassInfo* _slotClass = nullptr;
    mutable Slot _slots[kSlots];
    mutable size_t _slotCount = 0, _nextSlot = 0;
    const NrbfValue* RecordMember(const NrbfObject& record, std::string_view field) const;
    // Enum classes already checked by ReadEnum, with the caller's text they were checked for.
    struct EnumClass {
        const NrbfClassInfo* info = nullptr;
        const char* name = nullptr;
        size_t length = 0;
    };
    static constexpr size_t kEnumClasses = 4;
    mutable EnumClass _enumClasses[kEnumClasses];
    mutable size_t _nextEnumClass = 0;
    void ForgetClasses();

    bool Check();
    bool Fail(uint32_t offset, const char* fmt, ...) const __attribute__((format(printf, 3, 4)));
    const NrbfValue* Field(size_t i, std::string_view field) const;
    bool WrongType(size_t i, std::string_view field, const char* expected) const;
    // The field when it holds a primitive of `type`; nullptr (logged) when missing or not.
    const NrbfValue* PrimitiveField(size_t i, std::string_view field, NrbfPrimitiveType type) const;
};
