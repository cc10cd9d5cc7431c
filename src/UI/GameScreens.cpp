/*
 * Passes the calls of the Screens interface on to the panel manager, the hint manager and the coin
 * flight, looking each of them up at the time of the call and keeping no state of its own.
 */
#include "UI/GameScreens.h"

#include "Shell/Screens.h"
#include "UI/FlyCoinUI.h"
#include "UI/GameBaseUI.h"
#include "UI/HintManager.h"
#include "UI/UIManager.h"

namespace {
class GameScreens final : public Screens {
public:
    void ShowGameUI(std::string_view UIName, const UIParams& args) override {
        UIManager::Instance().ShowGameUI(UIName, args);
    }
    void CloseGameUI(std::string_view UIName, std::function<void()> callback) override {
        UIManager::Instance().CloseGameUI(UIName, std::move(callback));
    }
    [[nodiscard]] bool IsTheUIShowing(std::string_view UIName) const override {
        return UIManager::Instance().IsTheUIShowing(UIName);
    }
    [[nodiscard]] UiCamera* UICamera() const override { return UIManager::Instance().UICamera(); }
    void ShowHint(const std::string& info) override { HintManager::Instance().ShowHint(info); }
    void ShowLoading() override { HintManager::Instance().ShowLoading(); }
    void CloseLoading(std::function<void()> closeCallback) override {
        HintManager::Instance().CloseLoading(std::move(closeCallback));
    }
    void FlyCoinToCounter(Transform* from, int count, Camera* fromCamera) override {
        // The target is asked for on each call, since the coin bar may have been created since the
        // last one; before that it is null.
        FlyCoinUI::ShowFlyOneCoin(from, GameBaseUI::CoinTarget(), FlyCoinUI::SprCoin(), count, fromCamera,
                                  nullptr);
    }
};

// Registered by address, so it has to be a static object that lives as long as the program.
GameScreens s_gameScreens;
} // namespace

void RegisterGameScreens() {
    Screens::Register(&s_gameScreens);
}
