#include "app/RandomPlay.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <thread>

#include "app/GameSystems.h"
#include "app/HeadlessDriver.h"
#include "app/PointerScriptCommands.h"
#include "app/TrustChecks.h"
#include "engine/core/Engine.h"
#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "game/store/InAppStore.h"
#include "game/store/StyleCatalog.h"
#include "game/core/GameStateManager.h"
#include "game/core/PreferenceHandler.h"
#include "game/core/Utilities.h"
#include "game/menus/LevelFailedPopup.h"
#include "game/level/LevelHint.h"
#include "services/SimulatedAds.h"
#include "services/SimulatedConsent.h"

namespace {

// Kills the run when a frame does not come back: a hang must not look like a slow test.
class Watchdog {
public:
    Watchdog(double seconds, std::uint64_t seed) : seconds_(seconds), seed_(seed) {
        thread_ = std::thread([this] { watch(); });
    }
    ~Watchdog() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    void beat(std::uint64_t input) {
        input_.store(input);
        beats_.fetch_add(1);
    }

private:
    void watch() {
        std::unique_lock lock(mutex_);
        std::uint64_t last = beats_.load();
        while (!wake_.wait_for(lock, std::chrono::duration<double>(seconds_),
                               [this] { return stop_; })) {
            std::uint64_t now = beats_.load();
            if (now == last) {
                std::fprintf(stderr,
                             "random play: hang: a frame ran past %.0f s at input %llu (seed "
                             "%llu)\n",
                             seconds_, static_cast<unsigned long long>(input_.load()),
                             static_cast<unsigned long long>(seed_));
                std::_Exit(4);
            }
            last = now;
        }
    }

    double seconds_;
    std::uint64_t seed_;
    std::atomic<std::uint64_t> beats_{0}, input_{0};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::thread thread_;
};

// What one frame may pay: the welcome gift and its double, the level's coins and the
// meter's top-up for each multiple, the failed level's reward, a coin pack, a style's price,
// the price of a hint;
// two of them may land together.
bool paidByTheRules(long long delta) {
    if (delta == 0) return true;
    std::vector<long long> amounts = {Utilities::coinsOnWelcomeBack,
                                      Utilities::coinsOnWelcomeBack * 2LL,
                                      LevelFailedPopup::kRewardCoins, -LevelHint::kPrice};
    for (int m = 1; m <= 5; ++m) amounts.push_back(Utilities::coinsOnLevelComplete * m);
    // A coin pack bought in the store, a style bought in the shop.
    for (const InAppStore::Offer& o : InAppStore::offers())
        if (o.coins > 0) amounts.push_back(o.coins);
    for (const Style& s : StyleCatalog::styles())
        if (s.price > 0) amounts.push_back(-s.price);
    for (long long a : amounts) {
        if (delta == a) return true;
        for (long long b : amounts)
            if (delta == a + b) return true;
    }
    // Saturation at the top of the range is the rules too.
    return PreferenceHandler::coins() == PreferenceHandler::kMaxCoins;
}

}  // namespace

RandomPlayReport RandomPlay::run(engine::Engine& eng, GameSystems& systems,
                                 engine::SimulatedAds& ads, engine::SimulatedConsent& consent,
                                 const std::function<void()>& afterFrame,
                                 const RandomPlayOptions& o) {
    RandomPlayReport report;
    std::mt19937_64 rng(o.seed);
    auto chance = [&](int percent) { return static_cast<int>(rng() % 100) < percent; };
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
    const engine::Vec2 screen = engine::Screen::size();
    auto pixel = [&] {
        return engine::Vec2{static_cast<float>(rng() % static_cast<unsigned>(screen.x)),
                            static_cast<float>(rng() % static_cast<unsigned>(screen.y))};
    };
    Watchdog watchdog(o.watchdogSeconds, o.seed);
    engine::Input& input = systems.input();
    bool paused = false;
    long long coins = PreferenceHandler::coins();

    auto violation = [&](const std::string& what) {
        report.violations.push_back("seed " + std::to_string(o.seed) + ", input " +
                                    std::to_string(report.inputs) + ": " + what);
    };
    TrustChecks trust(eng, input, ads, consent);
    auto frame = [&] {
        trust.beforeFrame();
        eng.frame(HeadlessDriver::kStep);
        if (auto broken = trust.afterFrame()) violation(*broken);
        if (afterFrame) afterFrame();
        ++report.frames;
        watchdog.beat(report.inputs);
        report.scenes.insert(eng.sceneName());
        if (auto* m = GameStateManager::Instance; m && m->states.empty())
            violation("the state stack is empty");
        long long now = PreferenceHandler::coins();
        if (!paidByTheRules(now - coins))
            violation("coins went from " + std::to_string(coins) + " to " + std::to_string(now));
        coins = now;
    };
    // Something the player can touch: a button, or an object with a collider, on screen.
    auto target = [&]() -> std::optional<engine::Vec2> {
        std::vector<engine::Object*> objects;
        for (auto* b : eng.findComponents<engine::Button>()) objects.push_back(&b->object());
        for (auto* c : eng.findComponents<engine::Collider>()) objects.push_back(&c->object());
        if (objects.empty()) return std::nullopt;
        std::string error;
        return screenPointOf(eng, *objects[pick(objects.size())], error);
    };

    for (; report.inputs < o.inputs && report.violations.empty(); ++report.inputs) {
        const int kind = static_cast<int>(rng() % 100);
        if (kind < 40) {  // a tap on something, or anywhere
            auto at = chance(80) ? target() : std::nullopt;
            engine::Vec2 p = at ? *at : pixel();
            input.pushPointerPressed(p);
            frame();
            input.pushPointerReleased(p);
        } else if (kind < 52) {
            engine::Vec2 p = pixel();
            input.pushPointerPressed(p);
            frame();
            input.pushPointerReleased(p);
        } else if (kind < 62) {  // a drag
            engine::Vec2 from = target().value_or(pixel()), to = pixel();
            input.pushPointerPressed(from);
            for (int step = 1; step <= 5; ++step) {
                frame();
                input.pushPointerMoved(from + (to - from) * (static_cast<float>(step) / 5));
            }
            input.pushPointerReleased(to);
        } else if (kind < 72) {
            input.pushBackKey();
            trust.backKeyPushed();
        } else if (kind < 82) {  // the advert on screen: closed, watched, or left running
            if (ads.isShowing()) (void)(chance(50) ? ads.closeCurrent() : ads.watchToEnd());
        } else if (kind < 88) {
            if (consent.pendingForm())
                (void)(chance(70) ? consent.answerConsent() : consent.answerDoNotConsent());
        } else if (kind < 92) {  // the application sent to the background and back
            paused = !paused;
            systems.applicationPause(paused);
        }
        // Then the game runs on for a moment, sometimes long enough to play out.
        const int frames = chance(10) ? 240 : 1 + static_cast<int>(rng() % 30);
        for (int i = 0; i < frames && report.violations.empty(); ++i) frame();
    }
    if (paused) systems.applicationPause(false);
    return report;
}
