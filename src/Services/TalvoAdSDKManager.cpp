/*
 * Forwards ad requests to InlandSdkTools and keeps no state of its own. Both show methods first
 * ask whether ads are included and otherwise return silently, while loading and readiness queries
 * are passed on unconditionally.
 */
#include "Services/TalvoAdSDKManager.h"

#include "Services/InlandSdkTools.h"

void TalvoAdSDKManager::Initialize() {
    LoadRewardVideo();
}

bool TalvoAdSDKManager::HasAwardVideoAD() {
    return InlandSdkTools::instance()->IsReadyRewardVideo();
}

bool TalvoAdSDKManager::IncludeAD() {
    return InlandSdkTools::instance()->IncludeAD();
}

void TalvoAdSDKManager::LoadRewardVideo() {
    InlandSdkTools::instance()->LoadRewardVideo();
}

void TalvoAdSDKManager::ShowAwardVideo(std::string_view eventtype) {
    if (IncludeAD()) InlandSdkTools::instance()->LoadAndShowRewardVideoAD(eventtype);
}

void TalvoAdSDKManager::ShowInterstitialVideoAd(std::string_view eventtype) {
    if (IncludeAD()) InlandSdkTools::instance()->LoadAndShowInterstitialVideoAd(eventtype);
}
