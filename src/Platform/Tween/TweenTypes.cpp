// Template registration of curves and easing names. Kept in its own file so programs that
// never load templates do not pull in the registry.
#include "Platform/Tween/TweenTypes.h"

#include "Platform/Resources/TypeRegistry.h"
#include "Platform/Tween/AnimationCurve.h"
#include "Platform/Tween/Easing.h"
#include "Platform/Tween/Tween.h"

// Registers the names by which easings, loop types and curves are known to the type registry.
// Enumerators are paired with strings by hand, and the two record types list their members through
// member pointers. Nothing here is derived from the declarations, so an enumerator or field added
// elsewhere stays unknown to the registry until it is listed here too.
void RegisterTweenTypes() {
    EnumNames<Ease>::Set({{"Linear", Ease::Linear},
                          {"InSine", Ease::InSine},
                          {"OutSine", Ease::OutSine},
                          {"InOutSine", Ease::InOutSine},
                          {"InQuad", Ease::InQuad},
                          {"OutQuad", Ease::OutQuad},
                          {"InOutQuad", Ease::InOutQuad},
                          {"InCubic", Ease::InCubic},
                          {"OutCubic", Ease::OutCubic},
                          {"InOutCubic", Ease::InOutCubic},
                          {"InBack", Ease::InBack},
                          {"OutBack", Ease::OutBack},
                          {"InOutBack", Ease::InOutBack}});
    EnumNames<LoopType>::Set({{"Restart", LoopType::Restart}, {"Yoyo", LoopType::Yoyo}});
    // The strings are independent of the C++ names: renaming a member changes only the pointer,
    // and the registered name stays as it was.
    TypeRegistry::Record<Keyframe>("Keyframe", [](TypeBuilder<Keyframe>& t) {
        t.Field("time", &Keyframe::time)
            .Field("value", &Keyframe::value)
            .Field("inTangent", &Keyframe::inTangent)
            .Field("outTangent", &Keyframe::outTangent);
    });
    TypeRegistry::Record<AnimationCurve>(
        "AnimationCurve", [](TypeBuilder<AnimationCurve>& t) { t.Field("keys", &AnimationCurve::keys); });
}
