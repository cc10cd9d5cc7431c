// Registers the component and record types of the the core-loop screens and their widgets with the field registry.
#pragma once

void RegisterScreenTypes();
