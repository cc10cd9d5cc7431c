// How a record class names its persisted fields for the loader: a list of (name, reader)
// pairs built from member pointers, each reader checking the field's type in the asset.
#pragma once

#include "Platform/Serialization/TableAsset.h"
#include "Platform/Serialization/TableSchema.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace Config::Internal {

// The full class name an enum travels under, e.g. "Config.EShopType". Specialized per enum.
template <class E> struct ConfigEnumName;

template <class T> struct ConfigField {
    std::string_view name;
    bool (*read)(const TableAsset& asset, size_t index, std::string_view name, T& record);
    TableFieldType type;        // how the field travels in the asset
    std::string_view enumClass; // for enums, e.g. "Config.EShopType"
};

template <auto Member> struct ConfigFieldAccess;

template <class C, class M, M C::*Member> struct ConfigFieldAccess<Member> {
    using Record = C;
    static constexpr TableFieldType Type() {
        if constexpr (std::is_same_v<M, uint32_t>)
            return TableFieldType::UInt32;
        else if constexpr (std::is_same_v<M, int32_t>)
            return TableFieldType::Int32;
        else if constexpr (std::is_same_v<M, bool>)
            return TableFieldType::Bool;
        else if constexpr (std::is_same_v<M, float>)
            return TableFieldType::Single;
        else if constexpr (std::is_same_v<M, std::string>)
            return TableFieldType::String;
        else
            return TableFieldType::Enum;
    }
    static constexpr std::string_view EnumClass() {
        if constexpr (std::is_enum_v<M>)
            return ConfigEnumName<M>::value;
        else
            return {};
    }
    static bool Read(const TableAsset& asset, size_t i, std::string_view name, C& record) {
        M& field = record.*Member;
        if constexpr (std::is_same_v<M, uint32_t>) {
            return asset.ReadUInt32(i, name, field);
        } else if constexpr (std::is_same_v<M, int32_t>) {
            return asset.ReadInt32(i, name, field);
        } else if constexpr (std::is_same_v<M, bool>) {
            return asset.ReadBool(i, name, field);
        } else if constexpr (std::is_same_v<M, float>) {
            return asset.ReadSingle(i, name, field);
        } else if constexpr (std::is_same_v<M, std::string>) {
            return asset.ReadString(i, name, field);
        } else {
            static_assert(std::is_enum_v<M>, "a table field is a number, a text or an enum");
            int32_t v = 0;
            if (!asset.ReadEnum(i, name, ConfigEnumName<M>::value, v)) return false;
            field = static_cast<M>(v);
            return true;
        }
    }
};

// Field<&ShopData::Price>("Price")
template <auto Member> constexpr auto Field(std::string_view name) {
    using Access = ConfigFieldAccess<Member>;
    return ConfigField<typename Access::Record>{name, &Access::Read, Access::Type(), Access::EnumClass()};
}

} // namespace Config::Internal
