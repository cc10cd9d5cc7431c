/*
 * Loads a JSON file into an object through its registered fields. LoadInto reads the text, parses
 * it, checks that the top level is an object and then applies the fields, stopping at the first of
 * these steps that fails. Only when parsing fails is the text scanned a second time, to give the
 * log a line and column.
 */
#include "Platform/Resources/DataAsset.h"

#include "Platform/Core/Log.h"
#include "Platform/Resources/FieldContext.h"
#include "Platform/Resources/JsonReader.h"
#include "Platform/Resources/ResourceFiles.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {
// Finds where a text stops being JSON without exceptions: a reader that accepts every event
// and notes the byte of the first error.
struct FirstError : nlohmann::json_sax<nlohmann::json> {
    size_t at = 0;
    // The handlers return true because false would end the scan early.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
        at = position;
        return false;
    }
};

void WhereJsonFails(const std::string& text, int& line, int& column) {
    FirstError sax;
    (void)nlohmann::json::sax_parse(text, &sax);
    // The reported position counts from 1, and the clamp keeps the loop inside the text when the
    // error is at its end.
    const size_t end = std::min(sax.at > 0 ? sax.at - 1 : 0, text.size());
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
}
} // namespace

// The object may be partly filled when this returns false. Load passes a temporary and moves it
// out only on success.
bool DataAsset::LoadInto(std::string_view path, const TypeInfo& type, void* object) {
    std::string text;
    if (!ResourceFiles::LoadText(path, text, ".json")) return false;
    nlohmann::json doc;
    if (!JsonReader::Parse(text, doc)) {
        int line = 1, column = 1;
        WhereJsonFails(text, line, column);
        Log::Errorf("[Resources] \"%.*s\" is not valid JSON (line %d, column %d)",
                    static_cast<int>(path.size()), path.data(), line, column);
        return false;
    }
    if (!doc.is_object()) {
        Log::Errorf("[Resources] \"%.*s\": expected an object of fields", static_cast<int>(path.size()),
                    path.data());
        return false;
    }
    FieldContext context{std::string(path)};
    bool ok = type.ReadFields(object, FieldNode(&doc, &context, ""));
    // FieldNode::Error counts into the context, so a reported problem refuses the load whatever
    // ReadFields returns.
    return ok && context.errorCount() == 0;
}

void DataAsset::MissingType(std::string_view path) {
    Log::Errorf("[Resources] \"%.*s\": its record type is not registered", static_cast<int>(path.size()),
                path.data());
}
