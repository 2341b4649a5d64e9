#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/GameOptions.h"
#include "engine/data/PreferenceStore.h"
#include "engine/util/Subscription.h"
#include "engine/data/Settings.h"
#include "services/SimulatedAds.h"
#include "services/SimulatedAnalytics.h"
#include "services/SimulatedAppAnalytics.h"
#include "services/SimulatedAttribution.h"
#include "services/SimulatedBilling.h"
#include "services/SimulatedConsent.h"
#include "services/SimulatedNotifications.h"
#include "services/SimulatedSimpleNotifications.h"
#include "services/SimulatedSocial.h"

namespace engine {
class Engine;
}

class GameServices {
public:
    // The logs of this many earlier runs stay beside the current one (prankhouse.log.1 ...).
    static constexpr int kOldLogsKept = 4;

    // Null, with the reason in error, when something essential is unusable.
    static std::unique_ptr<GameServices> start(const GameOptions& options, std::string& error);
    // What the services themselves read from the settings (advert simulation, permission,
    // region), checked without starting them; empty when all is usable.
    static std::string checkSettings(const engine::Settings& settings);
    ~GameServices();

    const engine::Settings& settings() const { return *settings_; }
    engine::PreferenceStore& prefs() { return *prefs_; }
    engine::SimulatedAnalytics& analytics() { return *analytics_; }
    engine::SimulatedConsent& consent() { return *consent_; }
    engine::SimulatedAds& ads() { return *ads_; }
    engine::SimulatedBilling& billing() { return *billing_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }

    // Once per frame, after the frame: the services' own clocks and queues.
    void afterFrame(double realTime);
    // Queued analytics events are committed when the game is paused and before a scene changes
    // (a likely moment for the player to leave), not only once a second.
    void connect(engine::Engine& engine);

private:
    GameServices() = default;
    bool openStores(const GameOptions& o, std::string& error);
    bool startAnalyticsAndAds(const GameOptions& o, std::string& error);
    void startSocial();
    bool startNotifications(const GameOptions& o, std::string& error);
    bool startConsent(const GameOptions& o, std::string& error);
    std::unique_ptr<engine::Settings> settings_;
    std::unique_ptr<engine::PreferenceStore> prefs_;
    std::unique_ptr<engine::SimulatedAnalytics> analytics_;
    std::unique_ptr<engine::SimulatedAds> ads_;
    std::unique_ptr<engine::SimulatedAppAnalytics> appAnalytics_;
    std::unique_ptr<engine::SimulatedAttribution> attribution_;
    std::unique_ptr<engine::SimulatedSocial> social_;
    std::unique_ptr<engine::SimulatedNotifications> notifications_;
    std::unique_ptr<engine::SimulatedSimpleNotifications> simpleNotifications_;
    std::unique_ptr<engine::SimulatedConsent> consent_;
    std::unique_ptr<engine::SimulatedBilling> billing_;
    std::filesystem::path dataDir_;
    bool offline_ = false;  // no network, or none reachable
    engine::Subscription onPause_;
    engine::Subscription onSceneChange_;
};
