// The process-wide key/value store as the game sees it: static calls over one
// KeyValueStore, loaded from the default folder on first use unless SetDirectory came first.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class KeyValueStore;

class PlayerPrefs {
public:
    [[nodiscard]] static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    [[nodiscard]] static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    [[nodiscard]] static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    [[nodiscard]] static bool HasKey(std::string_view key);
    static void SetInt(std::string_view key, int32_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes pending changes to disk now and returns once they are there (pause, quit, back key).
    static void Save();
    // True once after the store had to load its previous generation or salvage a damaged one.
    [[nodiscard]] static bool TakeRestoredNotice();
    // The frame loop's hook for the debounced save; see KeyValueStore::Tick.
    static void Tick(double realtimeSeconds);

    // Moves the store to another folder (tests, --store DIR): pending changes go to the old
    // folder first, then the new folder's file is loaded.
    static void SetDirectory(std::string_view directory);

    // The store itself, created and loaded on first use.
    [[nodiscard]] static KeyValueStore& Store();
};
