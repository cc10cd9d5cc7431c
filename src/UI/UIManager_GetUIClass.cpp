/*
 * Finds a panel's factory by name and runs it, filling the registry on the first lookup.
 */
#include "UI/UIManager_GetUIClass.h"

#include "Platform/Core/Log.h"

void UIManager_GetUIClass::Init() {
    if (_filled) return;
    // Set before the fill, so an Init call made during registration returns at once.
    _filled = true;
    RegisterUIClasses(*this);
}

std::unique_ptr<UIBase> UIManager_GetUIClass::GetUIClass(std::string_view name) {
    Init();
    auto it = UITypes.find(name);
    if (it == UITypes.end() || !it->second) {
        Log::Error("[UI] Can't find ui type with name :" + std::string(name));
        return nullptr;
    }
    return it->second();
}
