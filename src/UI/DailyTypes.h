// Template fields and panel classes of the daily and reward screens: sign-in, roulette, boxes
// and the level gift.
#pragma once

class UIManager_GetUIClass;

void RegisterDailyTypes();
void RegisterDailyUIClasses(UIManager_GetUIClass& registry);
