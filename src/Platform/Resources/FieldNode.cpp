// FieldNode over the JSON reader, the shared value readers (floats, colours) and the
// error line every field problem is reported with.
#include "Platform/Resources/FieldNode.h"

#include "Platform/Core/Log.h"
#include "Platform/Resources/FieldCodec.h"
#include "Platform/Resources/FieldContext.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace {
// Turns the node's untyped pointer back into JSON. Null stays null, so callers test _value before
// using the result.
const nlohmann::json* J(const void* v) {
    return static_cast<const nlohmann::json*>(v);
}
// Builds the path shown in errors: "Gun" and "speed" give "Gun.speed", while an empty parent gives
// just "speed" with no leading dot.
std::string Join(const std::string& path, std::string_view name) {
    if (path.empty()) return std::string(name);
    std::string out;
    out.reserve(path.size() + 1 + name.size());
    out.append(path).append(".").append(name);
    return out;
}
} // namespace

// True only for a null written in the file. An absent member has no _value and fails this test
// like the other type tests, which is how the codecs tell the two apart.
bool FieldNode::IsNull() const {
    return _value && J(_value)->is_null();
}
bool FieldNode::IsBool() const {
    return _value && J(_value)->is_boolean();
}
bool FieldNode::IsNumber() const {
    return _value && J(_value)->is_number();
}
// Covers signed and unsigned values. A number written as 3.0 is stored as floating point and is
// refused here.
bool FieldNode::IsInteger() const {
    return _value && J(_value)->is_number_integer();
}
bool FieldNode::IsString() const {
    return _value && J(_value)->is_string();
}
bool FieldNode::IsArray() const {
    return _value && J(_value)->is_array();
}
bool FieldNode::IsObject() const {
    return _value && J(_value)->is_object();
}

bool FieldNode::GetBool() const {
    return IsBool() && J(_value)->get<bool>();
}
// Returns 0 for anything but an integer, so callers check the type first to tell that from a real
// 0.
int64_t FieldNode::GetInt() const {
    if (!IsInteger()) return 0;
    const auto& j = *J(_value);
    if (j.is_number_unsigned()) {
        uint64_t u = j.get<uint64_t>();
        // Saturate so range checks against int64 refuse it rather than wrap.
        return u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())
                   ? std::numeric_limits<int64_t>::max()
                   : static_cast<int64_t>(u);
    }
    return j.get<int64_t>();
}
// A negative value becomes 0, which is why the unsigned codec tests GetInt() < 0 before it calls
// this.
uint64_t FieldNode::GetUInt() const {
    if (!IsInteger()) return 0;
    const auto& j = *J(_value);
    if (j.is_number_unsigned()) return j.get<uint64_t>();
    int64_t v = j.get<int64_t>();
    return v < 0 ? 0 : static_cast<uint64_t>(v);
}
double FieldNode::GetDouble() const {
    return IsNumber() ? J(_value)->get<double>() : 0.0;
}
std::string FieldNode::GetString() const {
    return IsString() ? J(_value)->get<std::string>() : std::string();
}

size_t FieldNode::Size() const {
    return IsArray() || IsObject() ? J(_value)->size() : 0;
}

// A bad index still gives a node with its path, such as "waves[2]", but no value: the type tests
// fail and an error can name the place. A node only points into the document, which must outlive
// it.
FieldNode FieldNode::At(size_t index) const {
    std::string p = _path + "[" + std::to_string(index) + "]";
    if (!IsArray() || index >= J(_value)->size()) return FieldNode(nullptr, _context, std::move(p));
    return FieldNode(&(*J(_value))[index], _context, std::move(p));
}

// Reads an element without building a node or its path string; out is untouched on failure.
bool FieldNode::NumberAt(size_t index, double& out) const {
    if (!IsArray() || index >= J(_value)->size()) return false;
    const auto& e = (*J(_value))[index];
    if (!e.is_number()) return false;
    out = e.get<double>();
    return true;
}

FieldNode FieldNode::Member(std::string_view name) const {
    std::string p = Join(_path, name);
    if (!IsObject()) return FieldNode(nullptr, _context, std::move(p));
    const auto& obj = *J(_value);
    auto it = obj.find(name);
    if (it == obj.end()) return FieldNode(nullptr, _context, std::move(p));
    return FieldNode(&*it, _context, std::move(p));
}

// The view points at the key inside the document. Members come in the order of nlohmann's default
// map, sorted by key rather than as written, and reaching an index means stepping there from the
// start.
std::string_view FieldNode::MemberName(size_t index) const {
    if (!IsObject() || index >= J(_value)->size()) return {};
    auto it = J(_value)->begin();
    std::advance(it, static_cast<long>(index));
    return it.key();
}

FieldNode FieldNode::MemberAt(size_t index) const {
    if (!IsObject() || index >= J(_value)->size()) return FieldNode(nullptr, _context, _path);
    auto it = J(_value)->begin();
    std::advance(it, static_cast<long>(index));
    return FieldNode(&*it, _context, Join(_path, it.key()));
}

// Counts the error as well as logging it, and that count is what makes DataAsset::LoadInto refuse
// the file. Without a context the problem is only logged.
void FieldNode::Error(std::string_view message) const {
    const std::string& file = _context ? _context->file() : std::string();
    if (_context) _context->CountError();
    Log::Errorf("[Resources] %s: %s: %.*s", file.empty() ? "(no file)" : file.c_str(),
                _path.empty() ? "(root)" : _path.c_str(), static_cast<int>(message.size()), message.data());
}

namespace FieldCodecDetail {
// The length must match exactly, and out must point at that many consecutive floats. Reading stops
// at the first element that is not a number, so earlier ones are already written: [1, "a", 3] sets
// out[0] and then fails with one error for the whole list.
bool ReadFloats(const FieldNode& n, float* out, size_t count, const char* what) {
    bool ok = n.IsArray() && n.Size() == count;
    double v = 0;
    for (size_t i = 0; ok && i < count; ++i)
        if ((ok = n.NumberAt(i, v))) out[i] = static_cast<float>(v);
    if (!ok) n.Error(std::string("expected ") + what); // a failed read fails the whole load
    return ok;
}
} // namespace FieldCodecDetail

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

bool FieldCodec<Color>::Read(const FieldNode& n, Color& c) {
    if (n.IsString()) {
        std::string s = n.GetString();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            // Alpha starts at 1, so the six-digit form is opaque.
            float channels[4] = {0, 0, 0, 1};
            bool ok = true;
            // Takes two digits per channel: "#FF8000" gives 255, 128 and 0, stored as 1, about
            // 0.502 and 0. Nine characters run a fourth round that sets alpha. A bad digit leaves
            // a meaningless channel, but ok then keeps it from reaching c.
            for (size_t i = 1, ch = 0; i + 1 < s.size(); i += 2, ++ch) {
                int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
                if (hi < 0 || lo < 0) ok = false;
                channels[ch] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
            if (ok) {
                c = Color(channels[0], channels[1], channels[2], channels[3]);
                return true;
            }
        }
        n.Error("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        return false;
    }
    float v[4] = {0, 0, 0, 1};
    // Anything but a four-element list is read as three, so ReadFloats reports wrong lengths and
    // wrong types alike. Reading into v leaves c unchanged on failure.
    size_t count = n.IsArray() && n.Size() == 4 ? 4 : 3;
    if (!FieldCodecDetail::ReadFloats(n, v, count, "a colour [r, g, b] or [r, g, b, a]")) return false;
    c = Color(v[0], v[1], v[2], v[3]);
    return true;
}
