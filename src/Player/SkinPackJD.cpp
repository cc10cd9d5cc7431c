// SkinPackJD's JSON form.
#include "Player/SkinPackJD.h"
#include "Platform/Core/Log.h"
#include "Platform/Serialization/JsonValue.h"
#include "Player/RecordJson.h"

namespace {

// Keeps the vector's order and any duplicates; an empty vector gives an empty array, unlike Slots,
// which gives an empty object.
JsonValue Ids(const std::vector<uint32_t>& ids) {
    JsonValue a = JsonValue::MakeArray();
    for (uint32_t id : ids)
        a.Append(id);
    return a;
}

JsonValue Slots(const std::map<int32_t, uint32_t>& slots) {
    // The two shapes differ on purpose of the format: no entries gives {}, while a map holding
    // slot 3 with id 7 gives [{"Key": 3, "Value": 7}]. std::map iterates by ascending slot, so
    // equal records produce equal text.
    if (slots.empty()) return JsonValue::MakeObject();
    JsonValue a = JsonValue::MakeArray();
    for (const auto& [slot, id] : slots) {
        JsonValue entry = JsonValue::MakeObject();
        entry.Set("Key", slot);
        entry.Set("Value", id);
        a.Append(std::move(entry));
    }
    return a;
}

} // namespace

std::string SkinPackJD::ToJson() const {
    JsonValue root = JsonValue::MakeObject();
    // The member names, spelling included, must match those FromJson reads. A name changed on one
    // side only reads as absent, and that list or map comes back empty without an error.
    root.Set("WeaponUnlcok", Ids(WeaponUnlcok));
    root.Set("SkinUnlcok", Ids(SkinUnlcok));
    root.Set("SpecialUnlock", Ids(SpecialUnlock));
    root.Set("WeaponEquip", Slots(WeaponEquip));
    root.Set("SkinEquip", Slots(SkinEquip));
    root.Set("SpecialEquip", Slots(SpecialEquip));
    return root.Dump(2);
}

std::optional<SkinPackJD> SkinPackJD::FromJson(std::string_view text, std::string* error) {
    JsonValue root;
    std::string why;
    SkinPackJD pack;
    // The && chain stops at the first reader that fails, so `why` describes that failure; whatever
    // `pack` already received is dropped with it.
    const bool ok = RecordJson::ParseObject(text, root, why) &&
                    RecordJson::ReadIds(root, "WeaponUnlcok", pack.WeaponUnlcok, why) &&
                    RecordJson::ReadIds(root, "SkinUnlcok", pack.SkinUnlcok, why) &&
                    RecordJson::ReadIds(root, "SpecialUnlock", pack.SpecialUnlock, why) &&
                    RecordJson::ReadSlots(root, "WeaponEquip", pack.WeaponEquip, why) &&
                    RecordJson::ReadSlots(root, "SkinEquip", pack.SkinEquip, why) &&
                    RecordJson::ReadSlots(root, "SpecialEquip", pack.SpecialEquip, why);
    if (!ok) {
        if (error) *error = why;
        return std::nullopt;
    }
    return pack;
}

SkinPackJD SkinPackJD::Load(std::string_view text, std::string_view key) {
    std::string error;
    if (auto pack = FromJson(text, &error)) return std::move(*pack);
    // string_view text need not end in a null character, so key and text are printed with explicit
    // lengths.
    Log::Errorf(
        "[Player] \"%.*s\" holds a damaged skin record (%s); starting from an empty one. Stored text: %.*s",
        static_cast<int>(key.size()), key.data(), error.c_str(), static_cast<int>(text.size()), text.data());
    return {};
}
