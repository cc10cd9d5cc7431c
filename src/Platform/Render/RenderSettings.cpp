/*
 * Holds the process's one set of render settings and replaces it whole, by Reset or by a section
 * that Apply has read without error.
 */
#include "Platform/Render/RenderSettings.h"

#include "Platform/Resources/TypeRegistry.h"

RenderSettings& RenderSettings::current() {
    static RenderSettings settings;
    return settings;
}

void RenderSettings::Reset() {
    current() = RenderSettings{};
}

bool RenderSettings::Apply(const FieldNode& section) {
    const TypeInfo* info = TypeRegistry::FindFor<RenderSettings>();
    if (!info) {
        section.Error("render settings are not registered (call RegisterRenderTypes)");
        return false;
    }
    if (!section.IsObject()) {
        section.Error("expected an object of render settings");
        return false;
    }
    // ReadFields may fail partway, so it works on a copy.
    RenderSettings next = current();
    if (!info->ReadFields(&next, section)) return false;
    current() = next;
    return true;
}
