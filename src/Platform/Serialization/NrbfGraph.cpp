#include "Platform/Serialization/NrbfGraph.h"

#include <string_view>
#include <utility>

bool NrbfIsValuePrimitive(NrbfPrimitiveType type) {
    switch (type) {
    case NrbfPrimitiveType::Boolean:
    case NrbfPrimitiveType::Byte:
    case NrbfPrimitiveType::Char:
    case NrbfPrimitiveType::Decimal:
    case NrbfPrimitiveType::Double:
    case NrbfPrimitiveType::Int16:
    case NrbfPrimitiveType::Int32:
    case NrbfPrimitiveType::Int64:
    case NrbfPrimitiveType::SByte:
    case NrbfPrimitiveType::Single:
    case NrbfPrimitiveType::TimeSpan:
    case NrbfPrimitiveType::DateTime:
    case NrbfPrimitiveType::UInt16:
    case NrbfPrimitiveType::UInt32:
    case NrbfPrimitiveType::UInt64:
        return true;
    default:
        return false;
    }
}

std::size_t NrbfPrimitiveSize(NrbfPrimitiveType type) {
    switch (type) {
    case NrbfPrimitiveType::Boolean:
    case NrbfPrimitiveType::Byte:
    case NrbfPrimitiveType::SByte:
        return 1;
    case NrbfPrimitiveType::Int16:
    case NrbfPrimitiveType::UInt16:
        return 2;
    case NrbfPrimitiveType::Int32:
    case NrbfPrimitiveType::UInt32:
    case NrbfPrimitiveType::Single:
        return 4;
    case NrbfPrimitiveType::Int64:
    case NrbfPrimitiveType::UInt64:
    case NrbfPrimitiveType::Double:
    case NrbfPrimitiveType::TimeSpan:
    case NrbfPrimitiveType::DateTime:
        return 8;
    default:
        return 0;
    }
}

const char* NrbfPrimitiveName(NrbfPrimitiveType type) {
    switch (type) {
    case NrbfPrimitiveType::None:
        return "None";
    case NrbfPrimitiveType::Boolean:
        return "Boolean";
    case NrbfPrimitiveType::Byte:
        return "Byte";
    case NrbfPrimitiveType::Char:
        return "Char";
    case NrbfPrimitiveType::Decimal:
        return "Decimal";
    case NrbfPrimitiveType::Double:
        return "Double";
    case NrbfPrimitiveType::Int16:
        return "Int16";
    case NrbfPrimitiveType::Int32:
        return "Int32";
    case NrbfPrimitiveType::Int64:
        return "Int64";
    case NrbfPrimitiveType::SByte:
        return "SByte";
    case NrbfPrimitiveType::Single:
        return "Single";
    case NrbfPrimitiveType::TimeSpan:
        return "TimeSpan";
    case NrbfPrimitiveType::DateTime:
        return "DateTime";
    case NrbfPrimitiveType::UInt16:
        return "UInt16";
    case NrbfPrimitiveType::UInt32:
        return "UInt32";
    case NrbfPrimitiveType::UInt64:
        return "UInt64";
    case NrbfPrimitiveType::Null:
        return "Null";
    case NrbfPrimitiveType::String:
        return "String";
    }
    return "unknown";
}

bool NrbfIsSignedPrimitive(NrbfPrimitiveType type) {
    return type == NrbfPrimitiveType::SByte || type == NrbfPrimitiveType::Int16 ||
           type == NrbfPrimitiveType::Int32 || type == NrbfPrimitiveType::Int64 ||
           type == NrbfPrimitiveType::TimeSpan;
}

bool NrbfIsUnsignedPrimitive(NrbfPrimitiveType type) {
    return type == NrbfPrimitiveType::Byte || type == NrbfPrimitiveType::UInt16 ||
           type == NrbfPrimitiveType::UInt32 || type == NrbfPrimitiveType::UInt64 ||
           type == NrbfPrimitiveType::Char || type == NrbfPrimitiveType::DateTime;
}

NrbfValue NrbfValue::Bool(bool v) {
    NrbfValue r;
    r._kind = Kind::Primitive;
    r._primitive = NrbfPrimitiveType::Boolean;
    r._v.u = v ? 1 : 0;
    return r;
}

NrbfValue NrbfValue::Signed(NrbfPrimitiveType type, int64_t v) {
    NrbfValue r;
    r._kind = Kind::Primitive;
    r._primitive = type;
    r._v.i = v;
    return r;
}

NrbfValue NrbfValue::Unsigned(NrbfPrimitiveType type, uint64_t v) {
    NrbfValue r;
    r._kind = Kind::Primitive;
    r._primitive = type;
    r._v.u = v;
    return r;
}

NrbfValue NrbfValue::Floating(NrbfPrimitiveType type, double v) {
    NrbfValue r;
    r._kind = Kind::Primitive;
    r._primitive = type;
    r._v.d = v;
    return r;
}

NrbfValue NrbfValue::Decimal(const NrbfString* text) {
    NrbfValue r;
    r._kind = Kind::Primitive;
    r._primitive = NrbfPrimitiveType::Decimal;
    r._v.s = text;
    return r;
}

NrbfValue NrbfValue::String(const NrbfString* s) {
    NrbfValue r;
    r._kind = Kind::String;
    r._v.s = s;
    return r;
}

NrbfValue NrbfValue::Object(const NrbfObject* o) {
    NrbfValue r;
    r._kind = Kind::Object;
    r._v.o = o;
    return r;
}

NrbfValue NrbfValue::Array(const NrbfArray* a) {
    NrbfValue r;
    r._kind = Kind::Array;
    r._v.a = a;
    return r;
}

NrbfValue NrbfValue::Reference(int32_t id, uint32_t offset) {
    NrbfValue r;
    r._kind = Kind::Reference;
    r._v.ref.id = id;
    r._v.ref.offset = offset;
    return r;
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
    return NewStringView(_texts.emplace_back(text), id);
}

NrbfString* NrbfGraph::NewStringView(std::string_view text, int32_t id) {
    NrbfString& s = strings.emplace_back();
    s.id = id;
    s.text = text;
    return &s;
}

std::span<NrbfValue> NrbfGraph::AllocValues(size_t n) {
    if (n == 0) return {};
    if (_valueChunks.empty() || _chunkUsed + n > _chunkSize) {
        _chunkSize = n > 256 ? n : 256;
        _valueChunks.push_back(std::make_unique<NrbfValue[]>(_chunkSize));
        _chunkUsed = 0;
    }
    std::span<NrbfValue> out(_valueChunks.back().get() + _chunkUsed, n);
    _chunkUsed += n;
    return out;
}

NrbfClassInfo* NrbfGraph::NewClass() {
    return &classes.emplace_back();
}

NrbfObject* NrbfGraph::NewObject(const NrbfClassInfo* info, int32_t id) {
    NrbfObject& o = objects.emplace_back();
    o.id = id;
    o.classInfo = info;
    o.members = AllocValues(info->memberNames.size());
    o.index = static_cast<uint32_t>(objects.size() - 1);
    return &o;
}

NrbfArray* NrbfGraph::NewArray(int32_t id) {
    NrbfArray& a = arrays.emplace_back();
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

std::vector<std::string> NrbfGenericArguments(std::string_view name) {
    std::vector<std::string> args;
    size_t open = name.find('[');
    if (open == std::string_view::npos) return args;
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
                args.emplace_back(TrimSpaces(arg.substr(0, end)));
            }
            if (--depth == 0) break;
        }
    }
    return args;
}

NrbfPrimitiveType NrbfPrimitiveByName(std::string_view name) {
    static constexpr std::pair<std::string_view, NrbfPrimitiveType> kNames[] = {
        {"System.Boolean", NrbfPrimitiveType::Boolean},   {"System.Byte", NrbfPrimitiveType::Byte},
        {"System.Char", NrbfPrimitiveType::Char},         {"System.Decimal", NrbfPrimitiveType::Decimal},
        {"System.Double", NrbfPrimitiveType::Double},     {"System.Int16", NrbfPrimitiveType::Int16},
        {"System.Int32", NrbfPrimitiveType::Int32},       {"System.Int64", NrbfPrimitiveType::Int64},
        {"System.SByte", NrbfPrimitiveType::SByte},       {"System.Single", NrbfPrimitiveType::Single},
        {"System.TimeSpan", NrbfPrimitiveType::TimeSpan}, {"System.DateTime", NrbfPrimitiveType::DateTime},
        {"System.UInt16", NrbfPrimitiveType::UInt16},     {"System.UInt32", NrbfPrimitiveType::UInt32},
        {"System.UInt64", NrbfPrimitiveType::UInt64},
    };
    for (auto& [n, t] : kNames)
        if (n == name) return t;
    return NrbfPrimitiveType::None;
}
