#include "Platform/Serialization/NrbfGraph.h"

#include <algorithm>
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
static_assert(std::size(kPrimitives) == static_cast<size_t>(NrbfPrimitiveType::String) + 1);

constexpr PrimitiveTraits kNoPrimitive = {nullptr, false, 0, Sign::None};

const PrimitiveTraits& Traits(NrbfPrimitiveType type) {
    auto i = static_cast<size_t>(type);
    return i < std::size(kPrimitives) ? kPrimitives[i] : kNoPrimitive;
}
} // namespace

bool NrbfIsValuePrimitive(NrbfPrimitiveType type) {
    return Traits(type).value;
}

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

NrbfMemberType NrbfMemberType::SystemClass(std::string name) {
    NrbfMemberType t;
    t.binaryType = NrbfBinaryType::SystemClass;
    t.className = std::move(name);
    return t;
}

NrbfMemberType NrbfMemberType::Class(std::string name, int32_t libraryId) {
    NrbfMemberType t;
    t.binaryType = NrbfBinaryType::Class;
    t.className = std::move(name);
    t.libraryId = libraryId;
    return t;
}

int NrbfClassInfo::MemberIndex(std::string_view member) const {
    for (size_t i = 0; i < memberNames.size(); ++i)
        if (memberNames[i] == member) return static_cast<int>(i);
    // Private fields of base classes carry their declaring class: "ConfigBase`1+m_Datas".
    for (size_t i = 0; i < memberNames.size(); ++i) {
        const std::string& n = memberNames[i];
        if (n.size() > member.size() && n.compare(n.size() - member.size(), member.size(), member) == 0 &&
            n[n.size() - member.size() - 1] == '+')
            return static_cast<int>(i);
    }
    return -1;
}

const NrbfValue* NrbfObject::Member(std::string_view name) const {
    int i = classInfo ? classInfo->MemberIndex(name) : -1;
    return i >= 0 && static_cast<size_t>(i) < members.size() ? &members[static_cast<size_t>(i)] : nullptr;
}

NrbfString* NrbfGraph::NewString(std::string_view text, int32_t id) {
    std::string& kept = _texts.Add();
    kept = text;
    return NewStringView(kept, id);
}

NrbfString* NrbfGraph::NewStringView(std::string_view text, int32_t id) {
    NrbfString& s = strings.Add();
    s.id = id;
    s.text = text;
    return &s;
}

std::span<NrbfValue> NrbfGraph::AllocValues(size_t n) {
    if (n == 0) return {};
    if (_valueChunks.empty() || _chunkUsed + n > _chunkSize) {
        // As many as expected first, then doubling.
        _chunkSize = std::max(n, _chunkSize == 0 ? _firstChunk : std::min<size_t>(_chunkSize * 2, 4096));
        _valueChunks.push_back(std::make_unique<NrbfValue[]>(_chunkSize));
        _chunkUsed = 0;
    }
    std::span<NrbfValue> out(_valueChunks.back().get() + _chunkUsed, n);
    _chunkUsed += n;
    return out;
}

NrbfClassInfo* NrbfGraph::NewClass() {
    return &classes.Add();
}

NrbfObject* NrbfGraph::NewObject(const NrbfClassInfo* info, int32_t id) {
    NrbfObject& o = objects.Add();
    o.id = id;
    o.classInfo = info;
    o.members = AllocValues(info->memberNames.size());
    o.index = static_cast<uint32_t>(objects.size() - 1);
    return &o;
}

NrbfArray* NrbfGraph::NewArray(int32_t id) {
    NrbfArray& a = arrays.Add();
    a.id = id;
    a.index = static_cast<uint32_t>(arrays.size() - 1);
    return &a;
}

int32_t NrbfGraph::Library(std::string_view assemblyName) {
    for (auto& [id, name] : libraries)
        if (name == assemblyName) return id;
    int32_t id = libraries.empty() ? 1 : libraries.rbegin()->first + 1;
    if (id <= 0) id = 1;
    while (libraries.count(id))
        ++id;
    libraries.emplace(id, std::string(assemblyName));
    return id;
}

void NrbfGraph::Clear() {
    root = NrbfValue();
    headerId = -1;
    libraries.clear();
    source.clear();
    strings.clear();
    _texts.clear();
    _valueChunks.clear();
    _chunkUsed = _chunkSize = 0;
    classes.clear();
    objects.clear();
    arrays.clear();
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
    size_t open = name.find('[');
    if (open == std::string_view::npos) return;
    // Walk the outer bracket: each argument is "[Type, Assembly...]" at depth 2.
    int depth = 0;
    size_t start = 0;
    for (size_t i = open; i < name.size(); ++i) {
        char c = name[i];
        if (c == '[') {
            ++depth;
            if (depth == 2) start = i + 1;
        } else if (c == ']') {
            if (depth == 2) {
                std::string_view arg = name.substr(start, i - start);
                // The type name ends at the first comma outside brackets.
                int d = 0;
                size_t end = arg.size();
                for (size_t k = 0; k < arg.size(); ++k) {
                    if (arg[k] == '[')
                        ++d;
                    else if (arg[k] == ']')
                        --d;
                    else if (arg[k] == ',' && d == 0) {
                        end = k;
                        break;
                    }
                }
                take(TrimSpaces(arg.substr(0, end)));
            }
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
