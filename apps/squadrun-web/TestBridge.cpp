/*
 * Answers the page's questions about the running game as short JSON texts. InstallTestBridge
 * stores the app, and sr_query picks an answer by name, reading the UI, the player data or the
 * squad at the moment of the call. Queries that need the app answer null until it is installed.
 */
#include "TestBridge.h"

#include "Level/LevelController.h"
#include "Platform/App/Web/WebApp.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Transform.h"
#include "Player/PlayerData.h"
#include "Squad/MoveControl.h"
#include "UI/ScreenFlow.h"
#include "UI/UIManager.h"

#include <emscripten.h>

#include <cstdio>
#include <string>
#include <string_view>

namespace {
WebApp* g_app = nullptr;
// Owns the text whose pointer sr_query returns. The next query overwrites it, so the caller must
// copy the answer before asking again.
std::string g_answer;
} // namespace

void InstallTestBridge(WebApp& app) {
    // Only the address is kept, so the app must outlive the queries.
    g_app = &app;
}

// Answers one query as JSON text: showing PANEL, active PANEL PATH, point PANEL PATH (the
// widget's centre in CSS pixels), coins, level, squad (the squad's sideways position), frames,
// ratio (drawing pixels per CSS pixel, as touches are mapped).
extern "C" EMSCRIPTEN_KEEPALIVE const char* sr_query(const char* what, const char* panel, const char* path) {
    std::string_view q = what ? what : "";
    std::string p = panel ? panel : "", w = path ? path : "";
    char buffer[96];
    // Stays the answer for an unknown query, a missing widget or a squad that does not exist yet.
    g_answer = "null";
    if (q == "showing") {
        g_answer = UIManager::Instance().IsTheUIShowing(p) ? "true" : "false";
    } else if (q == "active") {
        GameObject* go = ScreenFlow::Widget(p, w);
        g_answer =
            go && go->activeInHierarchy() && UIManager::Instance().IsTheUIShowing(p) ? "true" : "false";
    } else if (q == "point" && g_app) {
        if (GameObject* go = ScreenFlow::Widget(p, w)) {
            Vector2 s = ScreenFlow::ScreenPoint(go); // drawing pixels from the bottom-left
            float k = g_app->pixelRatio();
            // The page measures from the top, so y is flipped before scaling. With height 1600 and
            // ratio 2, the point (300, 400) becomes [150.0,600.0].
            std::snprintf(buffer, sizeof buffer, "[%.1f,%.1f]", s.x / k, (g_app->size().y - s.y) / k);
            g_answer = buffer;
        }
    } else if (q == "coins") {
        g_answer = std::to_string(static_cast<int>(PlayerData::Instance().Gold));
    } else if (q == "level") {
        g_answer = std::to_string(static_cast<int>(PlayerData::Instance().SceneLevel));
    } else if (q == "squad") {
        LevelController* lc = LevelController::Instance();
        MoveControl* mc = lc ? lc->mMoveControl.Get() : nullptr;
        if (mc && mc->mTargetTransform) {
            std::snprintf(buffer, sizeof buffer, "%.3f", mc->mTargetTransform->localPosition().x);
            g_answer = buffer;
        }
    } else if (q == "frames" && g_app) {
        g_answer = std::to_string(g_app->frames());
    } else if (q == "ratio" && g_app) {
        std::snprintf(buffer, sizeof buffer, "%.4f", g_app->pixelRatio());
        g_answer = buffer;
    }
    return g_answer.c_str();
}
