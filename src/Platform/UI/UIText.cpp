// Label runs and their text draw item.

#include "Platform/UI/UIText.h"

#include "Platform/UI/RectTransform.h"

#include <algorithm>

UIText::UIText() = default;

// Setting the same text again returns before the parse, so callers may set it repeatedly at the
// cost of one comparison. A new label starts with empty text and no runs, so setting "" on it
// changes nothing.
void UIText::SetText(const std::string& text) {
    if (text == _text) return;
    _text = text;
    RichText::Parse(_text, _richText, _runs);
}

void UIText::SetRichText(bool rich) {
    _richText = rich;
    RichText::Parse(_text, _richText, _runs);
}

void UIText::Populate(UiDrawList& out, RectTransform& rt, const UiDrawContext& ctx) {
    if (_runs.empty()) return;
    Rect r = rt.syncedRect();
    // Screen bounds of the label and the pixels per local unit (for font sizes).
    Vector2 c[4] = {LocalToScreen({r.x, r.y}, ctx.camera), LocalToScreen({r.x, r.y + r.height}, ctx.camera),
                    LocalToScreen({r.x + r.width, r.y + r.height}, ctx.camera),
                    LocalToScreen({r.x + r.width, r.y}, ctx.camera)};
    // Takes the extremes of all four corners, because under rotation or a negative scale the first
    // corner need not be the lowest one.
    Vector2 lo = c[0], hi = c[0];
    for (const Vector2& p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // Subtracting the two mapped points cancels the label's position and leaves the on-screen
    // length of one local unit along y. At 0.5 pixels per unit, font size 36 gives 18.
    float pixels = (LocalToScreen({0, 1}, ctx.camera) - LocalToScreen({0, 0}, ctx.camera)).magnitude();

    UiDrawItem item = BeginItem(UiDrawKind::Text, ctx);
    // Must be read before the loop appends this label's runs, since it is the index the first of
    // them will get.
    item.firstRun = static_cast<uint32_t>(out.runs.size());
    item.rect = Rect::MinMax(lo, hi);
    item.alignment = alignment;
    item.lineHeight = static_cast<float>(fontSize) * lineSpacing * pixels;
    Color base = DrawColor(ctx);
    for (const RichTextRun& run : _runs) {
        UiTextRun t;
        t.text = run.text;
        t.sprite = run.sprite;
        t.fontSize = static_cast<float>(run.size > 0 ? run.size : fontSize) * pixels;
        // A run's own colour replaces the base colour, alpha included, so only the group alpha is
        // multiplied in.
        t.color = run.hasColor ? Color{run.color.r, run.color.g, run.color.b, run.color.a * ctx.alpha} : base;
        t.line = run.line;
        out.runs.push_back(t);
    }
    item.runCount = static_cast<uint32_t>(_runs.size());
    out.items.push_back(item);
}
