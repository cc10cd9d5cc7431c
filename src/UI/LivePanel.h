// The logic object of a panel class, looked up by the panel's name at the moment of the call.
// Callbacks that run later (rewarded videos, timers) use this instead of a captured `this`, so a
// panel destroyed meanwhile is simply not found.
#pragma once

#include "UI/UIManager.h"

template <class T> [[nodiscard]] T* LivePanel() {
    return dynamic_cast<T*>(UIManager::Instance().GetUIByName(T::NAME));
}
