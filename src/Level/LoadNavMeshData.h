// Registers the scene's navigation data while its object is enabled. Zombies walk straight
// lines on the flat finish area, so the data is only a named asset with a registration handle.
#pragma once

#include "Platform/Core/Component.h"

#include <string>

class LoadNavMeshData : public Component {
public:
    LoadNavMeshData() { SkipFrameCallbacks(); }

    std::string m_NavMeshData; // asset name of the navigation data
    int m_NavMeshInstance = 0; // handle of the registration; 0 when none

    void OnEnable() override;
    void OnDisable() override;

    // Registrations alive in the process (for tests and the debug overlay).
    [[nodiscard]] static int RegisteredCount();
};
