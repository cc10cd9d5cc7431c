/*
 * Creates an object that survives scene loads, counts frames down in its Update, then closes the
 * sign-in panel and shows the requested ones in order.
 */
#include "ShowPanels.h"

#include "Config/ConfigManger.h"
#include "Config/ShopData.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Object.h"
#include "UI/UIManager.h"

namespace {

class ShowPanels : public Component {
public:
    int frame = 0;
    std::vector<std::string> panels;

    void Update() override {
        // A frame of 3 skips two updates and acts in the third; 0 and 1 both act in the first.
        if (--frame > 0) return;
        UIManager& ui = UIManager::Instance();
        ui.CloseGameUI("SignInUI");
        for (const std::string& p : panels) {
            // The level gift shows the shop item its bar was filling toward.
            UIParams args;
            if (p == "GiftOpenUI")
                if (auto* shop = ConfigManger::Instance().GetConfig<Config::ShopDataConfig>())
                    args.push_back(shop->GeNextUnlockWeapon(1));
            ui.ShowGameUI(p, args);
        }
        // The counter stays at or below zero, so without this the panels would be shown again on
        // each update.
        Object::Destroy(gameObject());
    }
};

} // namespace

void ShowPanelsAt(int frame, std::vector<std::string> panels) {
    GameObject* go = GameObject::Create("ShowPanels");
    Object::DontDestroyOnLoad(go);
    auto* c = go->AddComponent<ShowPanels>();
    c->frame = frame;
    c->panels = std::move(panels);
}
