/*
 * Opens a serialized table container, checks its shape and gives typed access to the fields of its
 * records. Load reads a message into the graph and Adopt takes a finished one; both end in Check,
 * which finds the dictionary under m_Datas and lists its keys and records in _entries. A loader
 * can then call CheckRecords for the expected class and fields, and the Read methods by record
 * index, while ToDump turns the whole table into generic values. Names and entries point into
 * _graph and last as long as its contents. The const readers update lookup caches, so threads
 * sharing one asset need a lock around them.
 */
#include "Platform/Serialization/TableAsset.h"

#include "Platform/Core/Log.h"
#include "Platform/Serialization/NrbfReader.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace {
// Just the front of the class name. The type arguments come after it and are taken apart by
// NrbfGenericArguments.
constexpr std::string_view kDictionary = "System.Collections.Generic.Dictionary`2";

// For messages only (names in the graph are views, not NUL-terminated).
std::string Text(std::string_view s) {
    return std::string(s);
}

// Worded to follow "is" in the error messages: a primitive gives its type name and an object its
// class name.
std::string KindName(const NrbfValue& v) {
    switch (v.kind()) {
    case NrbfValue::Kind::Null:
        return "null";
    case NrbfValue::Kind::Primitive:
        return NrbfPrimitiveName(v.primitive());
    case NrbfValue::Kind::String:
        return "a string";
    case NrbfValue::Kind::Object:
        return Text(v.object()->className());
    case NrbfValue::Kind::Array:
        return "an array";
    case NrbfValue::Kind::Reference:
        return "a reference";
    }
    return "unknown";
}

TableValue ToTableValue(const NrbfValue& v) {
    switch (v.kind()) {
    case NrbfValue::Kind::Primitive: {
        NrbfPrimitiveType t = v.primitive();
        if (t == NrbfPrimitiveType::Boolean) return TableValue::Bool(v.AsBool());
        if (t == NrbfPrimitiveType::Single || t == NrbfPrimitiveType::Double)
            return TableValue::Double(v.AsDouble());
        // Kept as text, because a double could not hold all digits of a decimal.
        if (t == NrbfPrimitiveType::Decimal) return TableValue::String(std::string(v.decimalText()->text));
        // TimeSpan counts as signed, so it comes out as a plain integer. What is left, such as
        // Byte, Char and DateTime, goes out unsigned below.
        if (NrbfIsSignedPrimitive(t)) return TableValue::Int(v.AsSigned());
        return TableValue::UInt(v.AsUnsigned());
    }
    case NrbfValue::Kind::String:
        return TableValue::String(std::string(v.string()->text));
    case NrbfValue::Kind::Object: {
        const NrbfObject* o = v.object();
        // Enums travel as objects with a single value__ member.
        if (o->members.size() == 1 && o->classInfo->memberNames[0] == "value__" &&
            o->members[0].kind() == NrbfValue::Kind::Primitive)
            return ToTableValue(o->members[0]);
        // Other nested objects are not expanded; the dump shows their class name as a marker, and
        // arrays get a fixed one.
        return TableValue::String("<" + Text(o->className()) + ">");
    }
    case NrbfValue::Kind::Array:
        return TableValue::String("<array>");
    default:
        return TableValue();
    }
}
} // namespace

// Returns false in all cases, so that callers can log and leave in one statement. Text beyond 511
// characters is cut off. Views passed as arguments need Text(...).c_str() or %.*s, since %s
// expects a terminated string.
bool TableAsset::Fail(uint32_t offset, const char* fmt, ...) const {
    char what[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(what, sizeof what, fmt, args);
    va_end(args);
    Log::Errorf("[Serialization] %s: %s at byte %u", _asset.c_str(), what, offset);
    return false;
}

// Clears the views, entries and caches before the read, because they point into the graph that
// Read is about to overwrite. A failed Read has logged its own error, so none is added here.
bool TableAsset::Load(std::span<const uint8_t> bytes, std::string_view assetName,
                      const NrbfTypeHints* hints) {
    _asset = assetName;
    _container = _record = {};
    _entries = {};
    ForgetClasses();
    // Read straight into our own graph: no second graph to build and move.
    if (!NrbfReader::Read(bytes, assetName, _graph, hints)) return false;
    return Check();
}

// Takes the graph over for good: if Check refuses it, its contents are cleared and the caller does
// not get them back.
bool TableAsset::Adopt(NrbfGraph&& graph, std::string_view assetName) {
    _graph = std::move(graph);
    _asset = assetName;
    _container = _record = {};
    _entries = {};
    ForgetClasses();
    return Check();
}

bool TableAsset::Check() {
    // Wrapped in a lambda so that each early return passes through the one cleanup below.
    bool ok = [&] {
        const NrbfObject* root = _graph.root.object();
        if (!root) return Fail(0, "the root is not a table container object");
        _container = root->className();
        const NrbfValue* datas = root->Member("m_Datas");
        if (!datas) return Fail(root->offset, "%s has no member m_Datas", Text(_container).c_str());
        const NrbfObject* dict = datas->object();
        if (!dict)
            return Fail(root->offset, "m_Datas of %s is %s, not a dictionary", Text(_container).c_str(),
                        KindName(*datas).c_str());
        // The name must start like a Dictionary and have exactly two arguments, the first being
        // System.UInt32. The second is the declared record class, which CheckRecords compares
        // later.
        std::string_view args[2];
        if (dict->className().compare(0, kDictionary.size(), kDictionary) != 0 ||
            NrbfGenericArguments(dict->className(), args) != 2 || args[0] != "System.UInt32")
            return Fail(dict->offset, "m_Datas is a %s, not a Dictionary<UInt32, record>",
                        Text(dict->className()).c_str());
        _record = args[1];
        const NrbfValue* pairs = dict->Member("KeyValuePairs");
        if (!pairs || pairs->IsNull()) return true; // an empty dictionary writes no pairs
        const NrbfArray* array = pairs->array();
        if (!array) return Fail(dict->offset, "KeyValuePairs is %s, not an array", KindName(*pairs).c_str());
        // Tested before the entry list is made, so an oversized array reserves nothing here.
        if (array->elements.size() > kMaxRecords)
            return Fail(array->offset, "KeyValuePairs holds %zu records, more than the %zu allowed",
                        array->elements.size(), kMaxRecords);
        // The entries and the key check's list live in the graph's memory: no allocation.
        _entries = _graph.Make<Entry>(array->elements.size());

        const NrbfClassInfo* pairClass = nullptr;
        // -1 stands for a member the class does not have; the lambda below turns it into a null
        // pointer, which ends in an error message.
        int keyAt = -1, valueAt = -1;
        for (size_t i = 0; i < array->elements.size(); ++i) {
            const NrbfObject* pair = array->elements[i].object();
            if (!pair)
                return Fail(array->offset, "entry %zu of KeyValuePairs is %s", i,
                            KindName(array->elements[i]).c_str());
            // Every pair is of one class: where key and value sit is looked up once.
            if (pair->classInfo != pairClass) {
                pairClass = pair->classInfo;
                keyAt = pairClass->MemberIndex("key", 0);
                valueAt = pairClass->MemberIndex("value", 1);
            }
            auto member = [&](int at) { return at >= 0 ? &pair->members[static_cast<size_t>(at)] : nullptr; };
            const NrbfValue* key = member(keyAt);
            const NrbfValue* value = member(valueAt);
            // The key is checked before the record because the next message prints it.
            if (!key || !key->Is(NrbfPrimitiveType::UInt32))
                return Fail(pair->offset, "entry %zu has no UInt32 key", i);
            if (!value || !value->object())
                return Fail(pair->offset, "the record under key %llu is %s",
                            static_cast<unsigned long long>(key->AsUnsigned()),
                            value ? KindName(*value).c_str() : "missing");
            _entries[i] = {static_cast<uint32_t>(key->AsUnsigned()), value->object()};
        }
        // Keys must be unique, as in the dictionary they came from.
        std::span<std::pair<uint32_t, uint32_t>> keys =
            _graph.Make<std::pair<uint32_t, uint32_t>>(_entries.size());
        // A separate list is sorted, so _entries stays in the order of the stream.
        for (size_t i = 0; i < _entries.size(); ++i)
            keys[i] = {_entries[i].key, array->elements[i].object()->offset}; // key, offset of its pair
        // Equal keys become neighbours, ordered by offset. Pairs (7, 900), (3, 400), (7, 500) sort
        // to (3, 400), (7, 500), (7, 900), and the error names key 7 at byte 900, the later of the
        // two.
        std::sort(keys.begin(), keys.end());
        for (size_t i = 1; i < keys.size(); ++i)
            if (keys[i].first == keys[i - 1].first)
                return Fail(keys[i].second, "key %u appears twice", keys[i].first);
        return true;
    }();
    // The entries go first, since they point into the graph's memory.
    if (!ok) {
        _entries = {};
        _graph.Clear();
    }
    return ok;
}

void TableAsset::ForgetClasses() {
    // A new graph may put its classes where the old one had others.
    _slotClass = nullptr;
    _slotCount = _nextSlot = 0;
    for (EnumClass& e : _enumClasses)
        e = {};
}

// The field set must match exactly: a missing field and an unknown one are both refused. The
// declared record class is compared first, then the actual class of the records, which may differ
// from it. In an empty table the declared name is all that gets checked.
bool TableAsset::CheckRecords(std::string_view recordClass, std::span<const std::string_view> fields) const {
    if (_record != recordClass)
        return Fail(_graph.root.object() ? _graph.root.object()->offset : 0,
                    "holds records of %s, expected %.*s", Text(_record).c_str(),
                    static_cast<int>(recordClass.size()), recordClass.data());
    const NrbfClassInfo* checked = nullptr;
    for (size_t i = 0; i < _entries.size(); ++i) {
        const NrbfObject& r = *_entries[i].record;
        // Records of one class in a row are checked once. Just the last class is remembered, so
        // alternating classes are checked again, which costs time but changes nothing.
        if (r.classInfo == checked) continue;
        if (r.className() != recordClass)
            return Fail(r.offset, "record %u is a %s, expected %.*s", _entries[i].key,
                        Text(r.className()).c_str(), static_cast<int>(recordClass.size()),
                        recordClass.data());
        // Members usually come in the order of the fields: each is looked for where it would be.
        // The loader reads these fields in this order next, from the first record's class on:
        // their slots are known from here.
        const bool prime = !checked;
        // Only the first class fills the slots; later classes are checked without touching them.
        if (prime) {
            _slotClass = r.classInfo;
            _slotCount = _nextSlot = 0;
        }
        for (size_t k = 0; k < fields.size(); ++k) {
            const int index = r.classInfo->MemberIndex(fields[k], k);
            if (index < 0)
                return Fail(r.offset, "record %u has no field \"%.*s\"", _entries[i].key,
                            static_cast<int>(fields[k].size()), fields[k].data());
            // A slot keeps the address of the field's text, not a copy. The names should therefore
            // be literals or otherwise outlive their use here, and reads hit the slot when they
            // pass the same text. Fields beyond kSlots are looked up by name at each read.
            if (prime && _slotCount < kSlots)
                _slots[_slotCount++] = {fields[k].data(), fields[k].size(), index};
        }
        // The reverse check, for members that were not asked for. A member in its expected place
        // passes at once; the full search is needed when the order differs.
        const auto& names = r.classInfo->memberNames;
        for (size_t m = 0; m < names.size(); ++m)
            if ((m >= fields.size() || fields[m] != names[m]) &&
                std::find(fields.begin(), fields.end(), names[m]) == fields.end())
                return Fail(r.offset, "record %u has an unknown field \"%s\"", _entries[i].key,
                            Text(names[m]).c_str());
        checked = r.classInfo;
    }
    return true;
}

// Tries the slot after the last hit, then all slots, then the class by name. With fields A, B, C
// in three slots, reading C leaves _nextSlot at 3; A of the next record is found by the scan,
// which sets it to 1, and B and C then hit directly.
const NrbfValue* TableAsset::RecordMember(const NrbfObject& record, std::string_view field) const {
    if (record.classInfo != _slotClass) {
        _slotClass = record.classInfo;
        _slotCount = _nextSlot = 0;
    }
    auto at = [&](int index) {
        return index >= 0 && static_cast<size_t>(index) < record.members.size()
                   ? &record.members[static_cast<size_t>(index)]
                   : nullptr;
    };
    // Compares addresses instead of characters. Equal text stored elsewhere misses the slot and is
    // still found by name below.
    auto same = [&](const Slot& s) { return s.name == field.data() && s.length == field.size(); };
    if (_nextSlot < _slotCount && same(_slots[_nextSlot])) return at(_slots[_nextSlot++].index);
    for (size_t k = 0; k < _slotCount; ++k)
        if (same(_slots[k])) {
            _nextSlot = k + 1;
            return at(_slots[k].index);
        }
    // The slot count serves as the guess for the position, which fits when fields are asked for in
    // member order.
    const int index = _slotClass ? _slotClass->MemberIndex(field, _slotCount) : -1;
    // An index of -1 is stored as well, so a field the class lacks is not searched for again while
    // its slot lasts.
    if (_slotCount < kSlots) {
        _slots[_slotCount++] = {field.data(), field.size(), index};
        _nextSlot = _slotCount == kSlots ? 0 : _slotCount;
    }
    return at(index);
}

// Only used in this file: inline, with the usual case (the next field of the record's class,
// as the loader asks them) before the general lookup.
inline const NrbfValue* TableAsset::Field(size_t i, std::string_view field) const {
    // The index is not checked: i must be below the number of entries.
    const NrbfObject& r = *_entries[i].record;
    const NrbfValue* v;
    // Same test as the first step of RecordMember, placed here to spare the call when fields are
    // read in order.
    if (r.classInfo == _slotClass && _nextSlot < _slotCount && _slots[_nextSlot].name == field.data() &&
        _slots[_nextSlot].length == field.size()) {
        const int index = _slots[_nextSlot++].index;
        v = index >= 0 && static_cast<size_t>(index) < r.members.size()
                ? &r.members[static_cast<size_t>(index)]
                : nullptr;
    } else {
        v = RecordMember(r, field);
    }
    // Logged here, so a null result tells the callers that the error is already out.
    if (!v)
        Fail(_entries[i].record->offset, "record %u has no field \"%.*s\"", _entries[i].key,
             static_cast<int>(field.size()), field.data());
    return v;
}

// Looks the member up again by name to describe what was found; this happens on the error path
// alone.
bool TableAsset::WrongType(size_t i, std::string_view field, const char* expected) const {
    const NrbfValue* v = _entries[i].record->Member(field);
    return Fail(_entries[i].record->offset, "field \"%.*s\" of record %u is %s, expected %s",
                static_cast<int>(field.size()), field.data(), _entries[i].key,
                v ? KindName(*v).c_str() : "missing", expected);
}

// The type must match exactly, with no conversion: an Int32 is refused where a UInt32 is expected.
// Null means the error has been logged.
inline const NrbfValue* TableAsset::PrimitiveField(size_t i, std::string_view field,
                                                   NrbfPrimitiveType type) const {
    const NrbfValue* v = Field(i, field);
    if (v && !v->Is(type)) {
        WrongType(i, field, NrbfPrimitiveName(type));
        return nullptr;
    }
    return v;
}

// On failure out keeps its old value, as in the other Read methods.
bool TableAsset::ReadUInt32(size_t i, std::string_view field, uint32_t& out) const {
    const NrbfValue* v = PrimitiveField(i, field, NrbfPrimitiveType::UInt32);
    if (!v) return false;
    out = static_cast<uint32_t>(v->AsUnsigned());
    return true;
}

bool TableAsset::ReadInt32(size_t i, std::string_view field, int32_t& out) const {
    const NrbfValue* v = PrimitiveField(i, field, NrbfPrimitiveType::Int32);
    if (!v) return false;
    out = static_cast<int32_t>(v->AsSigned());
    return true;
}

bool TableAsset::ReadBool(size_t i, std::string_view field, bool& out) const {
    const NrbfValue* v = PrimitiveField(i, field, NrbfPrimitiveType::Boolean);
    if (!v) return false;
    out = v->AsBool();
    return true;
}

bool TableAsset::ReadSingle(size_t i, std::string_view field, float& out) const {
    const NrbfValue* v = PrimitiveField(i, field, NrbfPrimitiveType::Single);
    if (!v) return false;
    out = static_cast<float>(v->AsDouble());
    return true;
}

bool TableAsset::ReadString(size_t i, std::string_view field, std::string& out) const {
    const NrbfValue* v = Field(i, field);
    if (!v) return false;
    // A null string reads as an empty one and is not an error.
    if (v->IsNull()) {
        out.clear();
        return true;
    }
    if (!v->string()) return WrongType(i, field, "a string");
    out = v->string()->text;
    return true;
}

bool TableAsset::ReadEnum(size_t i, std::string_view field, std::string_view enumClass, int32_t& out) const {
    const NrbfValue* v = Field(i, field);
    if (!v) return false;
    const NrbfObject* o = v->object();
    // A class once checked as this enum (its name, value__ its only member) is known by address
    // after that, for the same text of the caller's.
    bool known = false;
    for (const EnumClass& e : _enumClasses)
        known |= o && e.info == o->classInfo && e.name == enumClass.data() && e.length == enumClass.size();
    // For a known class value__ is the one member, so the search by name is skipped. The value's
    // type is still checked below.
    const NrbfValue* value = o ? (known ? &o->members[0] : o->Member("value__")) : nullptr;
    if (!o || (!known && o->className() != enumClass) || !value || !value->Is(NrbfPrimitiveType::Int32)) {
        std::string expected(enumClass);
        return WrongType(i, field, expected.c_str());
    }
    // Remembered only when value__ is the sole member, because a later hit goes straight to
    // members[0]. Once the cache is full, the oldest entry is overwritten, and its class simply
    // takes the full check again.
    if (!known && o->members.size() == 1 && value == &o->members[0])
        _enumClasses[_nextEnumClass++ % kEnumClasses] = {o->classInfo, enumClass.data(), enumClass.size()};
    out = static_cast<int32_t>(value->AsSigned());
    return true;
}

// Records keep the order of _entries. Member names and values are matched by index, so the two
// lists of a record must run in parallel.
TableDump TableAsset::ToDump() const {
    TableDump dump;
    dump.container = std::string(_container);
    dump.record = std::string(_record);
    dump.records.reserve(_entries.size());
    for (auto& e : _entries) {
        TableRecord r;
        r.key = e.key;
        const NrbfClassInfo& info = *e.record->classInfo;
        for (size_t m = 0; m < info.memberNames.size(); ++m)
            r.Set(std::string(info.memberNames[m]), ToTableValue(e.record->members[m]));
        dump.records.push_back(std::move(r));
    }
    return dump;
}
