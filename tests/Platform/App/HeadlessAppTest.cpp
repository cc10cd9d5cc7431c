// Scripted input of the headless host over long runs.
#include "Platform/App/Headless/HeadlessApp.h"
#include "Platform/Input/Input.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// A bot scripts a move every frame for a whole run; events scripted ahead, and ones added
// late, must still arrive on their frames once the played ones are dropped.
TEST(HeadlessInput, EveryScriptedEventArrivesOnItsFrameInALongRun) {
    TempDir dir;
    HeadlessApp::Options o;
    o.storeDirectory = dir.path();
    HeadlessApp app(o);
    constexpr int kMoves = 600;
    app.ScriptTouchDown(0, {0, 100});
    app.ScriptTouchUp(kMoves + 1, {5, 5}); // scripted far ahead at the start
    app.RunFrame();
    std::vector<float> seen;
    for (int f = 1; f <= kMoves; ++f) {
        ASSERT_EQ(app.frame(), f);
        app.ScriptTouchMove(f, {static_cast<float>(f), 100});
        app.RunFrame();
        ASSERT_EQ(Input::touchCount(), 1) << "frame " << f;
        seen.push_back(Input::GetTouch(0).position.x);
    }
    app.RunFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{5, 5}));
    ASSERT_EQ(seen.size(), size_t(kMoves));
    for (size_t i = 0; i < seen.size(); ++i)
        ASSERT_EQ(seen[i], static_cast<float>(i + 1)) << "frame " << i + 1;
}
} // namespace
