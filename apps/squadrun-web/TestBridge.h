// What the page's browser test asks the running game (tools/test-web.sh): which panels show,
// where a widget sits on the page, the coins, the squad's sideways position. Read only.
#pragma once

class WebApp;

// Makes `app` the one the page's queries read.
void InstallTestBridge(WebApp& app);
