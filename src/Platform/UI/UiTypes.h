// Registers the UI widget types and their template fields with the type registry.
#pragma once

// Call once at start-up, before templates that carry UI widgets are loaded.
void RegisterUiTypes();
