// Navigation data registration: a handle per enabled component.
#include "Level/LoadNavMeshData.h"

namespace {
int s_nextHandle = 0;
int s_registered = 0;
} // namespace

void LoadNavMeshData::OnEnable() {
    if (m_NavMeshInstance != 0) return;
    m_NavMeshInstance = ++s_nextHandle;
    ++s_registered;
}

void LoadNavMeshData::OnDisable() {
    if (m_NavMeshInstance == 0) return;
    m_NavMeshInstance = 0;
    --s_registered;
}

int LoadNavMeshData::RegisteredCount() {
    return s_registered;
}
