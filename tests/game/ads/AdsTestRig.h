#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "support/ScopedGlobals.h"
#include "support/TempDirectory.h"
#include "LockedRecordingAnalytics.h"
#include "game/ads/AdmobAdManager.h"
#include "game/ads/FirebaseAdmobPaidAdEvents.h"
#include "game/ads/SingularPaidEvent.h"
#include "game/core/Utilities.h"
#include "engine/core/Engine.h"
#include "engine/util/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/device/AppVisibility.h"
#include "engine/data/PreferenceStore.h"
#include "engine/services/Services.h"
#include "engine/data/Settings.h"
#include "services/SimulatedAds.h"
#include "services/SimulatedAppAnalytics.h"
#include "services/SimulatedAttribution.h"

// A game with nothing but the advertising objects, the simulated ads service and recording
// analytics; frames are driven by hand, the service polled after each as the app does.
class AdsRig {
public:
    using Clock = AdmobAdManager::Clock;

    // Every load takes 1 s and fills; adverts stay on screen until closed from outside.
    static engine::SimulatedAdsSettings quickSettings() {
        engine::SimulatedAdsSettings s;
        s.initLatencySeconds = 0.0;
        for (engine::AdFormat f : {engine::AdFormat::Interstitial, engine::AdFormat::Rewarded,
                                   engine::AdFormat::AppOpen, engine::AdFormat::Banner}) {
            s.format(f).fillRate = 1.0;
            s.format(f).loadLatencySeconds = 1.0;
            s.format(f).lengthSeconds = 10.0;
            s.format(f).expirySeconds = 24 * 3600.0;
        }
        s.autoClose = false;
        s.bannerRefreshSeconds = 0.0;
        return s;
    }

    explicit AdsRig(engine::SimulatedAdsSettings settings = quickSettings(),
                    bool keepRecords = true)
        : analytics(keepRecords), simSettings_(std::move(settings)) {
        engine::AppVisibility::setClock([this] { return awayClock_; });
        settingsFile_ = std::make_unique<engine::Settings>(
            engine::Settings::load(engine::Settings::defaultFile()));
        engine::Settings::setCurrent(settingsFile_.get());
        store_ = std::make_unique<engine::PreferenceStore>(dir_ / "prefs.sqlite");
        engine::PreferenceStore::setCurrent(store_.get());
        engine::Log::setEchoToStderr(false);
        if (keepRecords)
            engine::Log::setSink([this](engine::Log::Level, const std::string& line) {
                std::lock_guard lock(logMutex_);
                lines_.push_back(line);
            });
        engine::Services::setAnalytics(&analytics);
        engine::Services::setAttribution(&attribution);
        engine::Services::setAppAnalytics(&appAnalytics);
        start();
    }

    ~AdsRig() {
        stop();
        globals_.reset();
    }

    AdsRig(const AdsRig&) = delete;
    AdsRig& operator=(const AdsRig&) = delete;

    // The player quits and starts the game again: same saves, fresh everything else.
    void restart() {
        stop();
        start();
    }

    void step(float dt = 1.0f / 60.0f) {
        engine->frame(dt);
        sim->poll(engine->time().realTime());
        sim->waitForCallbacks();
    }
    void run(double seconds, float dt = 1.0f / 60.0f) {
        const double end = engine->time().realTime() + seconds - 1e-9;
        while (engine->time().realTime() < end) step(dt);
    }
    bool runUntil(const std::function<bool()>& done, double maxSeconds = 10.0) {
        const double end = engine->time().realTime() + maxSeconds;
        while (!done()) {
            if (engine->time().realTime() > end) return false;
            step();
        }
        return true;
    }
    // Past the first frame, with the service initialised.
    void startUp() {
        step();
        step();
    }

    // The player leaves the game and comes back: minimised (hidden) or only covered by another
    // window, for that many seconds.
    // `hiddenFirst`: the window goes out of sight just before the game hears of the pause.
    void leaveAndReturn(double awaySeconds = 60.0, bool hidden = true, bool hiddenFirst = false) {
        if (hidden && hiddenFirst) engine::AppVisibility::setHidden(true);
        engine->applicationPause(true);
        if (hidden) engine::AppVisibility::setHidden(true);
        awayClock_ += awaySeconds;
        engine::AppVisibility::setHidden(false);
        engine->applicationPause(false);
    }

    void setRemoveAds(bool on) { store_->setInt("RemoveAds", on ? 1 : 0); }
    void age(std::chrono::minutes by) { now += by; }

    std::vector<std::string> lines() const {
        std::lock_guard lock(logMutex_);
        return lines_;
    }
    int countLine(std::string_view text) const {
        std::lock_guard lock(logMutex_);
        return static_cast<int>(std::count(lines_.begin(), lines_.end(), text));
    }
    bool hasLine(std::string_view text) const { return countLine(text) > 0; }
    void clearRecords() {
        analytics.clear();
        std::lock_guard lock(logMutex_);
        lines_.clear();
    }

private:
    // First, so it puts the globals back after everything they point to is gone.
    ScopedGlobals globals_;

public:
    LockedRecordingAnalytics analytics;
    engine::SimulatedAttribution attribution{{{}, "test-dev-key"}};
    engine::SimulatedAppAnalytics appAnalytics{{}};
    std::unique_ptr<engine::SimulatedAds> sim;
    std::unique_ptr<engine::Engine> engine;
    engine::Object* object = nullptr;
    AdmobAdManager* manager = nullptr;
    FirebaseAdmobPaidAdEvents* relay = nullptr;
    SingularPaidEvent* reporter = nullptr;
    Clock::time_point now = Clock::time_point(std::chrono::hours(24 * 365 * 50));

private:
    void start() {
        sim = std::make_unique<engine::SimulatedAds>(simSettings_);
        engine::Services::setAds(sim.get());
        engine = std::make_unique<engine::Engine>();
        sim->setApplicationPauseHook([this](bool paused) { engine->applicationPause(paused); });
        object = &engine->createObject("AdmobAdManager");
        relay = object->addComponent<FirebaseAdmobPaidAdEvents>();
        reporter = object->addComponent<SingularPaidEvent>();
        manager = object->addComponent<AdmobAdManager>();
        manager->utcClock = [this] { return now; };
    }
    void stop() {
        // The manager goes first: it drops its adverts' handlers while the service exists.
        engine.reset();
        engine::MainThreadQueue::clear();
        engine::Services::setAds(nullptr);
        sim.reset();
        object = nullptr;
        manager = nullptr;
        relay = nullptr;
        reporter = nullptr;
    }

    engine::SimulatedAdsSettings simSettings_;
    TempDirectory dir_;
    std::unique_ptr<engine::Settings> settingsFile_;
    std::unique_ptr<engine::PreferenceStore> store_;
    double awayClock_ = 0.0;
    mutable std::mutex logMutex_;
    std::vector<std::string> lines_;
};
