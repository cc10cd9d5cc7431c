// squadrun-web: the game in a phone's browser. The page (index.html) loads this after checking
// for WebGL 2; "?scene=demo" (or another test scene) builds a test scene instead of the game.
#include "../squadrun/TestScenes.h"
#include "Platform/App/Headless/EngineTypes.h"
#include "Platform/App/Web/WebApp.h"
#include "Platform/Host/DesktopHost.h"
#include "Platform/Host/HostSdk.h"
#include "Platform/Resources/SceneManager.h"
#include "Services/VibrationPlugin.h"
#include "Services/VibratorTool.h"
#include "Shell/GameTypes.h"
#include "TestBridge.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// The phone's vibration through the browser.
class WebVibration : public VibrationPlugin {
public:
    void StartShock(int64_t time, int) override { WebApp::Vibrate(static_cast<int>(time)); }
};

// The test scene named in the page's address ("?scene=demo"), or empty for the game.
EM_JS(char*, SceneInAddress, (), { return allocateUTF8(Module.srSceneInAddress()); });

std::string SceneFromAddress() {
    char* name = SceneInAddress();
    std::string scene = name ? name : "";
    std::free(name);
    return scene;
}

} // namespace

int main() {
    RegisterEngineTypes();
    RegisterGameTypes();
    HostSdk::Install(std::make_unique<DesktopHost>());
    VibratorTool::SetPlugin(std::make_unique<WebVibration>());
    // The browser keeps calling frames after main returns, so the app outlives it.
    static WebApp app(WebApp::Options{});
    if (!app.Open()) return 1;
    InstallTestBridge(app);
    std::string scene = SceneFromAddress();
    app.Run([scene] {
        if (scene.empty())
            SceneManager::LoadScene("Main");
        else
            BuildTestScene(scene);
    });
    return 0;
}
