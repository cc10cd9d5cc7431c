// The panel class registry: panel name to a factory of its logic object. Filled once, on
// first use, by RegisterUIClasses (one line per panel class); tests may add their own.
#pragma once

#include "UI/UIBase.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

class UIManager_GetUIClass {
public:
    using Factory = std::function<std::unique_ptr<UIBase>()>;

    // Fills UITypes once; a no-op when already filled.
    void Init();
    // A new logic object of the class registered under `name`; nullptr (with an error) when none is.
    [[nodiscard]] std::unique_ptr<UIBase> GetUIClass(std::string_view name);

    template <class T> void Register(std::string name) {
        static_assert(std::is_base_of_v<UIBase, T>, "panel classes derive from UIBase");
        UITypes[std::move(name)] = [] { return std::unique_ptr<UIBase>(new T()); };
    }

    std::map<std::string, Factory, std::less<>> UITypes;

private:
    bool _filled = false;
};

// Registers every panel class of the game with `registry` (UI/UiRegistration.cpp).
void RegisterUIClasses(UIManager_GetUIClass& registry);
