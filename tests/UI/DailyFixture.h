// The launched game with a calendar the test turns: today's date is set before the launch and
// moved between steps, as a player changing days (or the phone's date) would.
#pragma once

#include "Platform/UI/Image.h"
#include "Platform/UI/UIText.h"
#include "Player/DateTime.h"
#include "ScreenFixture.h"
#include "UI/HintUI.h"

#include <string>
#include <vector>

class DailyFixture : public ScreenFixture {
protected:
    void SetUp() override {
        _previousClock = DateTime::SetClock(&Clock);
        SetToday(2026, 3, 10);
        ScreenFixture::SetUp();
    }
    void TearDown() override {
        ScreenFixture::TearDown();
        DateTime::SetClock(_previousClock);
    }

    static void SetToday(int year, int month, int day, int hour = 12) {
        now() = *DateTime::FromParts(year, month, day, hour, 0, 0);
    }
    static void NextDay(int days = 1) { now() = now().AddDays(days); }

    // The game launched again on today's date: the level reloads behind the menu.
    void Relaunch() {
        LevelManager::Instance().LanuchGame();
        WaitLoaded();
    }

    static std::string Text(const std::string& panel, const std::string& path) {
        GameObject* g = Widget(panel, path);
        UIText* t = g ? g->GetComponent<UIText>() : nullptr;
        return t ? t->text() : "(none)";
    }
    static Image* ImageAt(const std::string& panel, const std::string& path) {
        GameObject* g = Widget(panel, path);
        return g ? g->GetComponent<Image>() : nullptr;
    }
    // The hint lines on screen, newest first.
    static std::vector<std::string> Hints() {
        std::vector<std::string> out;
        if (auto* hint = dynamic_cast<HintUI*>(UIManager::Instance().GetUIByName(HintUI::NAME)))
            for (HintItem* line : hint->hintItems())
                if (line->Txt_info) out.push_back(line->Txt_info->text());
        return out;
    }

private:
    static DateTime& now() {
        static DateTime value;
        return value;
    }
    static DateTime Clock() { return now(); }
    DateTime::Clock _previousClock = nullptr;
};
