// The steps of a rewarded-video request, reported to analytics by name.
#pragma once

#include <string_view>

enum class EADBtnState : int {
    Show = 0,
    Close = 1,
    Click_Ready = 2,
    Click_NoReady = 3,
    Success = 4,
    Cancel = 5,
};

// GameADManager sends these names as the key of the "ADBtnState" event, so changing one changes
// what analytics receives.
[[nodiscard]] constexpr std::string_view ToString(EADBtnState s) {
    switch (s) {
    case EADBtnState::Show:
        return "Show";
    case EADBtnState::Close:
        return "Close";
    case EADBtnState::Click_Ready:
        return "Click_Ready";
    case EADBtnState::Click_NoReady:
        return "Click_NoReady";
    case EADBtnState::Success:
        return "Success";
    case EADBtnState::Cancel:
        return "Cancel";
    }
    // Reached only by a value outside the enumerators, such as a cast 9.
    return "Show";
}
