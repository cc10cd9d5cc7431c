// A rich-text label. The text is split into runs when it changes, never per frame; the
// renderer lays the runs out with its font inside the label's rectangle.
#pragma once

#include "Platform/UI/Graphic.h"
#include "Platform/UI/RichText.h"

#include <string>
#include <vector>

class UIText : public Graphic {
public:
    UIText();

    int fontSize = 36;
    float lineSpacing = 1; // line height as a multiple of the font size
    TextAnchor alignment = TextAnchor::UpperLeft;

    [[nodiscard]] const std::string& text() const { return _text; }
    void SetText(const std::string& text);
    [[nodiscard]] bool richText() const { return _richText; }
    void SetRichText(bool rich);
    // Grey mode: the label draws desaturated (locked items).
    void SetGrey(bool grey) { material = grey ? UiMaterial::Grey : UiMaterial::Default; }
    [[nodiscard]] bool isGrey() const { return material == UiMaterial::Grey; }
    [[nodiscard]] const std::vector<RichTextRun>& runs() const { return _runs; }

    void Populate(UiDrawList& out, RectTransform& rt, const UiDrawContext& ctx) override;

    static void Reflect(TypeBuilder<UIText>& t);

private:
    [[nodiscard]] std::string TextField() const { return _text; }

    std::string _text;
    bool _richText = true;
    std::vector<RichTextRun> _runs;
};
