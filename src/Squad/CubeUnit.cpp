// Cube hit points and the payout when a cube breaks.
#include "Squad/CubeUnit.h"

#include "Platform/Core/GameObject.h"
#include "Player/PlayerData.h"
#include "Services/SoundManager.h"

void CubeUnit::Awake() {
    _number = 2 * static_cast<int>(PlayerData::Instance().FireRateLv);
}

void CubeUnit::Damage(int32_t damage) {
    if (!gameObject()->activeSelf()) return; // a second bullet in the same step pays nothing more
    _number -= damage;
    if (_number <= 0) {
        PlayerData::Instance().ChangeCoin(PlayerData::Instance().SceneLevel, false);
        if (SoundManager* s = SoundManager::Instance()) s->PlayCoinCollect();
        gameObject()->SetActive(false);
    }
}
