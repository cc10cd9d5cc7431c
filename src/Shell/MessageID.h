// Names of the messages that travel through the message center, with what each carries.
// Screens subscribe to these; the profile, skin manager and level manager send them.
#pragma once

#include <string_view>

struct MessageID {
    static constexpr std::string_view UI_TEST_1 = "UI_TEST_1";                   // none
    static constexpr std::string_view UI_TEST_2 = "UI_TEST_2";                   // std::string
    static constexpr std::string_view UPDATE_People_LV = "UPDATE_PEOPLE_LV";     // int: people upgrade level
    static constexpr std::string_view UPDATE_BIGSOLDIER_LV = "UPDATE_BOSS_LV";   // int: big-soldier level + 1
    static constexpr std::string_view UPDATE_INCOME_LV = "UPDATE_INCOME_LV";     // int: income level
    static constexpr std::string_view UPDATE_FIRERATE_LV = "UPDATE_FIRERATE_LV"; // int: fire-rate level
    static constexpr std::string_view UPDATE_DAMAGE_LV = "UPDATE_DAMAGE_LV";     // int: damage level
    static constexpr std::string_view UPDATE_COIN = "UPDATE_COIN"; // int: coin total after the change
    static constexpr std::string_view YEAR_CHANGE_IN_LEVEL = "YEAR_CHANGE_IN_LEVEL";   // name only
    static constexpr std::string_view LEVEL_ROAD_FINISH = "LEVEL_ROAD_FINISH";         // none
    static constexpr std::string_view UI_GAME_SHOW_MULTIPLE = "UI_GAME_SHOW_MULTIPLE"; // name only
    static constexpr std::string_view UI_FollowPellu = "UI_FollowPellu";               // none
    static constexpr std::string_view CHANGE_SKIN = "CHANGE_SKIN";               // unsigned int: shop item id
    static constexpr std::string_view CHANGE_SCORE = "CHANGE_SCORE";             // int, int
    static constexpr std::string_view UPDATE_LEVELSKILL = "UPDATE_LEVELSKILL";   // none
    static constexpr std::string_view UPDATE_ROLE_NUMBER = "UPDATE_ROLE_NUMBER"; // int
};
