/*
 * Turns a TableDump into JSON text and back. Write escapes names through TableValue and lets each
 * value render itself; Parse has nlohmann/json build a tree, then converts it member by member
 * into records. Both sides share one rule for keys: a record whose "ID" equals its key carries no
 * extra member, and Parse takes the key from "ID" again. A number may come back as another kind,
 * which TableValue's equality allows for.
 */
#include "Platform/Serialization/TableJson.h"

#include "Platform/Core/Log.h"

#include <nlohmann/json.hpp>

namespace {
std::string Quote(const std::string& s) {
    return TableValue::String(s).ToJson();
}

// Arrays and objects give false, so a record field cannot nest.
template <class Json> bool FromJson(const Json& j, TableValue& out) {
    using V = typename Json::value_t;
    switch (j.type()) {
    case V::null:
        out = TableValue();
        return true;
    case V::boolean:
        out = TableValue::Bool(j.template get<bool>());
        return true;
    case V::number_integer:
        out = TableValue::Int(j.template get<int64_t>());
        return true;
    // The parser gives this type to integers without a minus sign, so an Int 12 that was written
    // out comes back as a UInt 12.
    case V::number_unsigned:
        out = TableValue::UInt(j.template get<uint64_t>());
        return true;
    case V::number_float:
        out = TableValue::Double(j.template get<double>());
        return true;
    case V::string:
        out = TableValue::String(j.template get<std::string>());
        return true;
    default:
        return false;
    }
}
} // namespace

std::string TableJson::Write(const TableDump& dump) {
    std::string out =
        "{\"container\":" + Quote(dump.container) + ",\"record\":" + Quote(dump.record) + ",\"records\":[";
    bool first = true;
    for (auto& r : dump.records) {
        // The line break goes before each record, so an empty table still ends in "records":[]}.
        out += first ? "\n{" : ",\n{";
        first = false;
        bool firstField = true;
        for (auto& [name, value] : r.fields) {
            if (!firstField) out += ',';
            firstField = false;
            out += Quote(name);
            out += ':';
            out += value.ToJson();
        }
        const TableValue* id = r.Field("ID");
        // Compared by number, so an Int "ID" of 5 matches key 5, while "ID" 7 stored under key 9
        // adds "$key":9.
        if (!id || !(*id == TableValue::UInt(r.key))) {
            out += firstField ? "\"$key\":" : ",\"$key\":";
            out += std::to_string(r.key);
        }
        out += '}';
    }
    out += "]}\n";
    return out;
}

bool TableJson::Parse(std::string_view text, std::string_view sourceName, TableDump& out) {
    // A failure further down leaves the records read so far in out; its content counts only after
    // true.
    out = TableDump();
    auto fail = [&](const char* what) {
        Log::Errorf("[Serialization] %.*s: %s", static_cast<int>(sourceName.size()), sourceName.data(), what);
        return false;
    };
    // Keep the members in file order: record fields are compared in their declared order.
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
    // Each contains comes before its operator[], which would otherwise insert a missing member
    // into j.
    if (!j.contains("container") || !j["container"].is_string() || !j.contains("record") ||
        !j["record"].is_string() || !j.contains("records") || !j["records"].is_array())
        return fail("needs \"container\", \"record\" and \"records\"");
    out.container = j["container"].get<std::string>();
    out.record = j["record"].get<std::string>();
    for (auto& jr : j["records"]) {
        if (!jr.is_object()) return fail("a record is not an object");
        TableRecord r;
        bool hasKey = false;
        for (auto it = jr.begin(); it != jr.end(); ++it) {
            TableValue v;
            if (!FromJson(it.value(), v)) return fail("a field value is not a plain value");
            if (it.key() == "$key") {
                // Negative, fractional and text keys arrive as another kind; 4294967296 has the
                // right kind but exceeds 32 bits.
                if (v.kind() != TableValue::Kind::UInt || v.AsUInt() > UINT32_MAX)
                    return fail("bad \"$key\"");
                r.key = static_cast<uint32_t>(v.AsUInt());
                hasKey = true;
                continue;
            }
            r.Set(it.key(), std::move(v));
        }
        if (!hasKey) {
            const TableValue* id = r.Field("ID");
            int64_t k;
            // k is set only when ToInt64 succeeds, hence the order of the tests. Without a usable
            // "ID" the key stays 0.
            if (id && id->ToInt64(k) && k >= 0 && k <= UINT32_MAX) r.key = static_cast<uint32_t>(k);
        }
        out.records.push_back(std::move(r));
    }
    return true;
}
