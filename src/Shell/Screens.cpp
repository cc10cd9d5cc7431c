/*
 * Routes UI requests through one process-wide pointer, which falls back to a local object that
 * logs requests and answers queries with false or null. The pointer is therefore never null, and
 * callers need no check.
 */
#include "Shell/Screens.h"

#include "Platform/Core/Log.h"

namespace {
// Tests of the lower folders run without panels; a request still leaves a trace.
class NoScreens final : public Screens {
public:
    void ShowGameUI(std::string_view UIName, const UIParams&) override { Drop("ShowGameUI", UIName); }
    // The callback is discarded uncalled, as in CloseLoading, so a sequence that waits for it
    // stops here.
    void CloseGameUI(std::string_view UIName, std::function<void()>) override { Drop("CloseGameUI", UIName); }
    [[nodiscard]] bool IsTheUIShowing(std::string_view) const override { return false; }
    [[nodiscard]] UiCamera* UICamera() const override { return nullptr; }
    void ShowHint(const std::string& info) override { Drop("ShowHint", info); }
    void ShowLoading() override { Drop("ShowLoading", ""); }
    void CloseLoading(std::function<void()>) override { Drop("CloseLoading", ""); }
    void FlyCoinToCounter(Transform*, int, Camera*) override { Drop("FlyCoinToCounter", ""); }

private:
    static void Drop(const char* what, std::string_view arg) {
        Log::Infof("[Shell] no screens registered: %s %.*s dropped", what, static_cast<int>(arg.size()),
                   arg.data());
    }
};

NoScreens s_none;
Screens* s_screens = &s_none;
} // namespace

Screens& Screens::Instance() {
    return *s_screens;
}

void Screens::Register(Screens* screens) {
    // Pass null before destroying a registered object, or Instance() would return a dangling
    // reference.
    s_screens = screens ? screens : &s_none;
}
