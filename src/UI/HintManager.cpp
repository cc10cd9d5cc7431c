/*
 * Passes hint texts to the hint panel and holds the loading screen for its minimum time.
 * ShowLoading stamps the start; CloseLoading measures from it and either closes at once or queues
 * its callback for CloseLoadingNow.
 */
#include "UI/HintManager.h"

#include "Platform/Core/Time.h"
#include "Shell/Scheduler.h"
#include "UI/HintUI.h"
#include "UI/UIManager.h"

void HintManager::ShowHint(const std::string& info) {
    UIManager& ui = UIManager::Instance();
    if (!ui.IsTheUIShowing(HintUI::NAME)) ui.ShowGameUI(HintUI::NAME);
    if (auto* panel = dynamic_cast<HintUI*>(ui.GetUIByName(HintUI::NAME))) panel->ShowHint(info);
}

void HintManager::ShowLoading() {
    _showLoadingTime = Time::time;
    UIManager::Instance().ShowGameUI("LoadingUI");
}

void HintManager::CloseLoading(std::function<void()> closeCallback) {
    const float elapsed = Time::time - _showLoadingTime;
    // Shown at 10.0 and closed at 10.4, the screen has been up 0.4 s, so the timer waits another
    // 0.6 s.
    if (elapsed > MIN_LOADING_TIME) {
        UIManager::Instance().CloseGameUI("LoadingUI");
        if (closeCallback) closeCallback();
        return;
    }
    _pendingClose.push_back(std::move(closeCallback));
    // An equal timer already waiting serves this call too: it runs every pending callback.
    Scheduler::Instance().AddTimer(MIN_LOADING_TIME - elapsed, false,
                                   OnScheduler::Bind<&HintManager::CloseLoadingNow>(this));
}

void HintManager::CloseLoadingNow() {
    UIManager::Instance().CloseGameUI("LoadingUI");
    std::vector<std::function<void()>> callbacks;
    // The swap empties the queue before the callbacks run, so one that calls CloseLoading again
    // does not change the list being walked.
    callbacks.swap(_pendingClose);
    for (auto& cb : callbacks)
        if (cb) cb();
}

void HintManager::ShowMessageBox(const std::string&, std::function<void()>, std::function<void()>,
                                 const std::string&, const std::string&) {}
