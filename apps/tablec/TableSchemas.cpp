/*
 * Holds the fixed list of table schemas and finds one by record name. Small helpers build the
 * fields, Make joins them to a record class name, and the list is assembled once and then shared
 * by every caller. Lookup walks that same list, so both functions hand out views of one set of
 * objects.
 */
#include "TableSchemas.h"

namespace {
TableField Id() {
    return {"ID", TableFieldType::UInt32};
}
TableField Text(const char* name) {
    return {name, TableFieldType::String};
}
// Prices, weights, levels and slot numbers: never negative.
TableField Count(const char* name) {
    TableField f{name, TableFieldType::Int32};
    f.minValue = 0;
    return f;
}

TableSchema Make(const char* record, std::vector<TableField> fields) {
    TableSchema s;
    // The prefix gives the full class name, so "ShopData" is stored as "Config.ShopData", while
    // callers search by the short name.
    s.recordClass = std::string("Config.") + record;
    s.fields = std::move(fields);
    return s;
}
} // namespace

const std::vector<TableSchema>& GameTableSchemas() {
    // Built on the first call and kept until the program ends, so references and pointers into it
    // stay valid.
    static const std::vector<TableSchema> schemas = [] {
        TableField shopType{
            "ShopType", TableFieldType::Enum, "Config.EShopType", {{"Free", 0}, {"Coin", 1}, {"Other", 2}}};
        TableField togType{"ShopTogType",
                           TableFieldType::Enum,
                           "Config.EShopTogType",
                           {{"Weapon", 0}, {"Skin", 1}, {"Special", 2}}};
        return std::vector<TableSchema>{
            Make("ConstStringData", {Id(), Text("Content")}),
            Make("TestConfigData", {Id(), Text("Name"), Text("Content")}),
            Make("DefaultModelData", {Id(), Text("Model_Gun"), Text("Model_Player")}),
            Make("PeopleData", {Id(), Count("Price")}),
            Make("ShopData", {Id(), shopType, Count("Price"), togType, Text("Icon"), Text("Model_Gun"),
                              Text("Model_Player"), Text("Des"), Count("UnlockLevel"), Count("Number")}),
            Make("SkillData", {Id(), Text("Name"), Text("Icon"), Text("EffectName"), Text("Des")}),
            Make("StartRewardData", {Id(), Count("Rate")}),
        };
    }();
    return schemas;
}

const TableSchema* FindGameTableSchema(std::string_view name) {
    // The loop must bind by reference: the returned pointer has to point into the shared list, not
    // at a copy.
    for (auto& s : GameTableSchemas())
        if (s.shortName() == name) return &s;
    return nullptr;
}
