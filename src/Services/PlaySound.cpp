/*
 * Converts a sound component's clip to and from its path, and plays that clip through SoundManager
 * after a delay.
 */
#include "Services/PlaySound.h"

#include "Platform/Audio/AudioClip.h"
#include "Services/SoundManager.h"

std::string PlaySound::ClipPath() const {
    return mAudioClip ? mAudioClip->path() : std::string();
}

void PlaySound::SetClipPath(const std::string& path) {
    mAudioClip = path.empty() ? nullptr : AudioClip::Load(path);
}

Routine PlaySound::PlayLater() {
    co_await WaitForSeconds(mdelayTime);
    // Checked after the wait, so the clip set at that moment decides.
    if (!mAudioClip) co_return;
    if (SoundManager* s = SoundManager::Instance()) s->PlayOneShot(*mAudioClip);
}
