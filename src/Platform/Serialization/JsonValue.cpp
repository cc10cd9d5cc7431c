// JsonValue's parser and writer. Parsing goes through the JSON library's event interface so
// the tree keeps member order and exact integer types, and errors come back as values.
#include "Platform/Serialization/JsonValue.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

using OrderedJson = nlohmann::ordered_json;

// Builds a JsonValue from parse events; records the first error with its offset.
class JsonBuilder {
public:
    using number_integer_t = OrderedJson::number_integer_t;
    using number_unsigned_t = OrderedJson::number_unsigned_t;
    using number_float_t = OrderedJson::number_float_t;
    using string_t = OrderedJson::string_t;
    using binary_t = OrderedJson::binary_t;

    // The library calls these in document order, and a false return from one of them stops the
    // parse.
    bool null() { return Add(JsonValue()); }
    bool boolean(bool v) { return Add(JsonValue(v)); }
    bool number_integer(number_integer_t v) { return Add(JsonValue(static_cast<int64_t>(v))); }
    // The library reports integers without a minus sign here and negative ones through
    // number_integer, so a parsed 5 is stored as Unsigned and -5 as Integer.
    bool number_unsigned(number_unsigned_t v) { return Add(JsonValue(static_cast<uint64_t>(v))); }
    bool number_float(number_float_t v, const string_t&) { return Add(JsonValue(static_cast<double>(v))); }
    bool string(string_t& v) { return Add(JsonValue(std::move(v))); }
    bool binary(binary_t&) { return Fail("binary values are not JSON"); }
    bool start_object(std::size_t) { return Open(JsonValue::Type::Object); }
    bool key(string_t& k) {
        // The name waits in its own level until Add takes it. Containers opened in between push
        // levels of their own, so they can't overwrite it.
        _open.back().key = std::move(k);
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(JsonValue::Type::Array); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) {
        // The library's text already says line and column; drop its "[json.exception...] " tag.
        std::string_view what = ex.what();
        if (const size_t close = what.find("] ");
            what.starts_with("[json.") && close != std::string_view::npos)
            what.remove_prefix(close + 2);
        return Fail(std::string(what));
    }

    [[nodiscard]] JsonValue& root() { return _root; }
    [[nodiscard]] const std::string& Error() const { return _error; }

private:
    // A container still being filled. It is held by value and joins its parent only when closed,
    // so nothing points into vectors that may still grow.
    struct Level {
        JsonValue value;
        std::string key; // pending member name while the value is an object
    };

    // Puts a finished value where it belongs: the innermost open container, or the root when none
    // is open.
    bool Add(JsonValue&& v) {
        if (_open.empty()) {
            _root = std::move(v);
            return true;
        }
        Level& top = _open.back();
        if (top.value.IsArray())
            top.value._elements.push_back(std::move(v));
        else // repeated names are all kept; Find reads the last one
            top.value._members.emplace_back(std::move(top.key), std::move(v));
        return true;
    }
    bool Open(JsonValue::Type type) {
        // Checked before the push, so 256 nested containers pass and the 257th is refused. This
        // also bounds the recursion of ToLibrary over parsed trees.
        if (_open.size() >= static_cast<size_t>(JsonValue::kMaxDepth))
            return Fail("nested deeper than " + std::to_string(JsonValue::kMaxDepth) + " levels");
        _open.push_back({JsonValue(type), {}});
        return true;
    }
    // The value is moved out before the pop destroys its level, and the pop makes the parent the
    // target of Add. For {"a":[1]}, closing the array leaves the object on top with "a" pending,
    // and closing the object fills the root.
    bool Close() {
        JsonValue done = std::move(_open.back().value);
        _open.pop_back();
        return Add(std::move(done));
    }
    bool Fail(std::string what) {
        _error = std::move(what);
        return false;
    }

    JsonValue _root;
    std::vector<Level> _open;
    std::string _error;
};

namespace {

// Copies the tree recursively into the library's type for Dump. The dereferences below can't hit
// an empty optional, because each accessor accepts the type its case has just matched.
OrderedJson ToLibrary(const JsonValue& v) {
    switch (v.type()) {
    case JsonValue::Type::Null:
        return nullptr;
    case JsonValue::Type::Bool:
        return *v.AsBool();
    case JsonValue::Type::Integer:
        return *v.AsInt64();
    case JsonValue::Type::Unsigned:
        return *v.AsUInt64();
    case JsonValue::Type::Float:
        return *v.AsDouble();
    case JsonValue::Type::String:
        return std::string(*v.AsString());
    case JsonValue::Type::Array: {
        // Made explicitly so that an empty array is written as [] and not null; the object case
        // does the same for {}.
        OrderedJson a = OrderedJson::array();
        for (const auto& e : v.elements())
            a.push_back(ToLibrary(e));
        return a;
    }
    case JsonValue::Type::Object: {
        OrderedJson o = OrderedJson::object();
        // Assigning by key merges repeated names: the first one's place is kept with the last
        // one's value. Members a:1, b:2, a:3 are written as a:3, b:2, which agrees with what Find
        // returns.
        for (const auto& [key, value] : v.members())
            o[key] = ToLibrary(value);
        return o;
    }
    }
    return nullptr;
}

} // namespace

std::optional<JsonValue> JsonValue::Parse(std::string_view text, std::string* error) {
    JsonBuilder builder;
    // Text after the document other than white space is an error too, since the library parses
    // strictly by default.
    const bool ok = OrderedJson::sax_parse(text.begin(), text.end(), &builder);
    if (!ok) {
        if (error) *error = builder.Error();
        return std::nullopt;
    }
    // root() returns a reference, so without the move the whole tree would be copied into the
    // optional.
    return std::move(builder.root());
}

std::string JsonValue::Dump(int indent) const {
    // Invalid UTF-8 in a string becomes U+FFFD rather than an error: a dump always succeeds.
    return ToLibrary(*this).dump(indent, ' ', false, OrderedJson::error_handler_t::replace);
}

std::optional<bool> JsonValue::AsBool() const {
    if (_type != Type::Bool) return std::nullopt;
    return _bool;
}

std::optional<int64_t> JsonValue::AsInt64() const {
    if (_type == Type::Integer) return _int;
    // Non-negative integers from Parse are stored as Unsigned, so they must be accepted here when
    // they fit: 9223372036854775807 is returned, one more gives empty.
    if (_type == Type::Unsigned && _uint <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
        return static_cast<int64_t>(_uint);
    return std::nullopt;
}

std::optional<uint64_t> JsonValue::AsUInt64() const {
    if (_type == Type::Unsigned) return _uint;
    // A value built from a signed type, such as JsonValue(5), is stored as Integer and still reads
    // as unsigned unless it is negative.
    if (_type == Type::Integer && _int >= 0) return static_cast<uint64_t>(_int);
    return std::nullopt;
}

// Integers beyond 2^53 in size may be rounded, as a double can't hold them all.
std::optional<double> JsonValue::AsDouble() const {
    switch (_type) {
    case Type::Integer:
        return static_cast<double>(_int);
    case Type::Unsigned:
        return static_cast<double>(_uint);
    case Type::Float:
        return _float;
    default:
        return std::nullopt;
    }
}

// The view points into this value's own string, so it must not outlive the value or a change to
// it.
std::optional<std::string_view> JsonValue::AsString() const {
    if (_type != Type::String) return std::nullopt;
    return std::string_view(_string);
}

// Searches from the back so that the last of repeated names wins. The pointer goes stale once Set
// appends a member, since the vector may move its contents.
const JsonValue* JsonValue::Find(std::string_view key) const {
    for (auto it = _members.rbegin(); it != _members.rend(); ++it)
        if (it->first == key) return &it->second;
    return nullptr;
}

// Replaces the same member that Find would return; earlier members of that name stay in the list.
// The type is checked only in builds with asserts on.
void JsonValue::Set(std::string_view key, JsonValue v) {
    assert(_type == Type::Object && "Set on a JSON value that is not an object");
    for (auto it = _members.rbegin(); it != _members.rend(); ++it) {
        if (it->first == key) {
            it->second = std::move(v);
            return;
        }
    }
    _members.emplace_back(std::string(key), std::move(v));
}

std::string_view JsonValue::TypeName(Type type) {
    switch (type) {
    case Type::Null:
        return "null";
    case Type::Bool:
        return "boolean";
    case Type::Integer:
    // Signed and unsigned differ only in storage, so error lines give both one name.
    case Type::Unsigned:
        return "integer";
    case Type::Float:
        return "number";
    case Type::String:
        return "string";
    case Type::Array:
        return "array";
    case Type::Object:
        return "object";
    }
    return "unknown";
}
