/*
 * Copies two advert-pacing values from the analytics service's remote configuration into
 * Utilities. Two paths lead to the same pair of setters: a single check two seconds after the
 * first frame's start, and the service's update notification. A setter overwrites its target, so
 * both paths may run in one launch.
 */
#include "game/analytics/GARemoteConfig.h"

#include "game/analytics/RemoteConfigValue.h"
#include "game/core/Utilities.h"
#include "engine/services/AnalyticsService.h"
#include "engine/core/Registry.h"
#include "engine/services/Services.h"

void GARemoteConfig::onCreated() {
    _remoteConfigInstance = this;
}

void GARemoteConfig::onDestroyed() {
    // A newer instance may already have taken the pointer, so only the current holder clears it.
    if (_remoteConfigInstance == this) _remoteConfigInstance = nullptr;
}

void GARemoteConfig::onFirstFrame() {
    if (engine::AnalyticsService* s = engine::Services::analytics())
        remoteConfigSubscription_ =
            s->subscribeRemoteConfig(&GARemoteConfig::MyOnRemoteConfigsUpdateFunction);
    startRoutine(CheckRemoteConfigReady());
}

engine::Routine GARemoteConfig::CheckRemoteConfigReady() {
    co_await engine::WaitSeconds{2.0f};
    engine::AnalyticsService* s = engine::Services::analytics();
    // Checked once: if the configuration is not ready by now, the notification is what can still
    // apply it.
    if (s && s->isRemoteConfigReady()) {
        checkAdsLoadingSceen();
        AdInterTimeLevelConclude();
    }
}

void GARemoteConfig::MyOnRemoteConfigsUpdateFunction() {
    // Without a service the flag stays false, so a later notification can still apply the keys.
    if (isRemoteConfigCalled || !engine::Services::analytics()) return;
    checkAdsLoadingSceen();
    AdInterTimeLevelConclude();
    isRemoteConfigCalled = true;
}

void GARemoteConfig::AdInterTimeLevelConclude() {
    if (!engine::Services::analytics()) return;
    // An hour of play between adverts at most; a negative gap would show one after every level.
    if (auto seconds =
            RemoteConfigValue::number("AdTimer", GetRemoteValue("AdTimer", "30"), 0, 3600))
        Utilities::adInterval = *seconds;
}

void GARemoteConfig::checkAdsLoadingSceen() {
    if (!engine::Services::analytics()) return;
    Utilities::ShowIadBeforeLevelCompAndFail =
        RemoteConfigValue::isOne(GetRemoteValue("AdBeforeComp", "1"));
}

std::string GARemoteConfig::GetRemoteValue(const std::string& remoteString,
                                           const std::string& defautValue) {
    engine::AnalyticsService* s = engine::Services::analytics();
    // Trimming matters to isOne, which compares exactly: " 1 " from the server counts as "1".
    return RemoteConfigValue::trim(s ? s->getRemoteValue(remoteString, defautValue) : defautValue);
}

PH_COMPONENT(GARemoteConfig) {
    t.field("isRemoteConfigValueRecorded", &GARemoteConfig::isRemoteConfigValueRecorded);
}
