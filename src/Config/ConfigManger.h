// The table configuration store: loads every marked table once at start-up and answers the
// whole table, one record by id, or all records as a list. Lookups of an absent table or id
// answer nullptr. Main thread only; tables live until the process ends.
#pragma once

#include "Config/ConfigBase.h"
#include "Config/ConfigTypes.h"
#include "Shell/Singleton.h"

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

class ConfigManger : public Singleton<ConfigManger> {
public:
    // Loads every table (LoadConfig); the shell calls it first of all managers.
    void Initialize() override;
    // Loads the marked tables in their declaration order; absent or damaged ones are skipped.
    void LoadConfig();

    // The table whose container class is T, or nullptr.
    template <class T> [[nodiscard]] T* GetConfig();
    // The record of class TRecord under `id`, or nullptr (absent table or id).
    template <class TRecord> [[nodiscard]] const TRecord* GetData(uint32_t id);
    // All records of class TRecord in enumeration order (the table's cached list), or nullptr
    // when the table is absent.
    template <class TRecord> [[nodiscard]] const std::vector<const TRecord*>* GetDataList();

    // Registers the table of record class TRecord. A second table for the same class is a
    // data set-up error: logged, and the first one stays.
    template <class TRecord> void AddConfig(std::unique_ptr<Config::Internal::ConfigBase<TRecord>> container);
    // Forgets every table and the lookup cache; records handed out before are freed with them
    // (those of tables Reload replaced stay).
    void Clear();
    // Loads every table afresh and puts them in place only when each one that is there now
    // loaded again; otherwise logs which did not and keeps the tables as they were (false).
    // Records handed out before stay valid: the replaced tables are kept, not freed.
    bool Reload();

private:
    friend class Singleton<ConfigManger>;
    ConfigManger() = default;

    struct Entry {
        std::type_index record;
        std::unique_ptr<Config::Internal::ConfigBase<>> container;
        const char* name = "";
    };
    std::vector<Entry> _configMaps; // by record class, load order
    std::vector<Entry> _retired;    // tables replaced by Reload, kept for pointers still held
    std::unordered_map<std::type_index, Config::Internal::ConfigBase<>*> _configMaps0; // GetConfig cache

    [[nodiscard]] Config::Internal::ConfigBase<>* Find(std::type_index record) const;
    void Add(std::type_index record, std::unique_ptr<Config::Internal::ConfigBase<>> container,
             const char* name);
    template <class... T> void LoadAll(Config::ConfigTypeList<T...>);
};

template <class T> T* ConfigManger::GetConfig() {
    auto cached = _configMaps0.find(typeid(T));
    if (cached != _configMaps0.end()) return dynamic_cast<T*>(cached->second);
    for (auto& e : _configMaps)
        if (auto* table = dynamic_cast<T*>(e.container.get())) {
            _configMaps0.emplace(typeid(T), table);
            return table;
        }
    return nullptr;
}

template <class TRecord> const TRecord* ConfigManger::GetData(uint32_t id) {
    auto* table = dynamic_cast<Config::Internal::ConfigBase<TRecord>*>(Find(typeid(TRecord)));
    return table ? table->GetData(id) : nullptr;
}

template <class TRecord> const std::vector<const TRecord*>* ConfigManger::GetDataList() {
    auto* table = dynamic_cast<Config::Internal::ConfigBase<TRecord>*>(Find(typeid(TRecord)));
    return table ? &table->GetDataList() : nullptr;
}

template <class TRecord>
void ConfigManger::AddConfig(std::unique_ptr<Config::Internal::ConfigBase<TRecord>> container) {
    Add(typeid(TRecord), std::move(container), TRecord::ClassName.data());
}
