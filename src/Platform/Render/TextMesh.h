// A 3D label (soldier numbers, column health): text drawn on a quad that always faces the
// camera, `characterSize` world units per line, placed by its anchor around the transform.
#pragma once

#include "Platform/Core/Color.h"
#include "Platform/Core/Component.h"
#include "Platform/Render/EnabledList.h"

#include <cstdint>
#include <string>

// Which point of the label's box sits on the transform's position.
enum class TextMeshAnchor : uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class TextMesh : public Component {
public:
    TextMesh() { SkipFrameCallbacks(); }

    std::string text;
    Color color = Color::white();
    float characterSize = 1; // world height of one line at scale 1
    TextMeshAnchor anchor = TextMeshAnchor::MiddleCenter;

    void OnEnable() override;
    void OnDisable() override;

    [[nodiscard]] static const EnabledList<TextMesh>& enabledLabels() { return EnabledList<TextMesh>::Of(); }

private:
    EnabledList<TextMesh>::Slot _listSlot;
};
