// Typed member reads for the profile's JSON records.
#include "Player/RecordJson.h"

#include <limits>

namespace {

// Builds the error text for a member of the wrong type, naming the JSON type found so that the log
// shows what the record held.
std::string Wrong(std::string_view member, std::string_view expected, const JsonValue& got) {
    return "member \"" + std::string(member) + "\": expected " + std::string(expected) + ", found " +
           std::string(JsonValue::TypeName(got.type()));
}

// The range is checked before narrowing, so 4294967296 is refused instead of wrapping to id 0.
// `out` is written only on success.
bool ToId(const JsonValue& v, uint32_t& out) {
    auto n = v.AsUInt64();
    if (!n || *n > std::numeric_limits<uint32_t>::max()) return false;
    out = static_cast<uint32_t>(*n);
    return true;
}

// Both ends are checked, since a slot may be negative; 2147483648 is refused instead of turning
// into -2147483648.
bool ToSlot(const JsonValue& v, int32_t& out) {
    auto n = v.AsInt64();
    if (!n || *n < std::numeric_limits<int32_t>::min() || *n > std::numeric_limits<int32_t>::max())
        return false;
    out = static_cast<int32_t>(*n);
    return true;
}

// JSON member names are text, so the name is parsed as a JSON value of its own: "3" gives slot 3.
// A name that parses as Float is refused before ToSlot() can convert it.
bool SlotFromName(std::string_view name, int32_t& out) {
    auto v = JsonValue::Parse(name);
    return v && v->type() != JsonValue::Type::Float && ToSlot(*v, out);
}

// An array member whose elements `append` converts onto `out` one by one; `expected` names
// what an element must be. A bad element stops the read with what came before it kept.
template <class T, class Append>
bool ReadArray(const JsonValue& record, std::string_view member, std::vector<T>& out, std::string& error,
               const char* expected, Append append) {
    // Absent and null both return before `out` is cleared, so defaults the caller put there
    // survive.
    const JsonValue* v = record.Find(member);
    if (v == nullptr || v->IsNull()) return true;
    if (!v->IsArray()) {
        error = Wrong(member, "an array", *v);
        return false;
    }
    // Cleared only once the member is known to be an array: an empty array empties the list, while
    // a member of another type leaves it untouched.
    out.clear();
    for (size_t i = 0; i < v->elements().size(); ++i) {
        if (!append(v->elements()[i], out)) {
            error = "member \"" + std::string(member) + "\" element " + std::to_string(i) + ": expected " +
                    expected;
            return false;
        }
    }
    return true;
}

} // namespace

// `out` is replaced only after both the parse and the object check succeed, so a failed call
// leaves the caller's value as it was.
bool RecordJson::ParseObject(std::string_view text, JsonValue& out, std::string& error) {
    std::string parseError;
    auto parsed = JsonValue::Parse(text, &parseError);
    if (!parsed) {
        error = parseError;
        return false;
    }
    if (!parsed->IsObject()) {
        error = "expected an object, found " + std::string(JsonValue::TypeName(parsed->type()));
        return false;
    }
    out = std::move(*parsed);
    return true;
}

bool RecordJson::ReadIds(const JsonValue& record, std::string_view member, std::vector<uint32_t>& out,
                         std::string& error) {
    return ReadArray(record, member, out, error, "an id from 0 to 4294967295",
                     [](const JsonValue& e, std::vector<uint32_t>& ids) {
                         uint32_t id;
                         if (!ToId(e, id)) return false;
                         ids.push_back(id);
                         return true;
                     });
}

// Accepts two shapes for the same map: {"0": 5} and [{"Key": 0, "Value": 5}] both give out[0] = 5.
// A bad entry stops the read, with the entries before it kept.
bool RecordJson::ReadSlots(const JsonValue& record, std::string_view member, std::map<int32_t, uint32_t>& out,
                           std::string& error) {
    const JsonValue* v = record.Find(member);
    if (v == nullptr || v->IsNull()) return true;
    // Cleared before the shape is known, so a member that is neither an object nor an array leaves
    // `out` empty, unlike in ReadArray().
    out.clear();
    const std::string where = "member \"" + std::string(member) + "\"";
    if (v->IsObject()) {
        for (const auto& [name, value] : v->members()) {
            int32_t slot;
            uint32_t id;
            if (!SlotFromName(name, slot) || !ToId(value, id)) {
                error = where + " entry \"" + name + "\": expected a slot number and an id";
                return false;
            }
            // Assignment rather than insert, so when two entries name the same slot the later one
            // wins.
            out[slot] = id;
        }
        return true;
    }
    if (!v->IsArray()) {
        error = Wrong(member, "an array or an object", *v);
        return false;
    }
    for (size_t i = 0; i < v->elements().size(); ++i) {
        const JsonValue& entry = v->elements()[i];
        // Find() is called only on objects; an element of another type gives two null pointers,
        // which the test below catches before it dereferences them.
        const JsonValue* key = entry.IsObject() ? entry.Find("Key") : nullptr;
        const JsonValue* value = entry.IsObject() ? entry.Find("Value") : nullptr;
        int32_t slot;
        uint32_t id;
        if (key == nullptr || value == nullptr || !ToSlot(*key, slot) || !ToId(*value, id)) {
            error = where + " element " + std::to_string(i) + ": expected {\"Key\": slot, \"Value\": id}";
            return false;
        }
        out[slot] = id;
    }
    return true;
}

bool RecordJson::ReadTexts(const JsonValue& record, std::string_view member, std::vector<std::string>& out,
                           std::string& error) {
    return ReadArray(record, member, out, error, "a string",
                     [](const JsonValue& e, std::vector<std::string>& texts) {
                         auto text = e.AsString();
                         if (!text) return false;
                         texts.emplace_back(*text);
                         return true;
                     });
}

bool RecordJson::ReadText(const JsonValue& record, std::string_view member, std::string& out,
                          std::string& error) {
    const JsonValue* v = record.Find(member);
    if (v == nullptr || v->IsNull()) return true;
    auto text = v->AsString();
    // Tested before the assignment, so a member of the wrong type leaves the caller's text
    // unchanged.
    if (!text) {
        error = Wrong(member, "a string", *v);
        return false;
    }
    out.assign(*text);
    return true;
}
