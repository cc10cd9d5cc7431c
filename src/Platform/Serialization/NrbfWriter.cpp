/*
 * Turns an object graph into the bytes of one NRBF message, driven by a work queue. Write makes an
 * Emitter for the call, and its Run writes the header, then takes objects and arrays off the queue
 * until none is left. Writing a value either puts it in place or, for an object or array used by
 * reference, writes its id and queues it when first met. The steps share the output buffer, the id
 * counter and the maps of what is already written, so the order of calls decides the ids, and one
 * Emitter serves one Run.
 */
#include "Platform/Serialization/NrbfWriter.h"

#include <bit>
#include <cassert>
#include <deque>
#include <string>
#include <unordered_map>

namespace {

// Objects and arrays share one id space, keyed by address.
const void* NodeKey(const NrbfValue& v) {
    return v.object() ? static_cast<const void*>(v.object()) : static_cast<const void*>(v.array());
}

class Emitter {
public:
    // Keeps a reference, not a copy: the graph must outlive the Emitter, whose maps hold addresses
    // and text views into it.
    explicit Emitter(const NrbfGraph& graph) : _g(graph) {}

    std::vector<uint8_t> Run();

private:
    const NrbfGraph& _g;
    std::vector<uint8_t> _out;
    // Last id handed out. Objects, arrays, strings and libraries draw from this one counter, so an
    // extra step anywhere shifts the ids that follow.
    int32_t _counter = 0;
    std::unordered_map<const void*, int32_t> _ids;               // objects and arrays written by reference
    std::unordered_map<std::string_view, int32_t> _strings;      // text -> id of its BinaryObjectString
    std::unordered_map<const NrbfClassInfo*, int32_t> _metadata; // class -> object id that carried it
    std::unordered_map<int32_t, int32_t> _libraries;             // graph library id -> stream library id
    // Nodes met but not yet written. First in, first out keeps them in the order of first meeting,
    // and a node enters once, together with its id.
    std::deque<NrbfValue> _queue;
    // The formatter hands out one id per lookup of a reference-type object, even of one it
    // has seen, except when the same object was the very last one looked up.
    enum class Last : uint8_t { None, Node, Text, Library } _lastKind = Last::None;
    // Compared only while _lastKind names the matching kind, so a stale value left by an older
    // lookup does no harm.
    const void* _lastNode = nullptr;
    std::string_view _lastText;

    void U8(uint8_t v) { _out.push_back(v); }
    // Low byte first, n bytes of v. I32 goes through uint32_t, so -2 comes out as FE FF FF FF.
    void LE(uint64_t v, size_t n) {
        for (size_t i = 0; i < n; ++i)
            _out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void I32(int32_t v) { LE(static_cast<uint32_t>(v), 4); }
    void Text(std::string_view s);
    void Record(NrbfRecordType t) { U8(static_cast<uint8_t>(t)); }

    int32_t StreamLibrary(int32_t graphLibrary);
    void EnsureLibraries(const NrbfClassInfo& info);
    void WriteMemberType(const NrbfMemberType& t, bool withTypeByte);
    void WriteObject(const NrbfObject& obj, int32_t id);
    void WriteArray(const NrbfArray& arr, int32_t id);
    void WriteValue(const NrbfMemberType* type, const NrbfValue& v);
    void WriteRecordValue(const NrbfValue& v);
    void WritePrimitive(NrbfPrimitiveType type, const NrbfValue& v);
    int32_t ReferenceId(const NrbfValue& v);
};

// The length in bytes comes first, seven bits at a time from the low end, with the high bit set
// while more follow: 300 is written as AC 02. The do-while makes an empty text write its single
// zero byte.
void Emitter::Text(std::string_view s) {
    auto n = static_cast<uint32_t>(s.size());
    do {
        uint8_t b = n & 0x7F;
        n >>= 7;
        U8(n ? (b | 0x80) : b);
    } while (n);
    _out.insert(_out.end(), s.begin(), s.end());
}

// Writes a BinaryLibrary record on first use, straight into the output. A first call must
// therefore come before a class or array record is begun, or the library record would land in the
// middle of it.
int32_t Emitter::StreamLibrary(int32_t graphLibrary) {
    auto it = _libraries.find(graphLibrary);
    if (it != _libraries.end()) return it->second;
    int32_t id = ++_counter;
    // A library lookup breaks a run of equal lookups: the node or text looked up before it costs a
    // new id when it comes again.
    _lastKind = Last::Library;
    _libraries.emplace(graphLibrary, id);
    Record(NrbfRecordType::BinaryLibrary);
    I32(id);
    const std::string_view* name = _g.libraries.Find(graphLibrary);
    assert(name && "class names a library the graph does not have");
    Text(name ? *name : std::string_view());
    return id;
}

// Writes the libraries a class record will name before that record starts. The StreamLibrary calls
// inside the record then merely return known ids.
void Emitter::EnsureLibraries(const NrbfClassInfo& info) {
    if (!info.IsSystem()) StreamLibrary(info.libraryId);
    if (!info.hasMemberTypes) return; // inferred types are not written
    for (auto& t : info.memberTypes)
        if (t.binaryType == NrbfBinaryType::Class) StreamLibrary(t.libraryId);
}

// Member lists write all type bytes first and the details afterwards, so they pass false; an array
// has one element type and writes both together. Types that reach the default case have no
// details.
void Emitter::WriteMemberType(const NrbfMemberType& t, bool withTypeByte) {
    if (withTypeByte) U8(static_cast<uint8_t>(t.binaryType));
    switch (t.binaryType) {
    case NrbfBinaryType::Primitive:
    case NrbfBinaryType::PrimitiveArray:
        U8(static_cast<uint8_t>(t.primitive));
        break;
    case NrbfBinaryType::SystemClass:
        Text(t.className);
        break;
    case NrbfBinaryType::Class:
        Text(t.className);
        I32(StreamLibrary(t.libraryId));
        break;
    default:
        break;
    }
}

// The first object of a class carries its name, members and types; later ones name that object's
// id instead. Classes are told apart by the address of their NrbfClassInfo, so two infos with
// equal names are both written in full.
void Emitter::WriteObject(const NrbfObject& obj, int32_t id) {
    const NrbfClassInfo& info = *obj.classInfo;
    auto meta = _metadata.find(&info);
    if (meta != _metadata.end()) {
        Record(NrbfRecordType::ClassWithId);
        I32(id);
        I32(meta->second);
    } else {
        EnsureLibraries(info);
        // Stored before the members are written, so that a value object of the same class nested
        // in them can already refer to this id.
        _metadata.emplace(&info, id);
        if (info.hasMemberTypes)
            Record(info.IsSystem() ? NrbfRecordType::SystemClassWithMembersAndTypes
                                   : NrbfRecordType::ClassWithMembersAndTypes);
        else
            Record(info.IsSystem() ? NrbfRecordType::SystemClassWithMembers
                                   : NrbfRecordType::ClassWithMembers);
        I32(id);
        Text(info.name);
        I32(static_cast<int32_t>(info.memberNames.size()));
        for (auto& n : info.memberNames)
            Text(n);
        // For an Int32 member followed by a String member this gives the type bytes 00 01, then
        // the single detail byte 08; the string adds nothing.
        if (info.hasMemberTypes) {
            for (auto& t : info.memberTypes)
                U8(static_cast<uint8_t>(t.binaryType));
            for (auto& t : info.memberTypes)
                WriteMemberType(t, false);
        }
        if (!info.IsSystem()) I32(StreamLibrary(info.libraryId));
    }
    // Member types count here even when the class record left them out: a member inferred to be
    // primitive is still written raw. A member without a type is written as a record.
    for (size_t i = 0; i < obj.members.size(); ++i)
        WriteValue(i < info.memberTypes.size() ? &info.memberTypes[i] : nullptr, obj.members[i]);
}

void Emitter::WriteArray(const NrbfArray& arr, int32_t id) {
    // The library record has to precede the array record that names it.
    if (arr.elementType.binaryType == NrbfBinaryType::Class) StreamLibrary(arr.elementType.libraryId);
    // Used by the single-dimension records below. An array without stored lengths takes its
    // element count.
    int32_t length = arr.lengths.empty() ? static_cast<int32_t>(arr.elements.size()) : arr.lengths[0];
    switch (arr.record) {
    case NrbfRecordType::ArraySinglePrimitive:
        Record(arr.record);
        I32(id);
        I32(length);
        U8(static_cast<uint8_t>(arr.elementType.primitive));
        break;
    case NrbfRecordType::ArraySingleObject:
    case NrbfRecordType::ArraySingleString:
        Record(arr.record);
        I32(id);
        I32(length);
        break;
    default:
        Record(NrbfRecordType::BinaryArray);
        I32(id);
        U8(static_cast<uint8_t>(arr.arrayType));
        I32(static_cast<int32_t>(arr.lengths.size()));
        for (int32_t l : arr.lengths)
            I32(l);
        // Lower bounds follow the lengths without a count of their own, so the reader must know
        // from the array shape whether to expect them.
        for (int32_t b : arr.lowerBounds)
            I32(b);
        WriteMemberType(arr.elementType, true);
        break;
    }
    // Primitive elements are raw values of a known type, with no record byte between them and no
    // merging of nulls.
    if (arr.elementType.binaryType == NrbfBinaryType::Primitive) {
        for (auto& e : arr.elements)
            WritePrimitive(arr.elementType.primitive, e);
        return;
    }
    // Runs of nulls are written as one record, as the formatter does.
    for (size_t i = 0; i < arr.elements.size();) {
        size_t run = 0;
        while (i + run < arr.elements.size() && arr.elements[i + run].IsNull())
            ++run;
        if (run == 0) {
            WriteRecordValue(arr.elements[i]);
            ++i;
            continue;
        }
        // The shortest form for the run: one null is a lone record byte, 2 to 255 add a one-byte
        // count, and longer runs a four-byte one. A run of 300 ends in 2C 01 00 00.
        if (run == 1) {
            Record(NrbfRecordType::ObjectNull);
        } else if (run < 256) {
            Record(NrbfRecordType::ObjectNullMultiple256);
            U8(static_cast<uint8_t>(run));
        } else {
            Record(NrbfRecordType::ObjectNullMultiple);
            I32(static_cast<int32_t>(run));
        }
        i += run;
    }
}

void Emitter::WriteValue(const NrbfMemberType* type, const NrbfValue& v) {
    if (type && type->binaryType == NrbfBinaryType::Primitive) {
        WritePrimitive(type->primitive, v);
        return;
    }
    WriteRecordValue(v);
}

// Example: A gets 2 and B gets 3. Meeting A again returns 2 but still moves the counter to 4, so
// the next new object is 5. Had A come twice in a row, the second lookup would have cost nothing.
int32_t Emitter::ReferenceId(const NrbfValue& v) {
    const void* key = NodeKey(v);
    auto it = _ids.find(key);
    if (_lastKind == Last::Node && _lastNode == key && it != _ids.end()) return it->second;
    ++_counter;
    _lastKind = Last::Node;
    _lastNode = key;
    if (it != _ids.end()) return it->second;
    _ids.emplace(key, _counter);
    _queue.push_back(v);
    return _counter;
}

void Emitter::WriteRecordValue(const NrbfValue& v) {
    switch (v.kind()) {
    case NrbfValue::Kind::Null:
    case NrbfValue::Kind::Reference:
        Record(NrbfRecordType::ObjectNull);
        return;
    case NrbfValue::Kind::Primitive:
        // The declared type does not say which primitive this is, so the value brings its own type
        // byte.
        Record(NrbfRecordType::MemberPrimitiveTyped);
        U8(static_cast<uint8_t>(v.primitive()));
        WritePrimitive(v.primitive(), v);
        return;
    case NrbfValue::Kind::String: {
        std::string_view text = v.string()->text;
        auto it = _strings.find(text);
        // As with nodes, the same text twice in a row costs no new id. Such a repeat is already in
        // _strings, because the lookup that set _lastText found or stored it there.
        bool repeat = _lastKind == Last::Text && _lastText == text;
        if (!repeat) {
            ++_counter;
            _lastKind = Last::Text;
            _lastText = text;
        }
        if (it != _strings.end()) {
            Record(NrbfRecordType::MemberReference);
            I32(it->second);
            return;
        }
        // The text is new here, so the counter was raised just above and its value is free to use.
        int32_t id = _counter;
        _strings.emplace(text, id);
        Record(NrbfRecordType::BinaryObjectString);
        I32(id);
        Text(v.string()->text);
        return;
    }
    case NrbfValue::Kind::Object:
        if (v.object()->inlineValue) {
            // A value object met a second time (only in graphs not made by the formatter) is
            // referenced rather than copied, so shared parts never multiply.
            auto seen = _ids.find(v.object());
            if (seen != _ids.end()) {
                Record(NrbfRecordType::MemberReference);
                I32(seen->second);
                return;
            }
            // Value objects share the counter but use the negated number: after id 6 this one
            // becomes -7 and the next new object 8. The object is written in place and not queued.
            int32_t id = -++_counter;
            _ids.emplace(v.object(), id);
            WriteObject(*v.object(), id);
            return;
        }
        [[fallthrough]];
    case NrbfValue::Kind::Array: {
        int32_t id = ReferenceId(v);
        Record(NrbfRecordType::MemberReference);
        I32(id);
        return;
    }
    }
}

void Emitter::WritePrimitive(NrbfPrimitiveType type, const NrbfValue& v) {
    switch (type) {
    case NrbfPrimitiveType::Boolean:
        U8(v.AsBool() ? 1 : 0);
        return;
    // Written as UTF-8, one to four bytes by code point: 0x20AC gives E2 82 AC.
    case NrbfPrimitiveType::Char: {
        auto cp = static_cast<uint32_t>(v.AsUnsigned());
        if (cp < 0x80) {
            U8(static_cast<uint8_t>(cp));
        } else if (cp < 0x800) {
            U8(static_cast<uint8_t>(0xC0 | (cp >> 6)));
            U8(static_cast<uint8_t>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            U8(static_cast<uint8_t>(0xE0 | (cp >> 12)));
            U8(static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
            U8(static_cast<uint8_t>(0x80 | (cp & 0x3F)));
        } else {
            U8(static_cast<uint8_t>(0xF0 | ((cp >> 18) & 0x07)));
            U8(static_cast<uint8_t>(0x80 | ((cp >> 12) & 0x3F)));
            U8(static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
            U8(static_cast<uint8_t>(0x80 | (cp & 0x3F)));
        }
        return;
    }
    // A decimal travels as length-prefixed text, so its digits are not rounded.
    case NrbfPrimitiveType::Decimal:
        Text(v.decimalText() ? v.decimalText()->text : std::string_view("0"));
        return;
    case NrbfPrimitiveType::Double:
    case NrbfPrimitiveType::Single: {
        // A value that is not a primitive is written as zero, which keeps the bytes after it in
        // position.
        double d = v.kind() == NrbfValue::Kind::Primitive ? v.AsDouble() : 0.0;
        if (type == NrbfPrimitiveType::Double)
            LE(std::bit_cast<uint64_t>(d), 8);
        else
            LE(std::bit_cast<uint32_t>(static_cast<float>(d)), 4);
        return;
    }
    default: {
        // The declared type sets the width, not the value. Char and Decimal, whose size is 0 here,
        // were handled above.
        size_t n = NrbfPrimitiveSize(type);
        // Signed and unsigned values share the same two's-complement bits.
        LE(v.kind() == NrbfValue::Kind::Primitive ? v.AsUnsigned() : 0, n);
        return;
    }
    }
}

std::vector<uint8_t> Emitter::Run() {
    const NrbfValue& root = _g.root;
    // The root takes id 1 before anything else is looked up, since the header has to name it.
    int32_t rootId = ++_counter;
    Record(NrbfRecordType::SerializedStreamHeader);
    I32(rootId);
    I32(_g.headerId);
    // Major version 1 and minor version 0 of the format.
    I32(1);
    I32(0);
    if (root.string()) {
        Record(NrbfRecordType::BinaryObjectString);
        I32(rootId);
        Text(root.string()->text);
    } else if (root.object() || root.array()) {
        // Counts as a lookup too, so a reference back to the root right after it would not raise
        // the counter.
        const void* key = NodeKey(root);
        _ids.emplace(key, rootId);
        _queue.push_back(root);
        _lastKind = Last::Node;
        _lastNode = key;
    }
    // Writing a node may append more nodes, so the loop goes on until no new ones turn up. A
    // string root queues nothing and goes straight to MessageEnd.
    while (!_queue.empty()) {
        NrbfValue v = _queue.front();
        _queue.pop_front();
        const void* key = NodeKey(v);
        int32_t id = _ids[key];
        if (v.object())
            WriteObject(*v.object(), id);
        else
            WriteArray(*v.array(), id);
    }
    Record(NrbfRecordType::MessageEnd);
    return std::move(_out);
}

} // namespace

std::vector<uint8_t> NrbfWriter::Write(const NrbfGraph& graph) {
    Emitter e(graph);
    return e.Run();
}
