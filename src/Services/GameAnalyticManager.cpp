/*
 * Passes game events straight on to the InlandSdkTools bridge, either as dedicated level calls or
 * as custom events with one key and value. Start-up goes through FirstAnalytic, which consults
 * PlayerPrefs so that an event already marked there is not sent again.
 */
#include "Services/GameAnalyticManager.h"

#include "Platform/Storage/PlayerPrefs.h"
#include "Services/InlandSdkTools.h"

void GameAnalyticManager::Initialize() {
    FirstAnalytic(KEY_FIRST_OPEN);
}

void GameAnalyticManager::FirstAnalytic(std::string_view type) {
    if (PlayerPrefs::HasKey(type)) return;
    // Sent before the marker is written; the value 1 is never read, only the key's presence
    // counts.
    CustomEvent(type);
    PlayerPrefs::SetInt(type, 1);
}

void GameAnalyticManager::CustomEvent(std::string_view eventid) {
    InlandSdkTools::instance()->CustomEvent(eventid);
}

void GameAnalyticManager::CustomEventMap(std::string_view eventid, std::string_view key,
                                         std::string_view val) {
    InlandSdkTools::instance()->CustomEventMap(eventid, key, val);
}

void GameAnalyticManager::LevelStart(int lvid, int, std::string_view scene) {
    const std::string id = std::to_string(lvid);
    InlandSdkTools::instance()->StartLevel(id, scene);
    CustomEventMap("Level", "LevelStart", id);
}

void GameAnalyticManager::LevelFinish(int lvid, int mapnodeid) {
    // The two calls carry different numbers: LevelFinish(12, 3) gives the host's level end "3" and
    // the "Level" event "12".
    InlandSdkTools::instance()->FinishLevel(std::to_string(mapnodeid));
    CustomEventMap("Level", "LevelFinish", std::to_string(lvid));
}

void GameAnalyticManager::LevelFail(int lvid, int mapnodeid) {
    InlandSdkTools::instance()->FailLevel(std::to_string(mapnodeid));
    CustomEventMap("Level", "LevelFail", std::to_string(lvid));
}

void GameAnalyticManager::ADBtnState(std::string_view btnstate, std::string_view eventtype) {
    CustomEventMap("ADBtnState", btnstate, eventtype);
}
