// Template field names of the UI widgets.

#include "Platform/UI/UiTypes.h"

#include "Platform/Resources/TypeRegistry.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Empty4Raycast.h"
#include "Platform/UI/EventSystem.h"
#include "Platform/UI/Gradient.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/RawImage.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/ScrollRect.h"
#include "Platform/UI/Toggle.h"
#include "Platform/UI/ToggleGroup.h"
#include "Platform/UI/UIButton.h"
#include "Platform/UI/UIText.h"
#include "Platform/UI/UiCamera.h"

// Rects are written [x, y, width, height].
template <> struct FieldCodec<Rect> {
    // The address of x and a count of 4 are all the reader gets, so Rect must keep its four floats
    // side by side in the written order. For example, [10, 20, 300, 40] puts 10 in x and 300 in
    // the third float. The specialization has to stand above the first use of FieldCodec<Rect>,
    // because C++ does not allow one after the general template has been instantiated for that
    // type.
    static bool Read(const FieldNode& n, Rect& r) {
        return FieldCodecDetail::ReadFloats(n, &r.x, 4, "[x, y, w, h]");
    }
    // The clone map is ignored because a rect is assigned as a whole value.
    static void Copy(Rect& d, const Rect& s, const CloneMap&) { d = s; }
};

// Slice borders are written [left, bottom, right, top] in sprite pixels.
template <> struct FieldCodec<SliceBorder> {
    // Filled by position from left onwards, so the order here is left, bottom, right, top and not
    // clockwise. Reordering the struct's members would silently swap edges in existing templates.
    static bool Read(const FieldNode& n, SliceBorder& b) {
        return FieldCodecDetail::ReadFloats(n, &b.left, 4, "[left, bottom, right, top]");
    }
    static void Copy(SliceBorder& d, const SliceBorder& s, const CloneMap&) { d = s; }
};

// Every entry names a setter, so a template value goes through the class's own code and not
// straight into a member. The position uses the Stored pair, which has to stay matched: what one
// returns, the other must accept.
void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
    t.Property("anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin)
        .Property("anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax)
        .Property("pivot", &RectTransform::pivot, &RectTransform::SetPivot)
        .Property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta)
        .Property("anchoredPosition", &RectTransform::StoredAnchoredPosition,
                  &RectTransform::SetStoredAnchoredPosition)
        .Property("safeArea", &RectTransform::safeArea, &RectTransform::SetSafeArea);
}

// These entries bind members directly and no setter runs. Code that must react to a changed value
// would need a Property entry instead.
void Canvas::Reflect(TypeBuilder<Canvas>& t) {
    t.Field("sortingOrder", &Canvas::sortingOrder)
        .Field("overrideSorting", &Canvas::overrideSorting)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("screenMatchMode", &Canvas::screenMatchMode)
        .Field("worldCamera", &Canvas::worldCamera);
}

// Image, RawImage, UIText and Empty4Raycast pull this list in through Base<Graphic>(), so an entry
// added or renamed here changes the template fields of all four as well as those of a plain
// Graphic.
void Graphic::Reflect(TypeBuilder<Graphic>& t) {
    t.Field("color", &Graphic::color)
        .Field("raycastTarget", &Graphic::raycastTarget)
        .Field("material", &Graphic::material);
}

// Only the sprite and the fill amount go through setters; the other entries are bound as plain
// fields. The key strings are what templates contain, so a member can be renamed freely while its
// key must stay.
void Image::Reflect(TypeBuilder<Image>& t) {
    t.Base<Graphic>()
        .Property("sprite", &Image::SpriteField, &Image::SetSprite)
        .Field("imageType", &Image::type) // "type" names the component in a template entry
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount)
        .Field("border", &Image::border)
        .Field("fillCenter", &Image::fillCenter);
}

// The string and the rich-text switch go through setters, while size, spacing and alignment are
// bound directly.
void UIText::Reflect(TypeBuilder<UIText>& t) {
    t.Base<Graphic>()
        .Property("text", &UIText::TextField, &UIText::SetText)
        .Property("richText", &UIText::richText, &UIText::SetRichText)
        .Field("fontSize", &UIText::fontSize)
        .Field("lineSpacing", &UIText::lineSpacing)
        .Field("alignment", &UIText::alignment);
}

// There is no Base<Graphic>() here, so a button takes no colour of its own and points to a graphic
// through targetGraphic. The keys do not follow one pattern: "_btnSound" keeps the underscore and
// "needSound" drops it, so copy them exactly when writing templates.
void UIButton::Reflect(TypeBuilder<UIButton>& t) {
    t.Field("interactable", &UIButton::interactable)
        .Field("punch", &UIButton::punch)
        .Field("targetGraphic", &UIButton::targetGraphic)
        .Field("_btnSound", &UIButton::_btnSound)
        .Field("needSound", &UIButton::_needSound)
        .Property("CDTimer", &UIButton::CDTimer, &UIButton::SetCDTimer);
}

// State and group use the Stored pairs, which keeps template loading apart from whatever other
// accessors the class offers for them. The graphic is a plain field and not an inherited part.
void Toggle::Reflect(TypeBuilder<Toggle>& t) {
    t.Field("interactable", &Toggle::interactable)
        .Field("graphic", &Toggle::graphic)
        .Property("isOn", &Toggle::StoredIsOn, &Toggle::SetStoredIsOn)
        .Property("group", &Toggle::StoredGroup, &Toggle::SetStoredGroup);
}

// Enum names are set first and component types after them. A type is described either by its own
// Reflect member or by a lambda here; a lambda can bind only members that are accessible from
// outside the class, so a type with private fields needs the Reflect form.
void RegisterUiTypes() {
    // The strings are the spelling used in template text, independent of the enumerators' numeric
    // values. A new enumerator needs a pair here before it has a name.
    EnumNames<UiMaterial>::Set({{"Default", UiMaterial::Default}, {"Grey", UiMaterial::Grey}});
    EnumNames<Image::Type>::Set(
        {{"Simple", Image::Type::Simple}, {"Filled", Image::Type::Filled}, {"Sliced", Image::Type::Sliced}});
    EnumNames<Canvas::ScreenMatchMode>::Set(
        {{"MatchWidthOrHeight", Canvas::ScreenMatchMode::MatchWidthOrHeight},
         {"Expand", Canvas::ScreenMatchMode::Expand}});
    EnumNames<Image::FillMethod>::Set({{"Horizontal", Image::FillMethod::Horizontal},
                                       {"Vertical", Image::FillMethod::Vertical},
                                       {"Radial360", Image::FillMethod::Radial360}});
    // The names combine row and column, from UpperLeft to LowerRight, and all nine pairings are
    // listed.
    EnumNames<TextAnchor>::Set({{"UpperLeft", TextAnchor::UpperLeft},
                                {"UpperCenter", TextAnchor::UpperCenter},
                                {"UpperRight", TextAnchor::UpperRight},
                                {"MiddleLeft", TextAnchor::MiddleLeft},
                                {"MiddleCenter", TextAnchor::MiddleCenter},
                                {"MiddleRight", TextAnchor::MiddleRight},
                                {"LowerLeft", TextAnchor::LowerLeft},
                                {"LowerCenter", TextAnchor::LowerCenter},
                                {"LowerRight", TextAnchor::LowerRight}});
    EnumNames<ScrollRect::MovementType>::Set({{"Unrestricted", ScrollRect::MovementType::Unrestricted},
                                              {"Clamped", ScrollRect::MovementType::Clamped}});

    // The string is the component name a template entry gives under "type", so it must stay stable
    // even if the C++ class is renamed.
    TypeRegistry::Component<RectTransform>("RectTransform", &RectTransform::Reflect);
    TypeRegistry::Component<Canvas>("Canvas", &Canvas::Reflect);
    TypeRegistry::Component<CanvasGroup>("CanvasGroup", [](TypeBuilder<CanvasGroup>& t) {
        t.Field("alpha", &CanvasGroup::alpha)
            .Field("interactable", &CanvasGroup::interactable)
            .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    });
    // Registered without a field list, so a template can name this component but has no fields to
    // set on it.
    TypeRegistry::Component<UiCamera>("UiCamera");
    TypeRegistry::Component<EventSystem>("EventSystem", [](TypeBuilder<EventSystem>& t) {
        t.Field("dragThreshold", &EventSystem::dragThreshold);
    });
    // Graphic is registered in its own right as well as serving as a base for other widgets.
    TypeRegistry::Component<Graphic>("Graphic", &Graphic::Reflect);
    TypeRegistry::Component<Image>("Image", &Image::Reflect);
    TypeRegistry::Component<RawImage>("RawImage", [](TypeBuilder<RawImage>& t) {
        t.Base<Graphic>().Field("texture", &RawImage::texture).Field("uvRect", &RawImage::uvRect);
    });
    TypeRegistry::Component<UIText>("UIText", &UIText::Reflect);
    // Adds nothing to the Graphic fields.
    TypeRegistry::Component<Empty4Raycast>("Empty4Raycast",
                                           [](TypeBuilder<Empty4Raycast>& t) { t.Base<Graphic>(); });
    TypeRegistry::Component<Gradient>("Gradient", [](TypeBuilder<Gradient>& t) {
        t.Field("topColor", &Gradient::topColor).Field("bottomColor", &Gradient::bottomColor);
    });
    TypeRegistry::Component<UIButton>("UIButton", &UIButton::Reflect);
    TypeRegistry::Component<UIClickSound>("UIClickSound");
    TypeRegistry::Component<Toggle>("Toggle", &Toggle::Reflect);
    TypeRegistry::Component<ToggleGroup>("ToggleGroup", [](TypeBuilder<ToggleGroup>& t) {
        t.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
    });
    // Both axes are separate switches, and movementType goes by the two names set above.
    TypeRegistry::Component<ScrollRect>("ScrollRect", [](TypeBuilder<ScrollRect>& t) {
        t.Field("content", &ScrollRect::content)
            .Field("horizontal", &ScrollRect::horizontal)
            .Field("vertical", &ScrollRect::vertical)
            .Field("movementType", &ScrollRect::movementType);
    });
}
