// Registers the physics components and their template fields with the type registry.
#pragma once

void RegisterPhysicsTypes();
