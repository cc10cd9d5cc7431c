// Turns game events into analytics calls on the host, forwarded at once. Its only state is
// the first-launch marker in the key/value store.
#pragma once

#include "Shell/MonoSingleton.h"

#include <string>
#include <string_view>

class GameAnalyticManager : public MonoSingleton<GameAnalyticManager> {
public:
    GameAnalyticManager() { SkipFrameCallbacks(); }

    static constexpr const char* KEY_FIRST_OPEN = "key_FirstOpenGame";

    // Sends the first-launch event on an installation's first start.
    void Initialize() override;
    // Sends `type` once per installation (marked in the store under the same key).
    void FirstAnalytic(std::string_view type);
    void CustomEvent(std::string_view eventid);
    void CustomEventMap(std::string_view eventid, std::string_view key, std::string_view val);
    // The host's level start carries lvid (mapnodeid is not sent); event "Level" records "LevelStart".
    void LevelStart(int lvid, int mapnodeid, std::string_view scene);
    // The host's level end carries mapnodeid; event "Level" records lvid as "LevelFinish" or
    // "LevelFail".
    void LevelFinish(int lvid, int mapnodeid);
    void LevelFail(int lvid, int mapnodeid);
    // One step of a rewarded-video request (ToString(EADBtnState)) for a placement, as event
    // "ADBtnState".
    void ADBtnState(std::string_view btnstate, std::string_view eventtype);
};
