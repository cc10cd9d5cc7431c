// Plays one clip a set time after its object is created (effects that carry their sound).
#pragma once

#include "Platform/Core/Component.h"

#include <memory>
#include <string>

class AudioClip;

class PlaySound : public Component {
public:
    PlaySound() { SkipFrameCallbacks(); }

    std::shared_ptr<AudioClip> mAudioClip;
    float mdelayTime = 0;

    void Start() override { StartRoutine(PlayLater()); }

    // Template field: the clip's resource path ("Sounds/hit").
    [[nodiscard]] std::string ClipPath() const;
    void SetClipPath(const std::string& path);

private:
    Routine PlayLater();
};
