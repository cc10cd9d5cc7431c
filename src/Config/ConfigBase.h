// The table containers: ConfigBase<> is what every table is (the manager keeps them by this
// base), ConfigBase<Record> holds one table's records with the three basic queries.
// Tables are read-only once loaded; records are handed out as const pointers.
#pragma once

#include "Config/ConfigMap.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Config::Internal {

template <class T = void> class ConfigBase;

template <> class ConfigBase<void> {
public:
    virtual ~ConfigBase() = default;
    // Post-load fix-up: runs every record's DeserializeMember in enumeration order.
    virtual void DeserializeDataMember() = 0;
};

template <class T> class ConfigBase : public ConfigBase<void> {
public:
    ConfigMap<T> m_Datas; // the records by id, in enumeration order

    // Stores the record under its Key(); ignored when empty or when the key is taken.
    // Does not refresh a list already handed out.
    void AddData(std::unique_ptr<T> data) {
        if (!data) return;
        uint32_t key = data->Key();
        m_Datas.Add(key, std::move(data));
    }
    void AddData(T data) { AddData(std::make_unique<T>(std::move(data))); }

    // The record stored under `key`, or nullptr.
    [[nodiscard]] const T* GetData(uint32_t key) const { return m_Datas.Find(key); }

    // All records in enumeration order. Built on the first call and cached: later calls
    // return the same list object.
    [[nodiscard]] const std::vector<const T*>& GetDataList() const {
        if (!_list) {
            _list.emplace();
            _list->reserve(m_Datas.size());
            for (auto& e : m_Datas)
                _list->push_back(e.value.get());
        }
        return *_list;
    }

    void DeserializeDataMember() override {
        for (auto& e : m_Datas)
            e.value->DeserializeMember();
    }

private:
    mutable std::optional<std::vector<const T*>> _list; // not persisted
};

} // namespace Config::Internal
