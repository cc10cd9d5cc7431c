// A loading-screen picture: each time it becomes visible it shows one of its sprites, drawn
// uniformly from the engine's shared generator, at the sprite's own size.
#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"

#include <string>
#include <vector>

#include "Platform/UI/Image.h"

class RandomLoadIcon : public Component {
public:
    RandomLoadIcon() { SkipFrameCallbacks(); }

    Ref<Image> Img_Icon;
    std::vector<std::string> IconSprites; // sprite paths ("Image/load_1")

    void OnEnable() override;
};
