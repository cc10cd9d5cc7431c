// Every panel, as a player first sees it, on a small 9:16 phone, a tall 9:19.5 phone with a
// notch and a 3:4 tablet: no two interactable widgets on top of each other, nothing off the
// screen, no text running out of its box, and nothing blank.

#include "Level/LevelRun.h"
#include "Platform/App/Headless/HeadlessApp.h"
#include "Platform/Host/HostSdk.h"
#include "Platform/Host/ScriptedHost.h"
#include "Platform/Input/Input.h"
#include "Platform/Render/NullRenderer.h"
#include "Platform/UI/UiDrawList.h"
#include "Shell/GameTypes.h"
#include "Support/TempDir.h"
#include "UI/LayoutDump.h"
#include "UI/PanelPreview.h"
#include "UI/UIManager.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

namespace {
struct Screen {
    const char* name;
    int width, height;
    ScreenInsets insets;
};

class LayoutTest : public ::testing::TestWithParam<Screen> {
protected:
    void TearDown() override {
        UIManager::Instance().Initialize(); // panels drop their listeners before the engine goes
        app.reset();
        LevelRun::Unseed();
        HostSdk::Install(nullptr);
        InputFeed::Reset();
    }
    TempDir store;
    std::unique_ptr<HeadlessApp> app;
};
} // namespace

TEST_P(LayoutTest, EveryPanelFitsTheScreen) {
    const Screen& s = GetParam();
    HostSdk::Install(std::make_unique<ScriptedHost>());
    LevelRun::Seed(3);
    HeadlessApp::Options options;
    options.storeDirectory = store.path();
    options.screenSize = {static_cast<float>(s.width), static_cast<float>(s.height)};
    app = std::make_unique<HeadlessApp>(options);
    InputFeed::SetSafeInsets(s.insets);
    RegisterGameTypes();
    LevelRun run(*app);
    UIManager& ui = UIManager::Instance();
    auto atMenu = [&] { return ui.IsTheUIShowing("MenuUI") && !ui.IsTheUIShowing("LoadingUI"); };
    ASSERT_TRUE(run.Launch(2)); // from level 2 on the menu shows its upgrade cards
    app->RunUntil(atMenu, 60 * 30);
    ASSERT_TRUE(atMenu());

    std::vector<WidgetLayout> widgets;
    std::string error;
    // Every screen's art fits the frame's budget of 30 draw calls beside the most crowded run
    // scene, which takes 7 (RenderFrameTest): its panels may take 23.
    UiDrawList drawn;
    auto uiCalls = [&](const std::string& panel, int page) {
        BuildUiDrawList(drawn);
        EXPECT_LE(NullRenderer::Cost(drawn).draw_calls, 23) << s.name << ": " << panel << " page " << page;
    };
    ASSERT_TRUE(LayoutDump::Walk(*app, "", widgets, error, uiCalls)) << error;
    std::map<std::pair<std::string, int>, std::vector<WidgetLayout>> pages;
    for (const WidgetLayout& w : widgets)
        pages[{w.panel, w.page}].push_back(w);
    for (const std::string& panel : PanelPreview::Panels()) {
        if (panel == "FlyCoinUI" || panel == "LoadingAdUI") continue; // these two draw nothing at rest
        EXPECT_TRUE(pages.count({panel, 0})) << panel << " shows no widget";
    }
    for (const auto& [key, list] : pages)
        for (const std::string& problem :
             LayoutDump::Problems(list, static_cast<float>(s.width), static_cast<float>(s.height)))
            ADD_FAILURE() << s.name << ", page " << key.second << ": " << problem;
}

INSTANTIATE_TEST_SUITE_P(Screens, LayoutTest,
                         ::testing::Values(Screen{"720x1280", 720, 1280, {}},
                                           Screen{"1080x2340", 1080, 2340, {0, 48, 0, 96}},
                                           Screen{"1536x2048", 1536, 2048, {}}),
                         [](const ::testing::TestParamInfo<Screen>& p) {
                             return std::string("s") + p.param.name;
                         });
