// Registers the render components and records with the field registry, so templates and
// scenes can name them ("MeshRenderer", "Camera", ...). Call once at start-up.
#pragma once

void RegisterRenderTypes();
