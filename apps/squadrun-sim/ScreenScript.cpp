// Parsing and running screen scripts. Taps and drags go through the headless host's touch
// queue and the event system, as a finger would; before a tap the widget is checked the way a
// player would see it (hidden, covered by another widget, cooling down) and a refused tap is
// logged, not sent. Video requests are answered by a scripted host from the `ad` lines.
#include "ScreenScript.h"

#include "Config/ConfigManger.h"
#include "Config/ShopData.h"
#include "Level/LevelController.h"
#include "Level/LevelManager.h"
#include "Level/LevelRun.h"
#include "Level/RunBot.h"
#include "Platform/App/Headless/HeadlessApp.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Host/ScriptedHost.h"
#include "Platform/Resources/SceneManager.h"
#include "Platform/Storage/PlayerPrefs.h"
#include "Platform/UI/EventSystem.h"
#include "Platform/UI/Graphic.h"
#include "Platform/UI/UIButton.h"
#include "Platform/UI/UiSystem.h"
#include "Player/GameClock.h"
#include "Player/PlayerData.h"
#include "Player/SkinManager.h"
#include "ScreenRun.h"
#include "Services/SoundManager.h"
#include "Services/VibratorTool.h"
#include "Shell/GameTypes.h"
#include "Squad/RoleBornManager.h"
#include "Squad/RoleCom.h"
#include "Squad/RoleUnit.h"
#include "Squad/WeaponUnit.h"
#include "UI/RouletteUI.h"
#include "UI/ScreenFlow.h"
#include "UI/ShopUI.h"
#include "UI/UIManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <deque>
#include <memory>

namespace {

// Only `wait` uses this, to turn seconds into frames. The runner leaves HeadlessApp's own frame
// length at its default, so the two must agree for a wait to last the stated game time.
constexpr int kFramesPerSecond = 60;
constexpr int kTapSettleFrames = 6; // after a tap: the click, a video answer and its two-frame reward
constexpr int kDragFrames = 12;     // a drag's moves, one per frame
// 1800 frames, 30 seconds at 60 a second. It bounds the loading waits, so a game stuck behind a
// screen ends the wait instead of hanging the script.
constexpr int kLaunchMaxFrames = 60 * 30;
// 10800 frames, three minutes at 60 a second. A level with no result by then makes its `play` step
// fail.
constexpr int kPlayMaxFrames = 60 * 60 * 3;
// A week is 604800 seconds, or 36288000 frames, which still fits the int that Frames takes.
constexpr double kMaxWaitSeconds = 7 * 24 * 3600;

// ---- parsing ----------------------------------------------------------------------------

std::vector<std::string_view> Words(std::string_view line) {
    // The views point into the caller's text, so that text must outlive them. Runs of blanks count
    // as one separator: "tap   A/B" gives "tap" and "A/B", and a blank line gives no words.
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        // With trailing blanks the last pass starts at the end of the line and finds nothing;
        // without this test it would add an empty word.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// The whole text must be one number: "12x" fails because parsing stops at the x, and a value too
// large for T fails through ec. A leading plus sign is refused too. For floating-point types "inf"
// and "nan" do parse, so callers have to rule those out themselves.
template <class T> bool Number(std::string_view text, T& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end;
}

// Cuts at the first slash only, so the path may hold more of them: "ShopUI/Top/Close" gives panel
// "ShopUI" and path "Top/Close". An empty panel or an empty path is refused, and the step is then
// left as it was.
bool SplitTarget(std::string_view target, ScriptStep& step) {
    const size_t slash = target.find('/');
    if (slash == std::string_view::npos || slash == 0 || slash + 1 >= target.size()) return false;
    step.panel = std::string(target.substr(0, slash));
    step.path = std::string(target.substr(slash + 1));
    return true;
}

// "2025-01-31" or "2025-01-31T08:30".
std::optional<DateTime> ParseDate(std::string_view text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0;
    // Checking the length first keeps the fixed positions below inside the text: 10 characters end
    // at index 9, 16 at index 15.
    if (text.size() != 10 && text.size() != 16) return std::nullopt;
    if (text[4] != '-' || text[7] != '-') return std::nullopt;
    if (!Number(text.substr(0, 4), y) || !Number(text.substr(5, 2), mo) || !Number(text.substr(8, 2), d))
        return std::nullopt;
    if (text.size() == 16) {
        if (text[10] != 'T' || text[13] != ':') return std::nullopt;
        if (!Number(text.substr(11, 2), h) || !Number(text.substr(14, 2), mi)) return std::nullopt;
    }
    // Only the layout has been checked up to here; judging whether the numbers name a real day is
    // left to FromParts.
    return DateTime::FromParts(y, mo, d, h, mi, 0);
}

// One line's step; false with `why` when the line is not a step.
bool ParseLine(const std::vector<std::string_view>& w, ScriptStep& step, std::string& why) {
    // Needs at least one word; ParseScreenScript skips blank lines before it calls this.
    const std::string_view verb = w[0];
    const size_t n = w.size();
    if (verb == "tap") {
        step.kind = ScriptStep::Kind::Tap;
        // The comma form used throughout this function sets `why` first and then returns false.
        if (n != 2 || !SplitTarget(w[1], step)) return why = "expected: tap PANEL/PATH", false;
        return true;
    }
    if (verb == "drag") {
        step.kind = ScriptStep::Kind::Drag;
        // The finite checks are needed because Number accepts "inf" and "nan", which would put the
        // touch points of the drag nowhere on the screen.
        if (n != 4 || !SplitTarget(w[1], step) || !Number(w[2], step.dx) || !Number(w[3], step.dy) ||
            !std::isfinite(step.dx) || !std::isfinite(step.dy))
            return why = "expected: drag PANEL/PATH DX DY", false;
        return true;
    }
    if (verb == "play") {
        step.kind = ScriptStep::Kind::Play;
        // The word count is tested first, so w[1] is read only when it exists.
        if (n < 2 || !Number(w[1], step.level) || step.level < 1 || step.level > 100000)
            return why = "expected: play LEVEL [--seed S] [--bot seeker|straight]", false;
        // Options come in pairs after the level. In "play 5 --seed 7 --bot straight" they start at
        // words 2 and 4. A repeated option overwrites the earlier one, and one left out keeps the
        // default in ScriptStep.
        for (size_t i = 2; i < n; i += 2) {
            if (i + 1 >= n) return why = "option " + std::string(w[i]) + " needs a value", false;
            if (w[i] == "--seed") {
                if (!Number(w[i + 1], step.seed)) return why = "--seed takes a number 0..4294967295", false;
            } else if (w[i] == "--bot") {
                step.bot = std::string(w[i + 1]);
                // This bot is made only to test the name and is dropped at once, so a misspelt one
                // is reported before the game starts. Play makes the bot that steers.
                if (!RunBot::Make(step.bot)) return why = "unknown bot \"" + step.bot + "\"", false;
            } else {
                return why = "unknown option \"" + std::string(w[i]) + "\"", false;
            }
        }
        return true;
    }
    if (verb == "date") {
        step.kind = ScriptStep::Kind::Date;
        auto d = n == 2 ? ParseDate(w[1]) : std::nullopt;
        if (!d) return why = "expected: date YYYY-MM-DD[THH:MM] naming a real day", false;
        step.date = *d;
        return true;
    }
    if (verb == "wait") {
        step.kind = ScriptStep::Kind::Wait;
        // Written as !(x >= 0) rather than x < 0 because every comparison with NaN is false, so
        // this form refuses "nan" as well. Infinity fails the upper limit.
        if (n != 2 || !Number(w[1], step.seconds) || !(step.seconds >= 0) || step.seconds > kMaxWaitSeconds)
            return why = "expected: wait SECONDS (0 to a week)", false;
        return true;
    }
    if (verb == "ad") {
        step.kind = ScriptStep::Kind::Ad;
        if (n == 2 && w[1] == "success")
            step.ad = ScriptStep::AdAnswer::Success;
        else if (n == 2 && w[1] == "fail")
            step.ad = ScriptStep::AdAnswer::Fail;
        else if (n == 2 && w[1] == "none")
            step.ad = ScriptStep::AdAnswer::None;
        else
            return why = "expected: ad success|fail|none", false;
        return true;
    }
    if (verb == "dump") {
        step.kind = ScriptStep::Kind::Dump;
        if (n != 1) return why = "dump takes no arguments", false;
        return true;
    }
    why = "unknown step \"" + std::string(verb) + "\"";
    return false;
}

// ---- running ----------------------------------------------------------------------------

std::string Quote(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            // The escape is six characters plus the terminator, so eight bytes hold it.
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Gives a JSON array: ids 3 and 7 become [3,7], and an empty list becomes [].
template <class List> std::string IdList(const List& ids) {
    std::string out = "[";
    for (size_t i = 0; i < ids.size(); ++i)
        out += (i ? "," : "") + std::to_string(ids[i]);
    return out + "]";
}

// Owns one running game for the length of a script, along with process-wide state: the installed
// host, the game clock and the run seed. Two of these at once would overwrite each other's. Launch
// has to succeed before the first Step.
class Runner {
public:
    Runner(const std::string& store, std::FILE* out) : _out(out) {
        // The host is installed before the app is made, so calls made during start-up already
        // reach the scripted answers.
        auto host = std::make_unique<ScriptedHost>();
        host->SetAnswer("isReadyRewardVideo", "true");
        host->SetAnswer("includeAD", "true");
        // The callback keeps a pointer to this Runner, so the object must stay at its address
        // while the host is installed.
        host->OnCall("loadAndShowRewardVideoAD",
                     [this](const ScriptedHost::CallRecord&) { OnVideoRequest(); });
        // Install hands back the host that was in place; it is kept so that the destructor can
        // restore it.
        _previousHost = HostSdk::Install(std::move(host));
        HeadlessApp::Options options;
        options.storeDirectory = store;
        _app = std::make_unique<HeadlessApp>(options);
        RegisterGameTypes();
    }
    // The explicit resets fix the order: the app's closing save still finds the scripted host, and
    // only then do the old host, the system clock and unseeded runs come back. Leaving this to
    // member destruction would not restore any of those globals.
    ~Runner() {
        _flow.reset();
        _app.reset(); // quits and saves before the host goes
        HostSdk::Install(std::move(_previousHost));
        GameClock::UseSystemClock();
        LevelRun::Unseed();
    }

    bool Launch(std::string& error) {
        if (!SceneManager::LoadScene("Main"))
            return error = "the start-up scene \"Main\" did not load", false;
        _flow = std::make_unique<ScreenFlow>(*_app);
        // Up once the menu shows and the first level's loading screen has gone.
        int n = 0;
        // Both loops share one counter, so the menu and the loading screen together get at most
        // 1800 frames.
        UIManager& ui = UIManager::Instance();
        while (n < kLaunchMaxFrames && !ui.IsTheUIShowing("MenuUI"))
            Frame(), ++n;
        while (n < kLaunchMaxFrames && ui.IsTheUIShowing("LoadingUI"))
            Frame(), ++n;
        Frames(2);
        // The loops also end when the frames run out, so the menu is tested again here.
        if (!ui.IsTheUIShowing("MenuUI")) return error = "the game did not reach its menu", false;
        return true;
    }

    // False means the script cannot go on, as with an unknown widget or a level without a result.
    // A tap that is merely refused returns true, and the script continues.
    bool Step(const ScriptStep& s, std::string& error) {
        switch (s.kind) {
        case ScriptStep::Kind::Tap:
            return Tap(s, error);
        case ScriptStep::Kind::Drag:
            return Drag(s, error);
        case ScriptStep::Kind::Play:
            return Play(s, error);
        case ScriptStep::Kind::Date:
            // No frame runs here, so whatever the game does per frame first sees the new date in
            // the next step that runs frames.
            GameClock::Set(s.date);
            return true;
        case ScriptStep::Kind::Wait:
            // Rounds to the nearest frame: 0.01 seconds is 0.6 frames and runs one, while 0.005 is
            // 0.3 and runs none.
            Frames(static_cast<int>(std::lround(s.seconds * kFramesPerSecond)));
            return true;
        case ScriptStep::Kind::Ad:
            // The answer waits here for a video request, so an `ad` line has to stand before the
            // tap that leads to the video. "ad fail" then "ad success" answer the next two
            // requests in that order.
            _adAnswers.push_back(s.ad);
            return true;
        case ScriptStep::Kind::Dump:
            Dump();
            return true;
        }
        return true;
    }

private:
    void OnVideoRequest() {
        // A request with no `ad` line left for it succeeds. An answer of none still uses up its
        // line, but no callback follows.
        ScriptStep::AdAnswer a = ScriptStep::AdAnswer::Success;
        if (!_adAnswers.empty()) {
            a = _adAnswers.front();
            _adAnswers.pop_front();
        }
        // Answered before the next frame, as a host's callback arrives after the call returns.
        if (a != ScriptStep::AdAnswer::None) _pendingAnswers.push_back(a);
    }

    void Frame() {
        while (!_pendingAnswers.empty()) {
            const bool ok = _pendingAnswers.front() == ScriptStep::AdAnswer::Success;
            // Taken off the queue before the callback is sent, because the callback may run game
            // code that asks for another video and so appends to this same queue.
            _pendingAnswers.pop_front();
            ScriptedHost::SendCallback(ok ? "ShowAwardVideoCallBack" : "ShowAwardVideoFailedCallBack");
        }
        _app->RunFrame();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }

    // The widget of a tap or drag; false with `error` when it does not exist at all.
    bool Find(const ScriptStep& s, GameObject*& widget, std::string& error) {
        // There are three outcomes: false with an error for a name that does not exist, true with
        // a null widget for a known panel not created yet, and true with the widget. Refusal
        // reports the null as hidden.
        widget = nullptr;
        UIManager& ui = UIManager::Instance();
        GameObject* view = ui.GetViewByName(s.panel);
        if (!view) {
            // The registry is filled before the lookup, so that a misspelt panel can be told from
            // one that has not been opened.
            ui.ClassRegistry().Init();
            if (!ui.ClassRegistry().UITypes.count(s.panel))
                return error = "no panel named \"" + s.panel + "\"", false;
            return true; // a panel not opened yet: its widgets are hidden
        }
        Transform* t = view->transform()->Find(s.path);
        // Once the panel exists, a missing path is taken as a mistake in the script and stops it,
        // unlike a hidden widget.
        if (!t) return error = "\"" + s.panel + "\" has no widget \"" + s.path + "\"", false;
        widget = t->gameObject();
        return true;
    }

    // Why a finger on the widget's centre would not reach it; empty when it would.
    std::string Refusal(const ScriptStep& s, GameObject* widget, Vector2& point) {
        // A null widget must stop here, since everything below reads it. `point` is set only after
        // this test. Drag compares against the exact word "hidden", so the two have to change
        // together.
        if (!widget || !UIManager::Instance().IsTheUIShowing(s.panel) || !widget->activeInHierarchy())
            return "hidden";
        point = ScreenFlow::ScreenPoint(widget);
        auto* button = widget->GetComponent<UIButton>();
        // Tested before interactability, so a button that is both cooling down and not
        // interactable is reported as cooling down.
        if (button && Engine::Current().System<UiSystem>().HasCooldown(button)) return "cooling down";
        if (button && !button->IsInteractable()) return "not interactable";
        // The hit may be a child of the widget, such as a label inside a button, so the loop
        // climbs its parents: from label to button is a match and the tap goes through. If the
        // climb ends without meeting the widget, something else is in front.
        Graphic* hit = EventSystem::Raycast(point);
        for (Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
            if (t == widget->transform()) return {};
        if (!hit) return "covered: nothing there takes touches";
        return "covered by \"" + hit->gameObject()->name + "\"";
    }

    bool Tap(const ScriptStep& s, std::string& error) {
        GameObject* widget = nullptr;
        if (!Find(s, widget, error)) return false;
        Frame(); // lay out whatever the last step showed
        Vector2 point;
        const std::string refusal = Refusal(s, widget, point);
        if (!refusal.empty()) {
            Log::Warningf("[Script] line %d: tap %s/%s does not fire: %s", s.line, s.panel.c_str(),
                          s.path.c_str(), refusal.c_str());
            // A refused tap runs the same frames as one that fires, one for layout and six after
            // it, so the frame count of a script does not depend on the refusal.
            Frames(kTapSettleFrames);
            return true;
        }
        // This only queues the touch for the current frame number; the frames run next deliver it.
        _app->ScriptTap(_app->frame(), point);
        Frames(kTapSettleFrames);
        return true;
    }

    bool Drag(const ScriptStep& s, std::string& error) {
        GameObject* widget = nullptr;
        if (!Find(s, widget, error)) return false;
        Frame();
        Vector2 from;
        // Only a hidden widget stops a drag. A covered, cooling or disabled one is still dragged,
        // which is why the other refusals are ignored.
        if (std::string refusal = Refusal(s, widget, from); refusal == "hidden") {
            Log::Warningf("[Script] line %d: drag %s/%s does not start: hidden", s.line, s.panel.c_str(),
                          s.path.c_str());
            return true;
        }
        // A finger goes down where the player sees the widget, even over another one.
        from = ScreenFlow::ScreenPoint(widget);
        // The offset is added to the widget's screen point, so DX and DY are in the same units as
        // that point.
        const Vector2 delta{s.dx, s.dy};
        // With f as the current frame, the finger goes down at f, moves at f+1 to f+12 and lifts
        // at f+13. For DX 120 each move adds 10, and the twelfth reaches the full offset, so
        // lifting causes no jump. The 20 frames run below are 14 for the touch and 6 to settle.
        int f = _app->frame();
        _app->ScriptTouchDown(f, from);
        for (int i = 1; i <= kDragFrames; ++i)
            _app->ScriptTouchMove(f + i, from + delta * (static_cast<float>(i) / kDragFrames));
        _app->ScriptTouchUp(f + kDragFrames + 1, from + delta);
        Frames(kDragFrames + 2 + kTapSettleFrames);
        return true;
    }

    bool Play(const ScriptStep& s, std::string& error) {
        std::unique_ptr<RunBot> bot = RunBot::Make(s.bot);
        UIManager& ui = UIManager::Instance();
        // ShopUI is tested by name because the menu can still count as showing while the shop is
        // open over it.
        if (!ui.IsTheUIShowing("MenuUI") || ui.IsTheUIShowing("ShopUI"))
            return error = "play needs the menu on top (close the open panels first)", false;
        // The level is laid out afresh from the seed, as `run` does.
        LevelRun::Seed(s.seed);
        LevelManager& lm = LevelManager::Instance();
        // The level goes into both the level manager and the player's data before the restart, so
        // the two agree when the level is laid out.
        lm.LevelID.SetValue(s.level);
        PlayerData::Instance().SceneLevel.SetValue(s.level);
        lm.ReStartGame();
        // Gives the loading screen up to three frames to appear. Without this the next loop could
        // find no loading screen yet and end at once, before the restart had begun.
        int n = 0;
        while (n < 3 && !ui.IsTheUIShowing("LoadingUI"))
            Frame(), ++n;
        while (n < kLaunchMaxFrames && ui.IsTheUIShowing("LoadingUI"))
            Frame(), ++n;
        LevelRun run(*_app);
        if (!run.WaitReady(kLaunchMaxFrames))
            return error = "level " + std::to_string(s.level) + " was not ready", false;
        // Read before the run, because the squad may have changed or be gone once it is over.
        const std::string worn = Worn();
        LevelRunResult r = PlayThroughScreens(*_app, run, *bot, kPlayMaxFrames);
        // No result means that the run never started or was cut short by its frame limit; either
        // stops the script here.
        if (r.result == Status::None)
            return error = "level " + std::to_string(s.level) + " did not reach a result", false;
        Log::Infof("[Script] line %d: level %d %s, coins %+d, squad %s", s.line, s.level,
                   r.result == Status::Victory ? "won" : "lost", r.coins, worn.c_str());
        // Through to the menu of the next level, as a player returns to it.
        n = 0;
        // Waits for both conditions, since the menu can already be showing behind the loading
        // screen. The count starts again at zero, so this wait has a full budget of its own.
        while (n < kLaunchMaxFrames && (ui.IsTheUIShowing("LoadingUI") || !ui.IsTheUIShowing("MenuUI")))
            Frame(), ++n;
        Frames(2);
        return true;
    }

    // What the squad's first soldier wears: {"player":..,"gun":..}, or null without a squad.
    static std::string Worn() {
        // Returns finished JSON, so callers print it without Quote. A missing controller, a
        // missing squad or a squad with no soldier left all give null.
        LevelController* lc = LevelController::Instance();
        RoleBornManager* squad = lc ? lc->mRoleBornManager.Get() : nullptr;
        if (!squad) return "null";
        for (const Ref<RoleUnit>& ref : squad->soldiers()) {
            RoleUnit* role = ref.Get();
            // References can be empty, so the first soldier still present is the one reported. A
            // missing body or gun gives an empty name rather than null.
            if (!role) continue;
            RoleCom* body = role->roleCom();
            WeaponUnit* gun = role->weaponUnit();
            return std::string("{\"player\":") + Quote(body ? body->gameObject()->name : "") +
                   ",\"gun\":" + Quote(gun ? gun->gameObject()->name : "") + "}";
        }
        return "null";
    }

    // Open panels, top first: the top layer over the middle over the bottom, and within a
    // layer the later sibling over the earlier.
    static std::string Panels() {
        UIManager& ui = UIManager::Instance();
        struct Open {
            int layer, sibling;
            std::string name;
        };
        std::vector<Open> open;
        // The order matters: the index becomes the layer number, with 0 at the bottom and 2 on
        // top. A view whose parent is none of these counts as layer 0.
        Transform* layers[] = {ui.BottomCanvas(), ui.MiddleCanvas(), ui.TopCanvas()};
        for (const std::string& name : ui.ShowingViews()) {
            GameObject* view = ui.GetViewByName(name);
            Transform* parent = view ? view->transform()->parent() : nullptr;
            int layer = 0;
            for (int i = 0; i < 3; ++i)
                if (layers[i] && layers[i] == parent) layer = i;
            open.push_back({layer, view ? view->transform()->GetSiblingIndex() : 0, name});
        }
        // Layer decides before sibling, so layer 2 with sibling 0 comes ahead of layer 1 with
        // sibling 5. The stable sort keeps full ties in the order ShowingViews gave them.
        std::stable_sort(open.begin(), open.end(), [](const Open& a, const Open& b) {
            return a.layer != b.layer ? a.layer > b.layer : a.sibling > b.sibling;
        });
        std::string out = "[";
        for (size_t i = 0; i < open.size(); ++i)
            out += (i ? "," : "") + Quote(open[i].name);
        return out + "]";
    }

    // The shop's tab, page and chosen item while it is open.
    static std::string Shop() {
        UIManager& ui = UIManager::Instance();
        auto* shop =
            ui.IsTheUIShowing(ShopUI::NAME) ? dynamic_cast<ShopUI*>(ui.GetUIByName(ShopUI::NAME)) : nullptr;
        if (!shop) return "null";
        // Any type other than Skin or Special is reported as Weapon.
        const char* tab = shop->curShopTogType == Config::EShopTogType::Skin      ? "Skin"
                          : shop->curShopTogType == Config::EShopTogType::Special ? "Special"
                                                                                  : "Weapon";
        // An id of 0 under "chosen" means that no item is selected.
        return std::string("{\"tab\":\"") + tab + "\",\"page\":" + std::to_string(shop->ContentIndex) +
               ",\"pages\":" + std::to_string(shop->GroupNum) +
               ",\"chosen\":" + std::to_string(shop->curChooseSkin ? shop->curChooseSkin->ID : 0) + "}";
    }

    void Dump() {
        PlayerData& pd = PlayerData::Instance();
        SkinManager& skins = SkinManager::Instance();
        const SkinPackJD& pack = skins.skinPackJD();
        std::vector<uint32_t> owned;
        // The three lists are joined in a fixed order, weapons, skins, then specials, and the
        // equipped list below follows the same order.
        for (const auto* list : {&pack.WeaponUnlcok, &pack.SkinUnlcok, &pack.SpecialUnlock})
            owned.insert(owned.end(), list->begin(), list->end());
        std::vector<uint32_t> equipped;
        // An id of 0 marks a slot with nothing in it and is left out.
        for (const auto* map : {&pack.WeaponEquip, &pack.SkinEquip, &pack.SpecialEquip})
            for (const auto& [slot, id] : *map)
                if (id != 0) equipped.push_back(id);
        const auto& days = pd.SigninData().CurSignIn;
        std::string dates = "[";
        for (size_t i = 0; i < days.size(); ++i)
            dates += (i ? "," : "") + Quote(days[i]);
        dates += "]";
        // The switches as stored in the profile, whatever the services made of them.
        auto stored = [](const char* key) { return PlayerPrefs::GetInt(key, 1) == 1 ? "true" : "false"; };
        auto flag = [](bool b) { return b ? "true" : "false"; };
        // The daily loop as stored: the box counters, the last opened gift level, and whether the
        // free spin is still to come with the prizes left on the wheel.
        const auto wheel = RouletteContent::FromJson(PlayerPrefs::GetString("Roulette_awardList", ""));
        // Prints one JSON object on one line. The arguments must keep the order of the format
        // string. Panels, IdList, Shop and Worn return JSON already, so only plain text goes
        // through Quote. The temporary strings behind c_str() live until the call ends. A wheel
        // that could not be read counts as 0 prizes, typed size_t to match %zu.
        std::fprintf(
            _out,
            "{\"panels\":%s,\"coins\":%d,\"level\":%d,\"owned\":%s,\"equipped\":%s,\"shop\":%s,"
            "\"signin\":{\"claimed\":%zu,\"days\":%s,\"due\":%s,\"over\":%s,\"start\":%s},"
            "\"boxes\":{\"opened\":%d,\"best\":%d},\"gift\":%d,\"roulette\":{\"free\":%s,\"prizes\":%zu},"
            "\"settings\":{\"sound\":%s,\"music\":%s,\"vibration\":%s},\"squad\":%s,\"date\":%s}\n",
            Panels().c_str(), pd.Gold.GetValue(), LevelManager::Instance().CurrentLevel(),
            IdList(owned).c_str(), IdList(equipped).c_str(), Shop().c_str(), days.size(), dates.c_str(),
            flag(pd.CanGetSign(DateTime::Now())), flag(!pd.CanGetSign()),
            Quote(pd.SigninData().StartTime).c_str(), pd.OpenBoxCount.GetValue(), pd.BoxBestCount.GetValue(),
            pd.LastGiftOpen.GetValue(), flag(PlayerPrefs::GetInt("isFirstSpin", 1) == 1),
            wheel ? wheel->size() : size_t{0}, stored(SoundManager::key_soundstate),
            stored(SoundManager::key_musicstate), stored(VibratorTool::key_VibatorState), Worn().c_str(),
            Quote(DateTime::Now().ToString()).c_str());
        // Flushed after each dump, so a reader has the line before the next step runs.
        std::fflush(_out);
    }

    // Borrowed from the caller and not closed here.
    std::FILE* _out;
    std::unique_ptr<HostSdk> _previousHost;
    std::unique_ptr<HeadlessApp> _app;
    std::unique_ptr<ScreenFlow> _flow;
    // Answers from `ad` lines that no video request has claimed yet, oldest first.
    std::deque<ScriptStep::AdAnswer> _adAnswers;
    // Answers already matched to a request, held until the next Frame sends their callbacks.
    std::deque<ScriptStep::AdAnswer> _pendingAnswers;
};

} // namespace

// Parses the whole script before anything runs, so a mistake on the last line is found without
// starting the game. The first bad line gives nullopt and an error; an empty script is valid and
// gives no steps.
std::optional<std::vector<ScriptStep>> ParseScreenScript(std::string_view text, std::string& error) {
    std::vector<ScriptStep> steps;
    int lineNumber = 0;
    size_t pos = 0;
    // Text that ends in a newline yields one more, empty line, which is skipped below. Without a
    // final newline, pos moves past the size and the loop ends.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        // Drops the carriage return of Windows line endings, which would otherwise stick to the
        // last word.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // A # starts a comment anywhere in the line, so a widget path cannot contain one. Comment
        // and blank lines still count towards the line number.
        if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        const auto words = Words(line);
        if (words.empty()) continue;
        ScriptStep step;
        step.line = lineNumber;
        std::string why;
        if (!ParseLine(words, step, why)) {
            error = "line " + std::to_string(lineNumber) + ": " + why + " (\"" + std::string(line) + "\")";
            return std::nullopt;
        }
        steps.push_back(std::move(step));
    }
    return steps;
}

bool RunScreenScript(const std::vector<ScriptStep>& steps, const std::string& storeDirectory, std::FILE* out,
                     std::string& error) {
    // Dates before any other step are the day the game starts on.
    size_t i = 0;
    // The clock is set before the Runner exists, so the app's start-up already sees the scripted
    // day. With several dates in a row the last one holds. Dates further down go through Step.
    for (; i < steps.size() && steps[i].kind == ScriptStep::Kind::Date; ++i)
        GameClock::Set(steps[i].date);
    // Every return below destroys the runner, which quits and saves the game and restores the
    // clock, after a failed step as well.
    Runner runner(storeDirectory, out);
    if (!runner.Launch(error)) return false;
    for (; i < steps.size(); ++i)
        if (!runner.Step(steps[i], error)) {
            error = "line " + std::to_string(steps[i].line) + ": " + error;
            return false;
        }
    return true;
}
