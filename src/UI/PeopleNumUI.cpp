#include "UI/PeopleNumUI.h"

#include "Level/LevelController.h"
#include "Platform/Core/Transform.h"
#include "Platform/Render/Camera.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/RectTransformUtility.h"
#include "Shell/MessageCenter.h"
#include "Shell/MessageID.h"
#include "Squad/RoleBornManager.h"
#include "UI/UIManager.h"

#include <string>

using Extend::Event::MakeCallback;

void PeopleNumUI::Start() {
    camera = Camera::main();
    if (!_listening)
        MessageCenter::AddListener(MessageID::UPDATE_ROLE_NUMBER,
                                   MakeCallback<&PeopleNumUI::UpdateValue>(this));
    _listening = true;
    if (LevelController* lc = LevelController::Instance()) UpdateValue(lc->RoleNumber());
    // A label in the scene faces the screen; one on a panel is upright already.
    if (Camera* c = camera.Get())
        if (UIText* t = TextNum.Get(); t && !RectTransform::Of(t->gameObject()))
            t->transform()->SetLocalRotation(c->transform()->localRotation());
}

void PeopleNumUI::LateUpdate() {
    auto* rt = RectTransform::Of(gameObject());
    RectTransform* parent = rt ? rt->parentRect() : nullptr;
    UIText* text = TextNum.Get();
    if (!parent || !text) return;
    if (!camera) camera = Camera::main();
    LevelController* lc = LevelController::Instance();
    RoleBornManager* squad = lc ? lc->mRoleBornManager.Get() : nullptr;
    Transform* feet = squad ? squad->CharParent.Get() : nullptr;
    Camera* cam = camera.Get();
    bool shown = cam && feet && lc->RoleNumber() > 0;
    if (shown) {
        Vector3 s = cam->WorldToScreenPoint(feet->position() + Vector3(0, Height, 0));
        Vector2 local;
        shown = s.z > 0 && RectTransformUtility::ScreenPointToLocalPointInRectangle(
                               *parent, {s.x, s.y}, UIManager::Instance().UICamera(), local);
        if (shown) transform()->SetLocalPosition({local.x, local.y, 0});
    }
    if (text->enabled() != shown) text->SetEnabled(shown);
}

void PeopleNumUI::OnDestroy() {
    if (_listening)
        MessageCenter::RemoveListener(MessageID::UPDATE_ROLE_NUMBER,
                                      MakeCallback<&PeopleNumUI::UpdateValue>(this));
    _listening = false;
}

void PeopleNumUI::UpdateValue(int val) {
    if (UIText* t = TextNum.Get()) t->SetText(std::to_string(val));
}
