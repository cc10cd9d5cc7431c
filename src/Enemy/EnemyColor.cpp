// Zombie tint: one colour per zombie from the game's generator, shared materials untouched.
#include "Enemy/EnemyColor.h"

#include "Balance/CommonFunction.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Render/MaterialPropertyBlock.h"
#include "Platform/Render/MeshRenderer.h"

// An empty colour list leaves the renderers as they are and takes no draw from the shared
// generator.
void EnemyColor::Start() {
    if (RandomColors.empty()) {
        Log::Errorf("[Enemy] %s: EnemyColor has no RandomColors", gameObject()->name.c_str());
        return;
    }
    int index = CommonFunction::Random().Range(0, static_cast<int>(RandomColors.size()));
    // One block serves the whole list, so all parts of a zombie get the same colour; references
    // that no longer resolve are skipped.
    MaterialPropertyBlock block;
    block.SetColor(RandomColors[static_cast<size_t>(index)]);
    for (const Ref<MeshRenderer>& r : Renderers)
        if (MeshRenderer* renderer = r.Get()) renderer->SetPropertyBlock(block);
}
