#include "app/RandomPlay.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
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
            // stop_ changes under the mutex so that the wake-up cannot slip in between the
            // watcher's test of it and its sleep.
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
        // The count is compared once per period, so a hang is noticed after one to two periods:
        // with 10 s, a frame that sticks at 1 s, after earlier beats, is passed over at 10 s and
        // caught at 20 s.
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
                // The stuck thread cannot be joined, so the process leaves without running
                // destructors or exit handlers.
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

// One run of the random player: its dice, the checks after every frame, and the inputs it
// chooses from. The dice are drawn in a fixed order, so a seed replays the same run.
class Player {
public:
    Player(engine::Engine& eng, GameSystems& systems, engine::SimulatedAds& ads,
           engine::SimulatedConsent& consent, const std::function<void()>& afterFrame,
           const RandomPlayOptions& o)
        : eng_(eng),
          systems_(systems),
          ads_(ads),
          consent_(consent),
          afterFrame_(afterFrame),
          options_(o),
          rng_(o.seed),
          screen_(engine::Screen::size()),
          watchdog_(o.watchdogSeconds, o.seed),
          input_(systems.input()),
          coins_(PreferenceHandler::coins()),
          trust_(eng, input_, ads, consent) {}

    RandomPlayReport run() {
        for (; report_.inputs < options_.inputs && report_.violations.empty(); ++report_.inputs) {
            oneInput(static_cast<int>(rng_() % 100));
            // Then the game runs on for a moment, sometimes long enough to play out.
            const int frames = chance(10) ? 240 : 1 + static_cast<int>(rng_() % 30);
            for (int i = 0; i < frames && report_.violations.empty(); ++i) frame();
        }
        if (paused_) systems_.applicationPause(false);
        return report_;
    }

private:
    bool chance(int percent) { return static_cast<int>(rng_() % 100) < percent; }
    std::size_t pick(std::size_t n) { return static_cast<std::size_t>(rng_() % n); }
    engine::Vec2 pixel() {
        return engine::Vec2{static_cast<float>(rng_() % static_cast<unsigned>(screen_.x)),
                            static_cast<float>(rng_() % static_cast<unsigned>(screen_.y))};
    }

    void violation(const std::string& what) {
        report_.violations.push_back("seed " + std::to_string(options_.seed) + ", input " +
                                     std::to_string(report_.inputs) + ": " + what);
    }

    void frame() {
        trust_.beforeFrame();
        eng_.frame(HeadlessDriver::kStep);
        if (auto broken = trust_.afterFrame()) violation(*broken);
        if (afterFrame_) afterFrame_();
        ++report_.frames;
        watchdog_.beat(report_.inputs);
        report_.scenes.insert(eng_.sceneName());
        if (auto* m = GameStateManager::Instance; m && m->states.empty())
            violation("the state stack is empty");
        long long now = PreferenceHandler::coins();
        if (!paidByTheRules(now - coins_))
            violation("coins went from " + std::to_string(coins_) + " to " + std::to_string(now));
        coins_ = now;
    }

    // Something the player can touch: a button, or an object with a collider, on screen.
    std::optional<engine::Vec2> target() {
        std::vector<engine::Object*> objects;
        for (auto* b : eng_.findComponents<engine::Button>()) objects.push_back(&b->object());
        for (auto* c : eng_.findComponents<engine::Collider>()) objects.push_back(&c->object());
        if (objects.empty()) return std::nullopt;
        std::string error;
        return screenPointOf(eng_, *objects[pick(objects.size())], error);
    }

    void tap(engine::Vec2 p) {
        input_.pushPointerPressed(p);
        frame();
        input_.pushPointerReleased(p);
    }

    void drag() {
        engine::Vec2 from = target().value_or(pixel()), to = pixel();
        input_.pushPointerPressed(from);
        for (int step = 1; step <= 5; ++step) {
            frame();
            input_.pushPointerMoved(from + (to - from) * (static_cast<float>(step) / 5));
        }
        input_.pushPointerReleased(to);
    }

    void oneInput(int kind) {
        if (kind < 40) {  // a tap on something, or anywhere
            auto at = chance(80) ? target() : std::nullopt;
            tap(at ? *at : pixel());
        } else if (kind < 52) {
            tap(pixel());
        } else if (kind < 62) {
            drag();
        } else if (kind < 72) {
            input_.pushBackKey();
            trust_.backKeyPushed();
        } else if (kind < 82) {  // the advert on screen: closed, watched, or left running
            if (ads_.isShowing()) (void)(chance(50) ? ads_.closeCurrent() : ads_.watchToEnd());
        } else if (kind < 88) {
            if (consent_.pendingForm())
                (void)(chance(70) ? consent_.answerConsent() : consent_.answerDoNotConsent());
        } else if (kind < 92) {  // the application sent to the background and back
            paused_ = !paused_;
            systems_.applicationPause(paused_);
        }
    }

    engine::Engine& eng_;
    GameSystems& systems_;
    engine::SimulatedAds& ads_;
    engine::SimulatedConsent& consent_;
    const std::function<void()>& afterFrame_;
    const RandomPlayOptions& options_;
    RandomPlayReport report_;
    std::mt19937_64 rng_;
    const engine::Vec2 screen_;
    Watchdog watchdog_;
    engine::Input& input_;
    bool paused_ = false;
    long long coins_;
    TrustChecks trust_;
};

}  // namespace

RandomPlayReport RandomPlay::run(engine::Engine& eng, GameSystems& systems,
                                 engine::SimulatedAds& ads, engine::SimulatedConsent& consent,
                                 const std::function<void()>& afterFrame,
                                 const RandomPlayOptions& o) {
    return Player(eng, systems, ads, consent, afterFrame, o).run();
}
