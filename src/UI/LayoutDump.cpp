/*
 * Measures panels as they stand on screen and reports layout problems. Walk brings up each panel
 * and page, lets frames run until it has settled and calls Collect, which appends a record for
 * each widget that can be seen or pressed. Problems and ToJson work on those records alone,
 * without the live UI. Rectangles in the records are screen pixels with y counted down from the
 * top, and a negative `textFits` means the widget has no text to judge.
 */
#include "UI/LayoutDump.h"

#include "Platform/App/Headless/HeadlessApp.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Transform.h"
#include "Platform/Input/Input.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/RectTransformUtility.h"
#include "Platform/UI/TextMetrics.h"
#include "Platform/UI/Toggle.h"
#include "Platform/UI/ToggleGroup.h"
#include "Platform/UI/UIButton.h"
#include "Platform/UI/UIText.h"
#include "Platform/UI/UiSystem.h"
#include "UI/PanelPreview.h"
#include "UI/UIManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <unordered_map>

namespace {
// A box may be this many pixels too small before its text counts as overflowing (the font's
// metrics and the renderer's rounding differ by about that).
constexpr float kTextSlack = 2;
// Rectangles overlapping by less than this in both directions only touch.
constexpr float kTouch = 1;
// A part may poke this many pixels out of its button (an attention dot on a corner).
constexpr float kOutside = 4;

std::string PathBelow(Transform* root, Transform* t) {
    std::string path;
    for (Transform* p = t; p && p != root; p = p->parent())
        path = path.empty() ? p->gameObject()->name : p->gameObject()->name + "/" + path;
    return path;
}

std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

// The slash test keeps siblings with a common prefix apart: "Box" is an ancestor of "Box/Icon" but
// not of "Box2/Icon". A path is not its own ancestor.
bool Ancestor(const std::string& a, const std::string& b) {
    return b.size() > a.size() && b.compare(0, a.size(), a) == 0 && b[a.size()] == '/';
}
} // namespace

void LayoutDump::Collect(const std::string& panel, int page, std::vector<WidgetLayout>& out) {
    GameObject* view = UIManager::Instance().GetViewByName(panel);
    if (!view || !view->activeInHierarchy()) return;
    UiSystem& ui = Engine::Current().System<UiSystem>();
    // Brings the entries up to date before they are read below.
    ui.Refresh();
    // Group state and alpha of each drawn graphic, as the draw and touch passes see them.
    std::unordered_map<const Graphic*, const UiSystem::Entry*> entries;
    // The map points into the system's own entries, so they must not be rebuilt before the walk
    // below is done.
    for (const UiSystem::Entry& e : ui.entries())
        entries[e.graphic] = &e;
    const float screenH = Input::screenSize().y;
    const UiCamera* camera = UIManager::Instance().UICamera();
    Transform* root = view->transform();

    std::vector<Transform*> stack{root};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        // Pushed last to first, so the stack hands children back in hierarchy order, each followed
        // by its own subtree. The records come out in that order too.
        for (int i = t->childCount() - 1; i >= 0; --i)
            stack.push_back(t->GetChild(i));
        GameObject* go = t->gameObject();
        if (t == root || !go->activeInHierarchy()) continue;
        auto* rt = RectTransform::Of(go);
        if (!rt) continue;

        std::array<Vector3, 4> c;
        rt->GetWorldCorners(c);
        // Starts inside out so that the first corner sets both ends. Taking the extremes of all
        // four corners gives a turned widget its upright bounding box.
        Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
        for (const Vector3& p : c) {
            Vector2 s = RectTransformUtility::WorldToScreenPoint(camera, p);
            lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
            hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
        }
        const Rect onScreen = Rect::MinMax(lo, hi);

        bool visible = false, touchable = false;
        for (Component* comp : go->components()) {
            auto* g = dynamic_cast<Graphic*>(comp);
            if (!g || !g->isActiveAndEnabled()) continue;
            auto it = entries.find(g);
            if (it == entries.end()) continue;
            const UiSystem::Entry& e = *it->second;
            // Scrolled out of its scroll view: neither drawn nor touchable there.
            if (e.context.clipped) {
                const Rect seen = onScreen.Intersect(e.context.clip);
                if (seen.width <= 0 || seen.height <= 0) continue;
            }
            // The graphic's own alpha times that of its surroundings: 0.1 inside 0.1 gives 0.01,
            // which counts as unseen. A text without runs draws nothing, yet it can still take
            // touches below.
            float alpha = g->color.a * e.context.alpha;
            if (auto* text = dynamic_cast<UIText*>(g); text && text->runs().empty()) alpha = 0;
            if (alpha > 0.02f) visible = true;
            // Kept apart from `visible`, so a fully transparent button still gets a record.
            if (g->raycastTarget && e.blocksRaycasts && e.interactable) touchable = true;
        }
        bool interactable = false;
        // A button or toggle counts as pressable here only if a graphic on the same object takes
        // touches.
        if (touchable) {
            if (auto* b = go->GetComponent<UIButton>(); b && b->isActiveAndEnabled() && b->IsInteractable())
                interactable = true;
            if (auto* tg = go->GetComponent<Toggle>(); tg && tg->isActiveAndEnabled() && tg->IsInteractable())
                interactable = true;
        }
        if (!visible && !interactable) continue;

        WidgetLayout w;
        w.panel = panel;
        w.page = page;
        w.path = PathBelow(root, t);
        // Turns y over, from up to down: on a screen 1920 high, a box reaching from 1700 to 1800
        // gets y = 120 and height 100.
        w.rect = {lo.x, screenH - hi.y, hi.x - lo.x, hi.y - lo.y};
        w.interactable = interactable;
        if (auto* text = go->GetComponent<UIText>();
            text && text->isActiveAndEnabled() && !text->runs().empty()) {
            // Measured in the widget's own units and compared with its local box, so screen
            // scaling plays no part. Text also fails when TextMetrics::AllGlyphs does. In a box
            // 100 wide, text of 102 passes and 103 does not.
            Vector2 need =
                TextMetrics::Measure(text->runs(), static_cast<float>(text->fontSize), text->lineSpacing);
            Rect box = rt->rect();
            w.textFits = need.x <= box.width + kTextSlack && need.y <= box.height + kTextSlack &&
                         TextMetrics::AllGlyphs(text->runs());
            // The lines' block, placed in the box as the renderer aligns it (screen pixels).
            const float kx = box.width > 0 ? w.rect.width / box.width : 0;
            const float ky = box.height > 0 ? w.rect.height / box.height : 0;
            // The alignment is read as a 3 by 3 grid, row by row: 5 gives column 2 and row 1, so
            // ax = 1 (right) and ay = 0.5 (middle).
            const int a = static_cast<int>(text->alignment);
            const float ax = static_cast<float>(a % 3) * 0.5f, ay = static_cast<float>(a / 3) * 0.5f;
            const float iw = need.x * kx, ih = need.y * ky;
            // Only for upright labels: a turned one (a wheel's) has no upright block to compare.
            const bool upright = std::fabs(c[0].x - c[1].x) < 0.5f;
            // The free space is shared out by alignment: 120 pixels of text centred in a 200 pixel
            // box start 40 pixels in.
            if (upright)
                w.ink = {w.rect.x + (w.rect.width - iw) * ax, w.rect.y + (w.rect.height - ih) * ay, iw, ih};
        }
        out.push_back(std::move(w));
    }
}

std::string LayoutDump::ToJson(const WidgetLayout& w) {
    char rect[160];
    std::snprintf(rect, sizeof rect, "[%.0f,%.0f,%.0f,%.0f]", w.rect.x, w.rect.y, w.rect.width,
                  w.rect.height);
    // Coordinates are rounded to whole pixels, and `text_fits` is null for a widget without judged
    // text.
    std::string s = "{\"panel\":\"" + Escape(w.panel) + "\",\"page\":" + std::to_string(w.page) +
                    ",\"path\":\"" + Escape(w.path) + "\",\"rect\":" + rect +
                    ",\"interactable\":" + (w.interactable ? "true" : "false") + ",\"text_fits\":" +
                    (w.textFits < 0 ? "null"
                     : w.textFits   ? "true"
                                    : "false") +
                    "}";
    return s;
}

// Expects `width` and `height` in the same pixels as the records. Widgets are compared only within
// one panel and page, as records from different ones are not on screen together in the walk. An
// empty result means that no check fired.
std::vector<std::string> LayoutDump::Problems(const std::vector<WidgetLayout>& ws, float width,
                                              float height) {
    std::vector<std::string> out;
    auto where = [](const WidgetLayout& w) { return w.panel + "/" + w.path; };
    for (size_t i = 0; i < ws.size(); ++i) {
        const WidgetLayout& a = ws[i];
        const Rect& r = a.rect;
        if (r.x < -kTouch || r.y < -kTouch || r.x + r.width > width + kTouch ||
            r.y + r.height > height + kTouch)
            out.push_back(where(a) + " lies off the screen");
        if (a.textFits == 0) out.push_back(where(a) + ": its text overflows its box");
        // Starting at i + 1 reports each pair once. This stands before the `interactable` test
        // below because plain labels need the check too.
        for (size_t j = i + 1; j < ws.size() && a.textFits >= 0; ++j) {
            const WidgetLayout& b = ws[j];
            if (b.textFits < 0 || b.page != a.page || b.panel != a.panel) continue;
            Rect o = a.ink.Intersect(b.ink);
            if (o.width > kTouch && o.height > kTouch)
                out.push_back(where(a) + "'s text runs into " + where(b) + "'s");
        }
        if (!a.interactable) continue;
        // Searches the whole list for parts below this button, whatever their position in it.
        for (const WidgetLayout& part : ws) {
            if (part.page != a.page || part.panel != a.panel || !Ancestor(a.path, part.path)) continue;
            const Rect& p = part.rect;
            // A selection frame round the whole button is meant to reach past it.
            const bool frame = p.x <= r.x && p.y <= r.y && p.x + p.width >= r.x + r.width &&
                               p.y + p.height >= r.y + r.height;
            if (frame) continue;
            // For a button spanning x 100 to 300, a part ending at 304 passes and one ending at
            // 305 is reported.
            if (p.x < r.x - kOutside || p.y < r.y - kOutside || p.x + p.width > r.x + r.width + kOutside ||
                p.y + p.height > r.y + r.height + kOutside)
                out.push_back(where(part) + " sticks out of its button " + where(a));
        }
        // Two pressable widgets must not share an area, unless one lies inside the other in the
        // hierarchy, where overlap is expected.
        for (size_t j = i + 1; j < ws.size(); ++j) {
            const WidgetLayout& b = ws[j];
            if (!b.interactable || b.panel != a.panel || b.page != a.page || Ancestor(a.path, b.path) ||
                Ancestor(b.path, a.path))
                continue;
            Rect o = a.rect.Intersect(b.rect);
            if (o.width > kTouch && o.height > kTouch) out.push_back(where(a) + " overlaps " + where(b));
        }
    }
    return out;
}

// An empty `only` walks every panel; an unknown name sets `error` and returns false before
// anything is touched. Records are appended to `out`, and `atRest` runs after each page is
// collected, while it is still up.
bool LayoutDump::Walk(HeadlessApp& app, const std::string& only, std::vector<WidgetLayout>& out,
                      std::string& error,
                      const std::function<void(const std::string& panel, int page)>& atRest) {
    UIManager& ui = UIManager::Instance();
    const std::vector<std::string> panels = PanelPreview::Panels();
    if (!only.empty() && std::find(panels.begin(), panels.end(), only) == panels.end()) {
        error = "no panel \"" + only + "\"";
        return false;
    }
    // Pop-ups of the launch (the daily sign-in) are panels of the walk too.
    for (const std::string& name : panels)
        if (name != "MenuUI" && name != "GameBaseUI" && ui.IsTheUIShowing(name)) ui.CloseGameUI(name);
    app.RunFrames(30);
    for (const std::string& name : panels) {
        if (!only.empty() && name != only) continue;
        // A panel that is already up is measured as it stands and left open. Others are shown for
        // the measurement, then closed and given 30 frames before the next one.
        const bool wasShowing = ui.IsTheUIShowing(name);
        if (!wasShowing) PanelPreview::Show(name);
        for (int page = 0; page < PanelPreview::Pages(name); ++page) {
            // Page 0 is what Show itself brings up, so only later pages are switched to.
            if (page > 0) PanelPreview::ShowPage(name, page);
            app.RunFrames(PanelPreview::SettleFrames(name, page));
            Collect(name, page, out);
            if (atRest) atRest(name, page);
        }
        if (!wasShowing) {
            PanelPreview::Close(name);
            app.RunFrames(30);
        }
    }
    return true;
}
