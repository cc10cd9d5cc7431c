// What the folders below the UI ask of the screens: open or close a panel, show a hint or the
// loading cover, fly a coin to the counter. The UI folder registers the one implementation at
// start-up (RegisterGameTypes); without it every request is logged and dropped.
#pragma once

#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class Camera;
class Transform;
class UiCamera;

// Arguments for a panel's show travel as an array of values of any type (bool, int, records...).
using UIParams = std::vector<std::any>;

class Screens {
public:
    virtual ~Screens() = default;

    // The registered screens, or a stand-in that logs each request.
    [[nodiscard]] static Screens& Instance();
    // Registers the implementation (null restores the stand-in); not owned.
    static void Register(Screens* screens);

    // Same promises as UIManager's methods of the same names.
    virtual void ShowGameUI(std::string_view UIName, const UIParams& args = {}) = 0;
    virtual void CloseGameUI(std::string_view UIName, std::function<void()> callback = {}) = 0;
    [[nodiscard]] virtual bool IsTheUIShowing(std::string_view UIName) const = 0;
    [[nodiscard]] virtual UiCamera* UICamera() const = 0;
    // Same promises as HintManager's methods of the same names.
    virtual void ShowHint(const std::string& info) = 0;
    virtual void ShowLoading() = 0;
    virtual void CloseLoading(std::function<void()> closeCallback) = 0;
    // One coin icon flies from a world object (seen by `fromCamera`) to the coin counter.
    virtual void FlyCoinToCounter(Transform* from, int count, Camera* fromCamera) = 0;
};
