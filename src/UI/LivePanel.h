// The logic object of a panel class, looked up by the panel's name at the moment of the call,
// for callbacks registered for the panel's whole life (a widget's event set up once) and for
// reaching another panel. A callback tied to one showing (a video's answer) holds a PanelRef
// (UIBase::Handle) instead, which also reads empty once that showing has ended.
#pragma once

#include "UI/UIManager.h"

template <class T> [[nodiscard]] T* LivePanel() {
    return dynamic_cast<T*>(UIManager::Instance().GetUIByName(T::NAME));
}
