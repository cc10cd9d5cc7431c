// Plain data assets: a JSON file whose members are the fields of a registered record type
// ("Config/LevelConfig" -> LevelConfig). Errors name the file and the field.
#pragma once

#include "Platform/Resources/TypeRegistry.h"

#include <string_view>

class DataAsset {
public:
    // Fills `out` from the JSON asset at `path`. On any error the whole asset is refused and
    // `out` keeps its previous value.
    template <class T> static bool Load(std::string_view path, T& out) {
        const TypeInfo* info = TypeRegistry::FindFor<T>();
        if (!info) return MissingType(path), false;
        T loaded{};
        if (!LoadInto(path, *info, &loaded)) return false;
        out = std::move(loaded);
        return true;
    }

    // Applies the JSON asset at `path` to `object` through `type`'s fields.
    static bool LoadInto(std::string_view path, const TypeInfo& type, void* object);

private:
    static void MissingType(std::string_view path);
};
