// Loads one table: the asset "Config/<Record>" through the resource loader, read as an
// MS-NRBF graph, checked against the record class's fields and mapped onto its container.
// A missing asset is an absent table; a damaged one is logged (asset, byte offset) and
// treated as absent, so the game goes on.
#pragma once

#include "Config/ConfigBase.h"
#include "Config/ConfigFields.h"
#include "Platform/Serialization/TableAsset.h"
#include "Platform/Serialization/TableChecksums.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ConfigLoadTool {
public:
    ConfigLoadTool() = delete;

    // The checksum lists read while loading a set of tables: each list file is read and parsed
    // once for all the tables beside it, not once per table.
    class ChecksumLists {
    public:
        struct List {
            std::string file;
            bool present = false; // no list: the tables beside it load unchecked
            std::string error;    // a damaged list: the tables beside it are refused
            TableChecksums::Map entries;
        };
        [[nodiscard]] const List& For(const std::string& listFile);

    private:
        std::vector<List> _lists;
    };

    // The container of record class TRecord, or nullptr when its asset is absent or damaged.
    // `lists` keeps the checksum lists read for the tables loaded with it.
    template <class TRecord>
    [[nodiscard]] static std::unique_ptr<typename TRecord::Container>
    LoadConfig(ChecksumLists* lists = nullptr);

    // Fills a container from an asset already read; false (logged) when the asset is not a
    // table of TRecord. Records are stored under their dictionary keys, in stream order.
    template <class TRecord>
    [[nodiscard]] static bool Fill(const TableAsset& asset, Config::Internal::ConfigBase<TRecord>& container);

    // "Config.ShopData" -> "ShopData": the part after the last '.'.
    [[nodiscard]] static std::string ShortName(std::string_view className);
    // Reads "Config/<shortName>". `exists` is false when there is no such asset (nothing logged).
    // `hints` types the records of an asset written without member types.
    [[nodiscard]] static bool LoadAsset(std::string_view shortName, TableAsset& asset, bool& exists,
                                        const NrbfTypeHints* hints = nullptr, ChecksumLists* lists = nullptr);

    // False (logged) when the table checksum list beside `file` (the asset read for `path`)
    // names the asset with other bytes.
    [[nodiscard]] static bool ChecksumHolds(std::string_view shortName, const std::string& path,
                                            const std::string& file, const std::vector<uint8_t>& bytes,
                                            ChecksumLists& lists);

    // The member types of TRecord, from its field list.
    template <class TRecord> class FieldHints : public NrbfTypeHints {
    public:
        [[nodiscard]] std::optional<NrbfMemberType> MemberType(std::string_view className,
                                                               std::string_view member) const override {
            if (className != TRecord::ClassName) return std::nullopt;
            for (auto& f : TRecord::Fields())
                if (f.name == member) return TableFieldMemberType(f.type, f.enumClass);
            return std::nullopt;
        }
    };

private:
    static bool CheckAsset(const TableAsset& asset, std::string_view recordClass,
                           const std::vector<std::string_view>& fields);
    static void LogAbsent(std::string_view shortName, bool damaged);
};

template <class TRecord>
bool ConfigLoadTool::Fill(const TableAsset& asset, Config::Internal::ConfigBase<TRecord>& container) {
    auto fields = TRecord::Fields();
    // The field names of a record class never change: listed once.
    static const std::vector<std::string_view> names = [&] {
        std::vector<std::string_view> list;
        for (auto& f : fields)
            list.push_back(f.name);
        return list;
    }();
    if (!CheckAsset(asset, TRecord::ClassName, names)) return false;
    container.m_Datas.Reserve(asset.size());
    for (size_t i = 0; i < asset.size(); ++i) {
        auto record = std::make_unique<TRecord>();
        for (auto& f : fields)
            if (!f.read(asset, i, f.name, *record)) return false;
        container.m_Datas.Add(asset.Key(i), std::move(record));
    }
    return true;
}

template <class TRecord>
std::unique_ptr<typename TRecord::Container> ConfigLoadTool::LoadConfig(ChecksumLists* lists) {
    std::string name = ShortName(TRecord::ClassName);
    TableAsset asset;
    bool exists = false;
    FieldHints<TRecord> hints;
    if (!LoadAsset(name, asset, exists, &hints, lists)) {
        LogAbsent(name, exists);
        return nullptr;
    }
    auto container = std::make_unique<typename TRecord::Container>();
    if (!Fill<TRecord>(asset, *container)) {
        LogAbsent(name, true);
        return nullptr;
    }
    container->DeserializeDataMember();
    return container;
}
