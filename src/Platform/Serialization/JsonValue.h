// A small JSON document model for game records kept as text: parse with an error that says
// where, build, query and dump (compact or indented). Object members keep their order.
// The parser and writer behind it stay in the .cpp; no third-party type appears here.
#pragma once

#include <cassert>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class JsonValue {
public:
    enum class Type : uint8_t { Null, Bool, Integer, Unsigned, Float, String, Array, Object };
    using Member = std::pair<std::string, JsonValue>;
    // Deeper documents are refused by Parse: nothing the game writes comes close.
    static constexpr int kMaxDepth = 256;

    JsonValue() = default;
    JsonValue(std::nullptr_t) {}
    JsonValue(bool v) : _type(Type::Bool), _bool(v) {}
    template <std::signed_integral T> JsonValue(T v) : _type(Type::Integer), _int(v) {}
    template <std::unsigned_integral T>
    requires(!std::same_as<T, bool>) JsonValue(T v) : _type(Type::Unsigned), _uint(v) {}
    JsonValue(double v) : _type(Type::Float), _float(v) {}
    JsonValue(std::string v) : _type(Type::String), _string(std::move(v)) {}
    JsonValue(std::string_view v) : _type(Type::String), _string(v) {}
    JsonValue(const char* v) : _type(Type::String), _string(v) {}

    [[nodiscard]] static JsonValue MakeArray() { return JsonValue(Type::Array); }
    [[nodiscard]] static JsonValue MakeObject() { return JsonValue(Type::Object); }

    // Reads one JSON document (nothing but white space after it). On failure returns empty
    // and, if asked, puts what went wrong and where (line, column) into `error`.
    [[nodiscard]] static std::optional<JsonValue> Parse(std::string_view text, std::string* error = nullptr);
    // Compact with indent < 0; otherwise one member or element per line, `indent` spaces a level.
    [[nodiscard]] std::string Dump(int indent = -1) const;

    [[nodiscard]] Type type() const { return _type; }
    [[nodiscard]] bool IsNull() const { return _type == Type::Null; }
    [[nodiscard]] bool IsArray() const { return _type == Type::Array; }
    [[nodiscard]] bool IsObject() const { return _type == Type::Object; }
    [[nodiscard]] bool IsString() const { return _type == Type::String; }

    // Typed reads: empty when the value is of another type or does not fit.
    [[nodiscard]] std::optional<bool> AsBool() const;
    [[nodiscard]] std::optional<int64_t> AsInt64() const;   // integers only, no fractions
    [[nodiscard]] std::optional<uint64_t> AsUInt64() const; // non-negative integers only
    [[nodiscard]] std::optional<double> AsDouble() const;   // any number
    [[nodiscard]] std::optional<std::string_view> AsString() const;

    // Arrays: elements in order (empty for other types).
    [[nodiscard]] const std::vector<JsonValue>& elements() const { return _elements; }
    void Append(JsonValue v) {
        assert(_type == Type::Array && "Append on a JSON value that is not an array");
        _elements.push_back(std::move(v));
    }

    // Objects: members in order (empty for other types). Find gives the last member of that
    // name, or null; Set replaces it or appends a new one.
    [[nodiscard]] const std::vector<Member>& members() const { return _members; }
    [[nodiscard]] const JsonValue* Find(std::string_view key) const;
    void Set(std::string_view key, JsonValue v);

    // The type's name for error lines ("array", "string"...).
    [[nodiscard]] static std::string_view TypeName(Type type);

private:
    explicit JsonValue(Type type) : _type(type) {}
    friend class JsonBuilder;

    Type _type = Type::Null;
    bool _bool = false;
    int64_t _int = 0;
    uint64_t _uint = 0;
    double _float = 0;
    std::string _string;
    std::vector<JsonValue> _elements;
    std::vector<Member> _members;
};
