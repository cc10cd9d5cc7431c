// Registration of the UI folder's component types with the field registry, so panel
// templates can carry them. The panel classes themselves go through RegisterUIClasses.
#pragma once

void RegisterUiPanelTypes();
