/*
 * Creates the parts of an in-memory NRBF graph, and answers questions about primitive types and
 * generic type names. The New... methods draw each part from its chunk list and its name and value
 * lists from the one arena they share, so pointers between parts hold until Clear or the graph's
 * end. Objects and arrays also get their position in their list as `index`, which lets the reader
 * keep side tables by number. Type questions go through a single table indexed by wire value.
 */
#include "Platform/Serialization/NrbfGraph.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string_view>
#include <utility>

namespace {
enum class Sign : uint8_t { None, Signed, Unsigned };

// What the code needs to know of each primitive type, one row per wire value (4 is unused).
struct PrimitiveTraits {
    const char* name; // nullptr for a wire value that is no type
    bool value;       // may be the type of a member or an array element
    uint8_t size;     // bytes on the wire; 0 for the variable-size Char and Decimal
    Sign sign;        // how its bits read as an integer
};

// The row's position is the wire value, so rows must not be reordered: row 8 is Int32, 4 bytes and
// signed.
constexpr PrimitiveTraits kPrimitives[] = {
    {"None", false, 0, Sign::None},      {"Boolean", true, 1, Sign::None},
    {"Byte", true, 1, Sign::Unsigned},   {"Char", true, 0, Sign::Unsigned},
    {nullptr, false, 0, Sign::None},     {"Decimal", true, 0, Sign::None},
    {"Double", true, 8, Sign::None},     {"Int16", true, 2, Sign::Signed},
    {"Int32", true, 4, Sign::Signed},    {"Int64", true, 8, Sign::Signed},
    {"SByte", true, 1, Sign::Signed},    {"Single", true, 4, Sign::None},
    {"TimeSpan", true, 8, Sign::Signed}, {"DateTime", true, 8, Sign::Unsigned},
    {"UInt16", true, 2, Sign::Unsigned}, {"UInt32", true, 4, Sign::Unsigned},
    {"UInt64", true, 8, Sign::Unsigned}, {"Null", false, 0, Sign::None},
    {"String", false, 0, Sign::None},
};
// Catches a row added or dropped, though not two rows swapped.
static_assert(std::size(kPrimitives) == static_cast<size_t>(NrbfPrimitiveType::String) + 1);

constexpr PrimitiveTraits kNoPrimitive = {nullptr, false, 0, Sign::None};

// The reader casts raw stream bytes to this enum, so the value may lie outside the table: 200
// yields kNoPrimitive instead of a read past the end.
const PrimitiveTraits& Traits(NrbfPrimitiveType type) {
    auto i = static_cast<size_t>(type);
    return i < std::size(kPrimitives) ? kPrimitives[i] : kNoPrimitive;
}
} // namespace

bool NrbfIsValuePrimitive(NrbfPrimitiveType type) {
    return Traits(type).value;
}

// 0 stands both for the variable-size types and for values that are no value type;
// NrbfIsValuePrimitive tells them apart.
std::size_t NrbfPrimitiveSize(NrbfPrimitiveType type) {
    return Traits(type).size;
}

const char* NrbfPrimitiveName(NrbfPrimitiveType type) {
    const char* name = Traits(type).name;
    return name ? name : "unknown";
}

bool NrbfIsSignedPrimitive(NrbfPrimitiveType type) {
    return Traits(type).sign == Sign::Signed;
}

// Not the opposite of NrbfIsSignedPrimitive: Boolean, Single, Double and Decimal are neither.
bool NrbfIsUnsignedPrimitive(NrbfPrimitiveType type) {
    return Traits(type).sign == Sign::Unsigned;
}

NrbfMemberType NrbfMemberType::Primitive(NrbfPrimitiveType type) {
    NrbfMemberType t;
    t.binaryType = NrbfBinaryType::Primitive;
    t.primitive = type;
    return t;
}

NrbfMemberType NrbfMemberType::Of(NrbfBinaryType type) {
    NrbfMemberType t;
    t.binaryType = type;
    return t;
}

NrbfMemberType NrbfMemberType::SystemClass(std::string_view name) {
    NrbfMemberType t;
    t.binaryType = NrbfBinaryType::SystemClass;
    t.className = name;
    return t;
}

// Keeps only a view of `name`, so the text must outlive the returned type.
NrbfMemberType NrbfMemberType::Class(std::string_view name, int32_t libraryId) {
    NrbfMemberType t;
    t.binaryType = NrbfBinaryType::Class;
    t.className = name;
    t.libraryId = libraryId;
    return t;
}

// The exact pass runs over the whole list before the suffix pass, so a member named just "m_Datas"
// wins over an inherited "ConfigBase`1+m_Datas" even when it comes later.
int NrbfClassInfo::MemberIndex(std::string_view member, size_t hint) const {
    if (hint < memberNames.size() && memberNames[hint] == member) return static_cast<int>(hint);
    for (size_t i = 0; i < memberNames.size(); ++i)
        if (memberNames[i] == member) return static_cast<int>(i);
    // Private fields of base classes carry their declaring class: "ConfigBase`1+m_Datas".
    for (size_t i = 0; i < memberNames.size(); ++i) {
        const std::string_view n = memberNames[i];
        // The longer-than test guarantees a character before the suffix, so the index below cannot
        // wrap. Demanding '+' there keeps "Datas" from matching "m_Datas".
        if (n.size() > member.size() && n.compare(n.size() - member.size(), member.size(), member) == 0 &&
            n[n.size() - member.size() - 1] == '+')
            return static_cast<int>(i);
    }
    return -1;
}

// nullptr also when the object has no class or holds fewer values than its class has names.
const NrbfValue* NrbfObject::Member(std::string_view name) const {
    int i = classInfo ? classInfo->MemberIndex(name) : -1;
    return i >= 0 && static_cast<size_t>(i) < members.size() ? &members[static_cast<size_t>(i)] : nullptr;
}

NrbfString* NrbfGraph::NewString(std::string_view text, int32_t id) {
    return NewStringView(Text(text), id);
}

NrbfString* NrbfGraph::NewStringView(std::string_view text, int32_t id) {
    NrbfString& s = strings.Add(_arena);
    s.id = id;
    s.text = text;
    return &s;
}

NrbfClassInfo* NrbfGraph::NewClass(std::string_view name, size_t members) {
    NrbfClassInfo& info = classes.Add(_arena);
    info.name = name;
    SetMembers(info, members);
    return &info;
}

// Both lists are replaced together to keep their lengths equal; names and types set earlier are
// lost.
void NrbfGraph::SetMembers(NrbfClassInfo& info, size_t members) {
    info.memberNames = Make<std::string_view>(members);
    info.memberTypes = Make<NrbfMemberType>(members);
}

NrbfObject* NrbfGraph::NewObject(const NrbfClassInfo* info, int32_t id) {
    NrbfObject& o = objects.Add(_arena);
    o.id = id;
    o.classInfo = info;
    // Sized from the class as it is now, so the class needs its members set before its first
    // object is made.
    o.members = Make<NrbfValue>(info->memberNames.size());
    o.index = static_cast<uint32_t>(objects.size() - 1);
    return &o;
}

// `elements` is not compared with the lengths, which start at 0 and are the caller's to fill.
NrbfArray* NrbfGraph::NewArray(int32_t id, size_t elements, size_t rank) {
    NrbfArray& a = arrays.Add(_arena);
    a.id = id;
    a.index = static_cast<uint32_t>(arrays.size() - 1);
    a.lengths = Make<int32_t>(rank);
    a.elements = Make<NrbfValue>(elements);
    return &a;
}

void NrbfGraph::KeepSource(std::span<const uint8_t> bytes, size_t partBytes) {
    // Must precede the copy, so that one block takes both the bytes and the parts: 1000 bytes with
    // 5048 for parts asks for 6112.
    _arena.Expect(bytes.size() + partBytes + 64);
    // Raw gives nullptr for an empty stream; `source` is then an empty span and nothing is copied.
    uint8_t* copy = _arena.Raw<uint8_t>(bytes.size());
    if (copy) std::memcpy(copy, bytes.data(), bytes.size());
    source = {copy, copy ? bytes.size() : 0};
}

int32_t NrbfGraph::Library(std::string_view assemblyName) {
    // 0 means not found, which works because 0 marks a class without a library. The walk has no
    // fixed order, hence the running maximum: ids 2 and 5 lead to 6, an empty map to 1.
    int32_t found = 0, last = 0;
    libraries.ForEach([&](int32_t id, std::string_view name) {
        if (name == assemblyName && found == 0) found = id;
        last = std::max(last, id);
    });
    if (found != 0) return found;
    int32_t id = last + 1;
    if (id <= 0) id = 1;
    while (libraries.Find(id))
        ++id;
    libraries.Insert(id, Text(assemblyName));
    return id;
}

// The chunk lists must be cleared along with the arena: it reuses its newest block, and chunk
// pointers left behind would hand out memory that new parts overwrite.
void NrbfGraph::Clear() {
    root = NrbfValue();
    headerId = -1;
    libraries.clear();
    source = {};
    strings.clear();
    classes.clear();
    objects.clear();
    arrays.clear();
    _arena.Clear();
}

namespace {
std::string_view TrimSpaces(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}
} // namespace

namespace {
// Calls `take` with each type name inside the outer brackets of a generic name.
template <class F> void WalkGenericArguments(std::string_view name, F take) {
    // For "A`2[[B, lib],[C, lib]]" the walk starts at index 3, reaches depth 2 at 4, and takes "B"
    // from 5 up to the comma at 6. The comma between the arguments is at depth 1 and ignored.
    size_t open = name.find('[');
    if (open == std::string_view::npos) return;
    // Walk the outer bracket: each argument is "[Type, Assembly...]" at depth 2, its type name
    // ending at its first comma at that depth.
    const char* text = name.data();
    const size_t n = name.size();
    int depth = 0;
    size_t start = 0, end = std::string_view::npos;
    for (size_t i = open; i < n; ++i) {
        const char c = text[i];
        if (c == '[') {
            if (++depth != 2) continue;
            start = i + 1;
            end = std::string_view::npos;
            // An argument without brackets inside (the usual case): its end and its first comma
            // found by memchr rather than a character at a time.
            const auto* close = static_cast<const char*>(std::memchr(text + start, ']', n - start));
            // An inner '[' means the argument is itself generic or an array, so the plain walk
            // counts its brackets instead.
            if (!close || std::memchr(text + start, '[', static_cast<size_t>(close - text) - start)) continue;
            const auto* comma = static_cast<const char*>(
                std::memchr(text + start, ',', static_cast<size_t>(close - text) - start));
            if (comma) end = static_cast<size_t>(comma - text);
            i = static_cast<size_t>(close - text) - 1; // the ']' comes next
        } else if (c == ',') {
            if (depth == 2 && end == std::string_view::npos) end = i;
        } else if (c == ']') {
            if (depth == 2)
                take(TrimSpaces(name.substr(start, (end == std::string_view::npos ? i : end) - start)));
            // Text after the outer bracket, such as the assembly of the whole type, is not looked
            // at.
            if (--depth == 0) break;
        }
    }
}
} // namespace

std::vector<std::string> NrbfGenericArguments(std::string_view name) {
    std::vector<std::string> args;
    WalkGenericArguments(name, [&](std::string_view arg) { args.emplace_back(arg); });
    return args;
}

// The count may exceed out.size(), so a caller can tell that the name has more arguments than it
// made room for.
size_t NrbfGenericArguments(std::string_view name, std::span<std::string_view> out) {
    size_t count = 0;
    WalkGenericArguments(name, [&](std::string_view arg) {
        if (count < out.size()) out[count] = arg;
        ++count;
    });
    return count;
}

NrbfPrimitiveType NrbfPrimitiveByName(std::string_view name) {
    constexpr std::string_view kSystem = "System.";
    if (!name.starts_with(kSystem)) return NrbfPrimitiveType::None;
    name.remove_prefix(kSystem.size());
    for (size_t i = 0; i < std::size(kPrimitives); ++i)
        if (kPrimitives[i].value && name == kPrimitives[i].name) return static_cast<NrbfPrimitiveType>(i);
    return NrbfPrimitiveType::None;
}
