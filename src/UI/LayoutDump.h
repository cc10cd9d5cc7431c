// What a panel looks like on one screen, widget by widget: the layout dump of
// `squadrun-sim layout` and the project's layout test. Lists every visible widget of a panel's
// view with its screen rectangle, whether a finger can use it and whether its text fits, and
// finds the faults a player would see: interactable widgets on top of each other, widgets off
// the screen, text running out of its box.
#pragma once

#include "Platform/UI/Rect.h"

#include <functional>
#include <string>
#include <vector>

struct WidgetLayout {
    std::string panel;
    std::string path; // below the view root
    int page = 0;     // which state of the panel (the results screen has two)
    Rect rect;        // screen pixels, origin top-left (x, y of the top-left corner)
    bool interactable = false;
    int textFits = -1; // -1 no text, 0 overflows (or lacks a glyph), 1 fits
    Rect ink;          // text: where its lines are drawn, as rect (not printed)
};

class HeadlessApp;

class LayoutDump {
public:
    // With the game at its menu: opens each panel in turn (or only `only`) as a player first
    // sees it (PanelPreview), collects its widgets page by page and closes it again. False, with
    // `error`, when `only` names no panel.
    // `atRest`, when given, runs on each page once it has been collected (the panel on screen).
    static bool Walk(HeadlessApp& app, const std::string& only, std::vector<WidgetLayout>& out,
                     std::string& error,
                     const std::function<void(const std::string& panel, int page)>& atRest = {});
    // Appends the visible widgets of `panel`'s view, as laid out this frame.
    static void Collect(const std::string& panel, int page, std::vector<WidgetLayout>& out);
    // One JSON line (without the newline).
    [[nodiscard]] static std::string ToJson(const WidgetLayout& w);
    // Faults of one panel page on a `width` x `height` screen, one readable line each: two
    // interactable widgets on top of each other, a widget off the screen, a text too big for
    // its box, two texts drawn over each other, a part of a button sticking out of it.
    [[nodiscard]] static std::vector<std::string> Problems(const std::vector<WidgetLayout>& widgets,
                                                           float width, float height);
};
