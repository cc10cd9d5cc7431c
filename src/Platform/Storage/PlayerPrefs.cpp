// The shared store behind PlayerPrefs. Created on first use and never destroyed, so
// nothing that runs during exit can reach a dead store.
#include "Platform/Storage/PlayerPrefs.h"
#include "Platform/Storage/KeyValueStore.h"

namespace {
KeyValueStore* shared = nullptr;
}

KeyValueStore& PlayerPrefs::Store() {
    if (shared == nullptr) shared = new KeyValueStore(KeyValueStore::DefaultDirectory());
    return *shared;
}

void PlayerPrefs::SetDirectory(std::string_view directory) {
    // Binding straight to the new folder avoids ever loading the default one.
    if (shared == nullptr)
        shared = new KeyValueStore(directory);
    else
        shared->SetDirectory(directory);
}

int32_t PlayerPrefs::GetInt(std::string_view key, int32_t defaultValue) {
    return Store().GetInt(key, defaultValue);
}
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return Store().GetFloat(key, defaultValue);
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Store().GetString(key, defaultValue);
}
bool PlayerPrefs::HasKey(std::string_view key) {
    return Store().HasKey(key);
}
void PlayerPrefs::SetInt(std::string_view key, int32_t value) {
    Store().SetInt(key, value);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Store().SetFloat(key, value);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
}
void PlayerPrefs::DeleteKey(std::string_view key) {
    Store().DeleteKey(key);
}
void PlayerPrefs::DeleteAll() {
    Store().DeleteAll();
}
void PlayerPrefs::Save() {
    Store().Save();
}
bool PlayerPrefs::TakeRestoredNotice() {
    return Store().TakeRestoredNotice();
}
void PlayerPrefs::Tick(double realtimeSeconds) {
    Store().Tick(realtimeSeconds);
}
