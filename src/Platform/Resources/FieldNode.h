// Read-only view of one value in a data file (a template, scene or balance asset) while it
// is being applied to objects. Implemented over the JSON reader inside Resources; game and
// engine headers see only this. Errors name the file and the field path.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class Object;
class FieldContext;

class FieldNode {
public:
    FieldNode() = default;
    FieldNode(const void* value, FieldContext* context, std::string path)
        : _value(value), _context(context), _path(std::move(path)) {}

    [[nodiscard]] bool IsMissing() const { return _value == nullptr; }
    [[nodiscard]] bool IsNull() const;
    [[nodiscard]] bool IsBool() const;
    [[nodiscard]] bool IsNumber() const;
    [[nodiscard]] bool IsInteger() const;
    [[nodiscard]] bool IsString() const;
    [[nodiscard]] bool IsArray() const;
    [[nodiscard]] bool IsObject() const;

    [[nodiscard]] bool GetBool() const;
    [[nodiscard]] int64_t GetInt() const;
    [[nodiscard]] uint64_t GetUInt() const;
    [[nodiscard]] double GetDouble() const;
    [[nodiscard]] std::string GetString() const;

    [[nodiscard]] size_t Size() const;              // elements of an array, members of an object
    [[nodiscard]] FieldNode At(size_t index) const; // array element
    // Array element `index` as a number without making a node for it (vectors, colours).
    [[nodiscard]] bool NumberAt(size_t index, double& out) const;
    [[nodiscard]] FieldNode Member(std::string_view name) const;   // missing node when absent
    [[nodiscard]] std::string_view MemberName(size_t index) const; // object member names in file order
    [[nodiscard]] FieldNode MemberAt(size_t index) const;

    // Logs "[Resources] <file>: <path>: <message>" and counts the error on the context.
    void Error(std::string_view message) const;
    [[nodiscard]] const std::string& path() const { return _path; }
    [[nodiscard]] FieldContext* context() const { return _context; }

private:
    const void* _value = nullptr;
    FieldContext* _context = nullptr;
    std::string _path;
};
