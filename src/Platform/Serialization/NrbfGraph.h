// The neutral in-memory form of an MS-NRBF object graph: strings, class metadata, objects
// (members by name) and arrays, owned by one NrbfGraph and linked by plain pointers. The
// reader fills it, the writer walks it, the table layer maps it onto records.
// Knows nothing about the wire format beyond its type enumerations.
// Every part, name and list lives in the graph's arena: texts are views into the graph's copy
// of the stream or into text the graph copied (NrbfGraph::Text), lists are spans (Make).
#pragma once

#include "Platform/Serialization/NrbfArena.h"
#include "Platform/Serialization/NrbfChunks.h"
#include "Platform/Serialization/NrbfIdMap.h"
#include "Platform/Serialization/NrbfTypes.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct NrbfString {
    int32_t id = 0;        // object id in the stream it came from (0 when built in memory)
    std::string_view text; // into the graph's copy of the stream, or into text the graph owns
};

class NrbfObject;
class NrbfArray;

// One member or element value: null, a primitive, or a link to a string, object or array of
// the same graph. Small and trivially copyable.
class NrbfValue {
public:
    enum class Kind : uint8_t { Null, Primitive, String, Object, Array, Reference };

    NrbfValue() = default;
    [[nodiscard]] static NrbfValue Null() { return {}; }
    [[nodiscard]] static NrbfValue Bool(bool v) { return Unsigned(NrbfPrimitiveType::Boolean, v ? 1 : 0); }
    // SByte, Int16..Int64, TimeSpan
    [[nodiscard]] static NrbfValue Signed(NrbfPrimitiveType type, int64_t v) {
        return {Kind::Primitive, type, {.i = v}};
    }
    // Byte, UInt16..UInt64, Char, DateTime
    [[nodiscard]] static NrbfValue Unsigned(NrbfPrimitiveType type, uint64_t v) {
        return {Kind::Primitive, type, {.u = v}};
    }
    // Single, Double
    [[nodiscard]] static NrbfValue Floating(NrbfPrimitiveType type, double v) {
        return {Kind::Primitive, type, {.d = v}};
    }
    // The decimal's invariant text.
    [[nodiscard]] static NrbfValue Decimal(const NrbfString* text) {
        return {Kind::Primitive, NrbfPrimitiveType::Decimal, {.s = text}};
    }
    [[nodiscard]] static NrbfValue Int32(int32_t v) { return Signed(NrbfPrimitiveType::Int32, v); }
    [[nodiscard]] static NrbfValue UInt32(uint32_t v) { return Unsigned(NrbfPrimitiveType::UInt32, v); }
    [[nodiscard]] static NrbfValue String(const NrbfString* s) { return {Kind::String, {.s = s}}; }
    [[nodiscard]] static NrbfValue Object(const NrbfObject* o) { return {Kind::Object, {.o = o}}; }
    [[nodiscard]] static NrbfValue Array(const NrbfArray* a) { return {Kind::Array, {.a = a}}; }
    // An id not resolved yet; exists only while a reader is working.
    [[nodiscard]] static NrbfValue Reference(int32_t id, uint32_t offset) {
        return {Kind::Reference, {.ref = {id, offset}}};
    }

    [[nodiscard]] Kind kind() const { return _kind; }
    [[nodiscard]] NrbfPrimitiveType primitive() const { return _primitive; }
    [[nodiscard]] bool IsNull() const { return _kind == Kind::Null; }
    [[nodiscard]] bool Is(NrbfPrimitiveType type) const {
        return _kind == Kind::Primitive && _primitive == type;
    }

    [[nodiscard]] bool AsBool() const { return _v.u != 0; }
    [[nodiscard]] int64_t AsSigned() const { return _v.i; }
    [[nodiscard]] uint64_t AsUnsigned() const { return _v.u; }
    [[nodiscard]] double AsDouble() const { return _v.d; }
    [[nodiscard]] const NrbfString* decimalText() const { return _kind == Kind::Primitive ? _v.s : nullptr; }
    [[nodiscard]] const NrbfString* string() const { return _kind == Kind::String ? _v.s : nullptr; }
    [[nodiscard]] const NrbfObject* object() const { return _kind == Kind::Object ? _v.o : nullptr; }
    [[nodiscard]] const NrbfArray* array() const { return _kind == Kind::Array ? _v.a : nullptr; }
    [[nodiscard]] int32_t referenceId() const { return _v.ref.id; }
    [[nodiscard]] uint32_t referenceOffset() const { return _v.ref.offset; }

private:
    union Payload {
        int64_t i;
        uint64_t u;
        double d;
        const NrbfString* s;
        const NrbfObject* o;
        const NrbfArray* a;
        struct {
            int32_t id;
            uint32_t offset;
        } ref;
    };
    NrbfValue(Kind kind, NrbfPrimitiveType primitive, Payload v)
        : _kind(kind), _primitive(primitive), _v(v) {}
    NrbfValue(Kind kind, Payload v) : _kind(kind), _v(v) {}

    Kind _kind = Kind::Null;
    NrbfPrimitiveType _primitive = NrbfPrimitiveType::None;
    Payload _v{0};
};

// The declared type of a member or of an array's elements.
struct NrbfMemberType {
    NrbfBinaryType binaryType = NrbfBinaryType::Object;
    NrbfPrimitiveType primitive = NrbfPrimitiveType::None; // Primitive and PrimitiveArray
    std::string_view className;                            // SystemClass and Class (text the graph keeps)
    int32_t libraryId = 0;                                 // Class: key into NrbfGraph::libraries

    [[nodiscard]] static NrbfMemberType Primitive(NrbfPrimitiveType type);
    [[nodiscard]] static NrbfMemberType Of(NrbfBinaryType type);
    [[nodiscard]] static NrbfMemberType SystemClass(std::string_view name);
    [[nodiscard]] static NrbfMemberType Class(std::string_view name, int32_t libraryId);
};

// Class metadata shared by every object of the class.
struct NrbfClassInfo {
    std::string_view name; // full type name, e.g. "Config.ShopData"
    int32_t libraryId = 0; // 0 for classes of the system library (written without a library)
    // False for classes written without member types (ClassWithMembers): memberTypes then
    // holds what the reader inferred, and the writer writes the class without them again.
    bool hasMemberTypes = true;
    std::span<std::string_view> memberNames; // as many as memberTypes
    std::span<NrbfMemberType> memberTypes;

    [[nodiscard]] bool IsSystem() const { return libraryId == 0; }
    // Index of a member by exact name, or else of one named "<DeclaringType>+name"; -1 if none.
    // `hint` is where the caller expects it (compared first).
    [[nodiscard]] int MemberIndex(std::string_view member, size_t hint = 0) const;
};

class NrbfObject {
public:
    int32_t id = 0;
    uint32_t offset = 0; // byte offset of its record in the stream it came from
    const NrbfClassInfo* classInfo = nullptr;
    std::span<NrbfValue> members; // in classInfo->memberNames order (storage owned by the graph)
    // Written nested where it is used (a value type: structs, enums) rather than referenced.
    bool inlineValue = false;
    uint32_t index = 0; // position in NrbfGraph::objects

    [[nodiscard]] std::string_view className() const { return classInfo->name; }
    // The member's value by name (see NrbfClassInfo::MemberIndex), or nullptr.
    [[nodiscard]] const NrbfValue* Member(std::string_view name) const;
};

class NrbfArray {
public:
    int32_t id = 0;
    uint32_t offset = 0;
    // ArraySinglePrimitive, ArraySingleObject, ArraySingleString or BinaryArray.
    NrbfRecordType record = NrbfRecordType::ArraySingleObject;
    NrbfArrayType arrayType = NrbfArrayType::Single;
    std::span<int32_t> lengths;     // one per dimension
    std::span<int32_t> lowerBounds; // only for the *Offset array types
    NrbfMemberType elementType;
    std::span<NrbfValue> elements; // row-major
    uint32_t index = 0;            // position in NrbfGraph::arrays
};

// Owns everything of one graph; pointers between its parts stay valid while it lives.
class NrbfGraph {
public:
    NrbfGraph() = default;
    NrbfGraph(NrbfGraph&&) = default; // the parts stay where they are
    NrbfGraph& operator=(NrbfGraph&&) = default;
    NrbfGraph(const NrbfGraph&) = delete; // the parts point at each other
    NrbfGraph& operator=(const NrbfGraph&) = delete;

    NrbfValue root;
    int32_t headerId = -1;
    NrbfIdMap<std::string_view, 4> libraries; // library id -> assembly full name

    std::span<const uint8_t> source; // the graph's copy of the bytes a reader parsed
    NrbfChunks<NrbfString, 16> strings;
    NrbfChunks<NrbfClassInfo, 8> classes;
    NrbfChunks<NrbfObject, 16> objects;
    NrbfChunks<NrbfArray, 4> arrays;

    // A string whose text the graph copies and keeps.
    NrbfString* NewString(std::string_view text, int32_t id = 0);
    // A string whose text already lives as long as the graph (in `source`, or from Text).
    NrbfString* NewStringView(std::string_view text, int32_t id = 0);
    // A class of `members` members (unnamed, of type Object until set). Its name, member names
    // and member-type class names must live as long as the graph: literals, or copies by Text.
    NrbfClassInfo* NewClass(std::string_view name, size_t members);
    // A class's members: names and types, as above.
    void SetMembers(NrbfClassInfo& info, size_t members);
    NrbfObject* NewObject(const NrbfClassInfo* info, int32_t id = 0);
    // An array; its elements (Null) and lengths come with it.
    NrbfArray* NewArray(int32_t id, size_t elements, size_t rank = 1);
    // A copy of `text` the graph keeps.
    [[nodiscard]] std::string_view Text(std::string_view text) { return _arena.Copy(text); }
    // n value-initialised parts in the graph's memory (trivially destructible types only).
    template <class T> [[nodiscard]] std::span<T> Make(size_t n) { return _arena.Make<T>(n); }
    // Copies the bytes a reader parses into the graph (strings then point into `source`), and
    // sizes the graph's first block of memory for the parts such a stream makes.
    void KeepSource(std::span<const uint8_t> bytes, size_t partBytes);
    // Library id for an assembly name, adding it (copied) when new.
    int32_t Library(std::string_view assemblyName);
    void Clear();

private:
    NrbfArena _arena; // the memory of every part above
};

// Type names inside an assembly-qualified generic name: for "A`2[[B, lib],[C, lib]]" the list
// {"B", "C"}. Empty when the name has no generic arguments.
[[nodiscard]] std::vector<std::string> NrbfGenericArguments(std::string_view typeName);
// The same without copies: fills `out` with views into `typeName` (as many as fit) and returns
// how many arguments there are.
[[nodiscard]] size_t NrbfGenericArguments(std::string_view typeName, std::span<std::string_view> out);
// The primitive type a system type name stands for ("System.UInt32"), or None.
[[nodiscard]] NrbfPrimitiveType NrbfPrimitiveByName(std::string_view typeName);
