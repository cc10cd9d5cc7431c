#include "Platform/Resources/DataAsset.h"

#include "Platform/Core/Log.h"
#include "Platform/Resources/FieldContext.h"
#include "Platform/Resources/ResourceFiles.h"

#include <nlohmann/json.hpp>

bool DataAsset::LoadInto(std::string_view path, const TypeInfo& type, void* object) {
    std::string text;
    if (!ResourceFiles::LoadText(path, text, ".json")) return false;
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        Log::Errorf("[Resources] \"%.*s\" is not valid JSON", static_cast<int>(path.size()), path.data());
        return false;
    }
    if (!doc.is_object()) {
        Log::Errorf("[Resources] \"%.*s\": expected an object of fields", static_cast<int>(path.size()),
                    path.data());
        return false;
    }
    FieldContext context{std::string(path)};
    bool ok = type.ReadFields(object, FieldNode(&doc, &context, ""));
    return ok && context.errorCount() == 0;
}

void DataAsset::MissingType(std::string_view path) {
    Log::Errorf("[Resources] \"%.*s\": its record type is not registered", static_cast<int>(path.size()),
                path.data());
}
