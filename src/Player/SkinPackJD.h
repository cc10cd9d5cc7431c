// The player's owned and equipped shop items as kept in the store (JSON text under
// "key_skin"): owned ids per category and, per category, slot number -> equipped id (0 = empty).
// The skin manager owns the record; this is only its data and its JSON form.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct SkinPackJD {
    std::vector<uint32_t> WeaponUnlcok;
    std::vector<uint32_t> SkinUnlcok;
    std::vector<uint32_t> SpecialUnlock;
    std::map<int32_t, uint32_t> WeaponEquip;
    std::map<int32_t, uint32_t> SkinEquip;
    std::map<int32_t, uint32_t> SpecialEquip;

    // Indented JSON, members in the order above. A map with entries is an array of
    // {"Key": slot, "Value": id} objects; an empty map is {}.
    [[nodiscard]] std::string ToJson() const;
    // Reads the JSON form; a map may be either form (or an object of "slot": id members).
    // Absent or null members stay empty. On damage returns empty with the reason in `error`.
    [[nodiscard]] static std::optional<SkinPackJD> FromJson(std::string_view text,
                                                            std::string* error = nullptr);
    // What the game loads: damaged text gives a fresh record and an error line that names the
    // key and keeps the text.
    [[nodiscard]] static SkinPackJD Load(std::string_view text, std::string_view key);
};
