// Panel manager: lifecycle order, re-show and re-close rules, draw order on a layer, pop-up
// animations, missing classes and templates, views lost behind the manager's back.
#include "Support/GameUiFixture.h"
#include "Support/LogCapture.h"
#include "UI/PopAnimUIBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives the UI manager through small recording panels and checks which lifecycle callbacks run,
// in what order, and what stays loaded afterwards. Each panel appends its callbacks to this shared
// list as "name:callback"; a test performs show, close or destroy calls, then takes the list and
// compares it. The fixture registers the panel classes by name and writes a small template for
// each, leaving one name without a template on purpose. Plain panels finish a close within the
// call, while the two-child pop-up needs simulated time to pass first.
std::vector<std::string> g_log;

// Appends "<name>:<callback>" for every lifecycle hook.
template <class Base> class Recorder : public Base {
public:
    // The canvas defaults to Middle, so a panel that names no layer lands under MiddleCanvas();
    // only PanelTop passes another one.
    explicit Recorder(std::string name, EUICanvas canvas = EUICanvas::Middle)
        : _name(std::move(name)), _canvas(canvas) {}
    [[nodiscard]] EUICanvas GetUICanvas() const override { return _canvas; }
    void OnInitialize(Transform* root) override {
        Base::OnInitialize(root);
        g_log.push_back(_name + ":Init");
    }
    // Records how many arguments arrived, not their values: showing with {1, "x"} logs "A:Show2",
    // and showing without arguments logs "A:Show0".
    void OnShow(const UIParams& p) override { g_log.push_back(_name + ":Show" + std::to_string(p.size())); }
    // Still forwards to Base, unlike the show, close and destroy hooks, which only record; without
    // the call a pop-up would lose its base's show animation.
    void DoShowAnimation() override {
        g_log.push_back(_name + ":ShowAnim");
        Base::DoShowAnimation();
    }
    void OnClose() override { g_log.push_back(_name + ":Close"); }
    void OnDestory() override { g_log.push_back(_name + ":Destory"); }

private:
    std::string _name;
    EUICanvas _canvas;
};

struct PanelA : Recorder<UIBase> {
    PanelA() : Recorder("A") {}
};
struct PanelB : Recorder<UIBase> {
    PanelB() : Recorder("B") {}
};
struct PanelTop : Recorder<UIBase> {
    PanelTop() : Recorder("T", EUICanvas::Top) {}
};
struct PopPanel : Recorder<PopAnimUIBase> {
    PopPanel() : Recorder("P") {}
};
struct PopSingle : Recorder<PopAnimUIBase> {
    PopSingle() : Recorder("S") {}
};

class UIManagerTest : public GameUiFixture {
protected:
    // The list is a global that outlives each test, so it is emptied here; otherwise entries left
    // by an earlier test would break the exact comparisons.
    void SetUp() override {
        GameUiFixture::SetUp();
        g_log.clear();
        auto& reg = UIManager::Instance().ClassRegistry();
        reg.Register<PanelA>("PanelA");
        reg.Register<PanelB>("PanelB");
        reg.Register<PanelTop>("PanelTop");
        reg.Register<PopPanel>("PopPanel");
        reg.Register<PopSingle>("PopSingle");
        // A second name for PanelA's class, with no template written below, so the class lookup
        // succeeds and the view lookup fails.
        reg.Register<PanelA>("NoTemplate");
        // The raw-string pieces join around the name: "PanelA" gives {"name": "PanelA"}.
        for (const char* n : {"PanelA", "PanelB", "PanelTop"})
            Write(std::string("Prefabs/UI/") + n, std::string(R"({"name": ")") + n + R"("})");
        // Two children here against one in PopSingle: that difference decides whether the body
        // scales or the panel opens and closes at once.
        Write("Prefabs/UI/PopPanel",
              R"({"name": "PopPanel", "children": [{"name": "Mask"}, {"name": "Body"}]})");
        Write("Prefabs/UI/PopSingle", R"({"name": "PopSingle", "children": [{"name": "Body"}]})");
    }
    UIManager& ui() { return UIManager::Instance(); }
    GameObject* View(const char* n) { return ui().GetViewByName(n); }
    // Returns the entries and leaves the list empty, so each check covers only what happened since
    // the previous take.
    std::vector<std::string> TakeLog() { return std::exchange(g_log, {}); }
};

TEST_F(UIManagerTest, LifecycleRunsInitOnceAndShowCloseEveryTime) {
    ui().ShowGameUI("PanelA", {1, std::string("x")});
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"A:Init", "A:Show2", "A:ShowAnim"}));
    ASSERT_TRUE(View("PanelA"));
    EXPECT_TRUE(View("PanelA")->activeSelf());
    EXPECT_EQ(View("PanelA")->transform()->parent(), ui().MiddleCanvas());
    EXPECT_TRUE(ui().IsTheUIShowing("PanelA"));
    EXPECT_TRUE(ui().IsUIOpened("PanelA"));

    int called = 0;
    ui().CloseGameUI("PanelA", [&] { ++called; });
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"A:Close"}));
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(View("PanelA")->activeSelf());
    EXPECT_FALSE(ui().IsTheUIShowing("PanelA"));
    EXPECT_TRUE(ui().IsUILoad("PanelA")); // kept, hidden

    ui().CloseGameUI("PanelA", [&] { ++called; }); // not showing: nothing, callback included
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(TakeLog().empty());

    ui().ShowGameUI("PanelA");
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"A:Show0", "A:ShowAnim"}));

    // The panel is showing again at this point, so destroying it has to run the close hook before
    // the destroy hook.
    ui().DestoryGameUI("PanelA");
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"A:Close", "A:Destory"}));
    EXPECT_FALSE(ui().IsUILoad("PanelA"));
    EXPECT_EQ(ui().GetUIByName("PanelA"), nullptr);
    EXPECT_EQ(ui().ShowingViewCount(), 0);
    EXPECT_EQ(ui().CurrentView_Name(), "PanelA"); // never cleared on close
}

TEST_F(UIManagerTest, ShowingAShowingPanelOnlyBringsItToTheFront) {
    ui().ShowGameUI("PanelA");
    ui().ShowGameUI("PanelB");
    // Discards the entries of the two openings, so the empty check below speaks only for the
    // repeated show.
    TakeLog();
    Transform* middle = ui().MiddleCanvas();
    EXPECT_EQ(middle->GetChild(middle->childCount() - 1), View("PanelB")->transform());

    ui().ShowGameUI("PanelA", {42});
    EXPECT_TRUE(TakeLog().empty()); // no callback, the argument is dropped
    EXPECT_EQ(middle->GetChild(middle->childCount() - 1), View("PanelA")->transform());
    EXPECT_TRUE(ui().IsTheUICurrent("PanelA"));
    EXPECT_EQ(ui().ShowingViewCount(), 2);
}

TEST_F(UIManagerTest, ClosingByLayerLeavesOtherLayersOpen) {
    ui().ShowGameUI("PanelA");
    ui().ShowGameUI("PanelTop");
    EXPECT_EQ(View("PanelTop")->transform()->parent(), ui().TopCanvas());
    ui().CloseAllGameUIInCanvas(EUICanvas::Middle);
    EXPECT_FALSE(ui().IsTheUIShowing("PanelA"));
    EXPECT_TRUE(ui().IsTheUIShowing("PanelTop"));
    // Reopened so that both layers have a showing panel when everything is closed.
    ui().ShowGameUI("PanelA");
    ui().CloseAllGameUI();
    EXPECT_EQ(ui().ShowingViewCount(), 0);
    // Both panels are already hidden but still loaded; destroying the Top layer unloads PanelTop
    // and must leave PanelA loaded.
    ui().DestroyAllGameUIInCanvas(EUICanvas::Top);
    EXPECT_FALSE(ui().IsUILoad("PanelTop"));
    EXPECT_TRUE(ui().IsUILoad("PanelA"));
}

TEST_F(UIManagerTest, UnknownClassAndMissingTemplateShowNothing) {
    LogCapture log;
    ui().ShowGameUI("Nobody");
    EXPECT_TRUE(log.HasError("Can't find ui type with name :Nobody"));
    EXPECT_TRUE(log.HasError("The name of the UIClass [ Nobody ] is not exist"));

    ui().ShowGameUI("NoTemplate");
    EXPECT_TRUE(log.HasError("The Game view/ui [ NoTemplate ] is not exist"));
    EXPECT_NE(ui().GetUIByName("NoTemplate"), nullptr); // the logic object stays registered
    EXPECT_FALSE(ui().IsUILoad("NoTemplate"));
    EXPECT_EQ(ui().ShowingViewCount(), 0);
    // Neither failed show reached a lifecycle hook, not even initialization of the registered
    // NoTemplate object.
    EXPECT_TRUE(TakeLog().empty());

    ui().DestoryGameUI("NoTemplate");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, {"NoTemplate", "no view is recorded"}));
}

TEST_F(UIManagerTest, AViewLostBehindTheManagersBackIsRebuilt) {
    ui().ShowGameUI("PanelA");
    Object::Destroy(View("PanelA"));
    Frames(1);
    TakeLog();
    LogCapture log;
    ui().ShowGameUI("PanelA");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, {"The conflict in viewDic&uiDic.Skip..."}));
    // The stale panel gets its destroy hook without a close, then initialization runs again before
    // the show.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"A:Destory", "A:Init", "A:Show0", "A:ShowAnim"}));
    EXPECT_TRUE(View("PanelA")->activeSelf());
}

TEST_F(UIManagerTest, PopUpScalesInAndHidesOnlyWhenItsCloseAnimationEnds) {
    ui().ShowGameUI("PopPanel");
    Transform* body = View("PopPanel")->transform()->Find("Body");
    EXPECT_FLOAT_EQ(body->localScale().x, 0);
    Seconds(PopAnimUIBase::ANIM_TIME + 0.05f);
    EXPECT_FLOAT_EQ(body->localScale().x, 1);

    int closed = 0;
    ui().CloseGameUI("PopPanel", [&] { ++closed; });
    Seconds(0.1f);
    EXPECT_TRUE(ui().IsTheUIShowing("PopPanel")); // counts as showing until the animation ends
    TakeLog();
    ui().ShowGameUI("PopPanel"); // still showing: only brought to the front
    EXPECT_TRUE(TakeLog().empty());
    // Now 0.4 s after the close request: the show in between did not cancel the closing, and the
    // callback ran exactly once.
    Seconds(0.3f);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(ui().IsTheUIShowing("PopPanel"));
    EXPECT_FALSE(View("PopPanel")->activeSelf());
}

TEST_F(UIManagerTest, PopUpWithOneChildClosesAtOnce) {
    ui().ShowGameUI("PopSingle");
    EXPECT_FLOAT_EQ(View("PopSingle")->transform()->Find("Body")->localScale().x, 1);
    int closed = 0;
    ui().CloseGameUI("PopSingle", [&] { ++closed; });
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(ui().IsTheUIShowing("PopSingle"));
}

TEST_F(UIManagerTest, DestroyingAPopUpWaitsForItsClose) {
    ui().ShowGameUI("PopPanel");
    ui().DestoryGameUI("PopPanel");
    EXPECT_TRUE(ui().IsUILoad("PopPanel"));
    Seconds(0.4f);
    EXPECT_FALSE(ui().IsUILoad("PopPanel"));
    // Only the last entry is compared, because the list still holds those from the opening.
    EXPECT_EQ(TakeLog().back(), "P:Destory");
}

} // namespace
