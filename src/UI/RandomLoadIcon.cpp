/*
 * Gives the picture a random sprite when enabled; without an image or sprites, nothing changes.
 */
#include "UI/RandomLoadIcon.h"

#include "Platform/Core/Random.h"
#include "Platform/UI/Image.h"

void RandomLoadIcon::OnEnable() {
    Image* img = Img_Icon.Get();
    if (!img || IconSprites.empty()) return;
    img->SetSprite(IconSprites[Random::Range(0, static_cast<int>(IconSprites.size()))]);
    img->SetNativeSize();
}
