/*
 * Passes the game's records to the analytics service and copies remote configuration into the
 * game's settings. onCreated() subscribes to configuration updates, describes the resource
 * currencies and item types, then starts the service. The static Log operations look the service
 * up on each call and turn plain numbers into its enums. When configuration arrives,
 * MyOnRemoteConfigsUpdateFunction() applies it once, guarded by once, and then notifies its
 * listeners.
 */
#include "game/analytics/GAHandler.h"

#include <optional>
#include <string_view>

#include "game/analytics/GameEventIds.h"
#include "game/analytics/RemoteConfigValue.h"
#include "game/core/GA_Resources.h"
#include "game/core/InAppItemName.h"
#include "game/core/PreferenceHandler.h"
#include "game/core/Utilities.h"
#include "engine/services/AnalyticsService.h"
#include "engine/util/Log.h"
#include "engine/core/Registry.h"
#include "engine/services/Services.h"

using engine::AnalyticsService;

namespace {

// Looked up on each use and not cached, so every caller must test for null.
AnalyticsService* service() {
    return engine::Services::analytics();
}

// Waits in seconds: a minute at most, as the splash delay.
constexpr float kLongestWait = 60;

void applyNumber(AnalyticsService& s, std::string_view key, std::string_view defaultText,
                 float& target) {
    // When number() gives no value, target keeps what it had. The bounds passed are 0 and 60
    // seconds.
    if (auto value =
            RemoteConfigValue::number(key, s.getRemoteValue(key, defaultText), 0, kLongestWait))
        target = *value;
}

void applyFlag(AnalyticsService& s, std::string_view key, std::string_view defaultText,
               bool& target) {
    // Unlike applyNumber, this always overwrites target: a text that isOne() does not accept turns
    // the flag off.
    target = RemoteConfigValue::isOne(s.getRemoteValue(key, defaultText));
}

}  // namespace

void GAHandler::onCreated() {
    AnalyticsService* s = service();
    if (!s) return;
    // Subscribed before initialise(), so an update raised while the service starts is not missed.
    remoteConfigSubscription_ = s->subscribeRemoteConfig(&GAHandler::MyOnRemoteConfigsUpdateFunction);
    // The service refuses resource events in a currency it was not told about at start.
    std::vector<std::string> currencies;
    // Only the names are sent; the enum values stay in the game.
    for (const auto& [value, name] : kGA_ResourcesNames) currencies.emplace_back(name);
    s->configureResourceCurrencies(std::move(currencies));
    s->configureResourceItemTypes(GameEventIds::resourceItemTypes());
    s->initialise();
    Log("GA:Init called");
}

void GAHandler::LogDesignEvent(const std::string& eventName) {
    if (AnalyticsService* s = service()) s->logDesignEvent(eventName);
}

void GAHandler::LogProgressionEvent(int status, const std::string& world, const std::string& point,
                                    const std::string& phase, int prize) {
    AnalyticsService* s = service();
    if (!s) return;
    // The number is cast unchecked, here and in the operations below, so the game's enums must
    // keep the same numbering as the service's.
    s->logProgressionEvent(static_cast<AnalyticsService::ProgressionStatus>(status), world,
                           point + std::to_string(Utilities::currentEpisode()), phase, prize);
}

void GAHandler::LogResourceEvent(int flowType, const std::string& currency, float amount,
                                 const std::string& itemType, const std::string& itemId) {
    AnalyticsService* s = service();
    if (!s) return;
    s->logResourceEvent(static_cast<AnalyticsService::ResourceFlow>(flowType), currency, amount,
                        itemType, itemId);
}

void GAHandler::LogAdEvent(int AdAction, int AdType, const std::string& placement) {
    AnalyticsService* s = service();
    if (!s) return;
    s->logAdEvent(static_cast<AnalyticsService::AdAction>(AdAction),
                  static_cast<AnalyticsService::AdType>(AdType), adNetworkName, placement);
}

void GAHandler::LogAdEvent(int AdAction, int AdType, const std::string& placement, int noAdReady) {
    AnalyticsService* s = service();
    if (!s) return;
    // noAdReady is the number of the service's AdError reason, which needs this separate call.
    s->logAdEventWithError(static_cast<AnalyticsService::AdAction>(AdAction),
                           static_cast<AnalyticsService::AdType>(AdType), adNetworkName, placement,
                           static_cast<AnalyticsService::AdError>(noAdReady));
}

void GAHandler::LogBusinessEvent(const std::string& inAppType, int amount, int itemType,
                                 const std::string& itemId, const std::string& receipt,
                                 const std::string& signature) {
    // Written before the service is looked up, so the line appears even without one: "coins", 99
    // and "pack" give "Business Is:: coins:99:pack". The receipt and signature are left out of it.
    Log("Business Is:: " + inAppType + ":" + std::to_string(amount) + ":" + itemId);
    AnalyticsService* s = service();
    if (!s) return;
    // A number with no name is sent as its digits, as the value itself would print.
    std::string typeName(toString(static_cast<InAppItemName>(itemType)));
    if (typeName.empty()) typeName = std::to_string(itemType);
    s->logBusinessEvent(GameEventIds::BusinessCurrency, amount, typeName, itemId,
                        GameEventIds::BusinessCartType, receipt, signature);
}

void GAHandler::Log(const std::string& log) {
    engine::Log::info(log);
}

void GAHandler::MyOnRemoteConfigsUpdateFunction() {
    AnalyticsService* s = service();
    // Without a service, once stays false, so a later call can still apply the values.
    if (!s || once) return;
    once = true;

    applyFlag(*s, "lvl1Teacher", "1", Utilities::showLevel1Varient);
    // The quoted number is the default text handed to the service, and it goes through the same
    // parsing as a remote value.
    applyNumber(*s, "lvlStrtWait", "3", Utilities::WaitBeforeLevelStart);
    applyNumber(*s, "AdSpinner", "5", Utilities::SPINNER_AD_LOAD_WAIT);
    applyFlag(*s, "SkipLvl1&2Ad", "0", Utilities::SkipIadAfter1st2Levels);
    applyNumber(*s, "NextBtnDelay", "0", Utilities::ShowNextButtonAfterDelay);
    // Both sequences are stored as plain text; nothing here checks or splits them.
    Utilities::LevelNoVarient = s->getRemoteValue("LvlSequence1", "1,2,3,23,4,5,6,7,8,");
    Utilities::LevelNoVarient2 = s->getRemoteValue("LvlSequence2", "9,10,11,12,13,14");
    applyFlag(*s, "FBPaidEvent", "1", Utilities::RegisterFirebasePaidEvents);
    // If the text yields no whole number, the current background stays.
    if (auto houseBG = RemoteConfigValue::wholeNumber("HouseBG", s->getRemoteValue("HouseBG", "0")))
        Utilities::currentHouseBG = *houseBG;

    // The splash delay is a saved preference: writing only on change spares a store write on
    // every launch.
    const float stored = PreferenceHandler::splashSceneTransisionDelay();
    // The stored delay is itself the default, so a missing remote value does not ask for a
    // different one.
    const std::string splash = s->getRemoteValue("SplashDelay", RemoteConfigValue::format(stored));
    if (auto delay = RemoteConfigValue::number("SplashDelay", splash, 0, kLongestWait);
        delay && *delay != stored)
        PreferenceHandler::setSplashSceneTransisionDelay(*delay);

    // Raised after the settings above are stored, so listeners read the new values.
    if (!OnGAConfigsLoaded_Event.empty()) OnGAConfigsLoaded_Event.notify();
    Log("GT >> GameAnalytics Remote Confiq Event");
}

PH_COMPONENT(GAHandler) {}
