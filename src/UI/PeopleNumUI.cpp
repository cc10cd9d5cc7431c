/*
 * Shows the squad size and keeps the label above the soldiers. The number arrives by message
 * through UpdateValue, while LateUpdate handles the position by taking a world point from SquadTop
 * through the main camera into the parent rectangle. An object without a parent rectangle gets
 * only the number. Start and OnDestroy pair the message subscription through _listening.
 */
#include "UI/PeopleNumUI.h"

#include "Level/LevelController.h"
#include "Platform/Core/Transform.h"
#include "Platform/Render/Camera.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/RectTransformUtility.h"
#include "Shell/MessageCenter.h"
#include "Shell/MessageID.h"
#include "Squad/RoleBornManager.h"
#include "Squad/RoleCom.h"
#include "Squad/RoleUnit.h"
#include "UI/UIManager.h"

#include <algorithm>
#include <string>

using Extend::Event::MakeCallback;

void PeopleNumUI::Start() {
    camera = Camera::main();
    if (!_listening)
        MessageCenter::AddListener(MessageID::UPDATE_ROLE_NUMBER,
                                   MakeCallback<&PeopleNumUI::UpdateValue>(this));
    _listening = true;
    // Messages report changes, so the count already reached is read once here.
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
    Camera* cam = camera.Get();
    Vector3 top;
    bool shown = cam && squad && SquadTop(*squad, top);
    if (shown) {
        // A point behind the camera also projects to screen coordinates; its z is then not
        // positive, and the label is hidden.
        Vector3 s = cam->WorldToScreenPoint(top);
        Vector2 local;
        // The result is in the parent's local units, which is why Gap can be added to it directly
        // below.
        shown = s.z > 0 && RectTransformUtility::ScreenPointToLocalPointInRectangle(
                               *parent, {s.x, s.y}, UIManager::Instance().UICamera(), local);
        if (shown) transform()->SetLocalPosition({local.x, local.y + Gap, 0});
    }
    // The child of this object that holds the label goes, badge and icon with it.
    Transform* badge = text->transform();
    while (badge && badge->parent() != transform())
        badge = badge->parent();
    // No badge means the label sits on this very object or outside it. Then only the text is
    // switched, since deactivating this object would also stop the LateUpdate that has to show it
    // again.
    if (!badge) {
        if (text->enabled() != shown) text->SetEnabled(shown);
    } else if (badge->gameObject()->activeSelf() != shown) {
        badge->gameObject()->SetActive(shown);
    }
}

// Takes the middle of the soldiers' extent rather than their average, so a crowd on one side does
// not pull the label over. With soldiers at x = -1, 0 and 4 the label stands at 1.5, where the
// average would be 1. Empty references and inactive soldiers are skipped, and `top` is left
// untouched when false is returned.
bool PeopleNumUI::SquadTop(const RoleBornManager& squad, Vector3& top) {
    // Over the soldiers themselves, not the squad root: at the finish they walk off to their
    // stand points while the root stays on the road.
    constexpr float kLabelHeight = 2.35f;
    bool any = false;
    float x0 = 0, x1 = 0, z0 = 0, z1 = 0, y = 0;
    for (const Ref<RoleUnit>& r : squad.soldiers()) {
        const RoleUnit* unit = r.Get();
        if (!unit || !unit->gameObject()->activeInHierarchy()) continue;
        const Vector3 p = unit->transform()->position();
        const RoleCom* com = unit->roleCom();
        const Transform* label = com ? com->TxtBackTrn.Get() : nullptr;
        const float h = label ? label->position().y : p.y + kLabelHeight;
        // The first soldier sets the bounds; starting from the zeros would draw the world origin
        // into the span.
        if (!any) {
            x0 = x1 = p.x;
            z0 = z1 = p.z;
            y = h;
            any = true;
            continue;
        }
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        z0 = std::min(z0, p.z), z1 = std::max(z1, p.z);
        y = std::max(y, h);
    }
    if (any) top = {(x0 + x1) * 0.5f, y, (z0 + z1) * 0.5f};
    return any;
}

// The listener holds a pointer to this object, so it must be removed before the object goes.
void PeopleNumUI::OnDestroy() {
    if (_listening)
        MessageCenter::RemoveListener(MessageID::UPDATE_ROLE_NUMBER,
                                      MakeCallback<&PeopleNumUI::UpdateValue>(this));
    _listening = false;
}

void PeopleNumUI::UpdateValue(int val) {
    if (UIText* t = TextNum.Get()) t->SetText(std::to_string(val));
}
