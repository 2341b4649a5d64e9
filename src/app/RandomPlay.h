#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace engine {
class Engine;
class SimulatedAds;
class SimulatedConsent;
}  // namespace engine
class GameSystems;

struct RandomPlayOptions {
    std::uint64_t seed = 1;
    std::uint64_t inputs = 0;
    // A frame that takes longer than this is a hang: the run stops with a report.
    double watchdogSeconds = 10.0;
};

struct RandomPlayReport {
    std::uint64_t inputs = 0;
    std::uint64_t frames = 0;
    std::set<std::string> scenes;
    std::vector<std::string> violations;  // each names the seed and the input
};

// A player who taps anything: buttons and objects on screen, random pixels, drags, the back
// key, advert and consent-form choices, pauses of the application. After every frame it
// checks that the state stack is not empty, that the coins moved only by amounts the rules
// pay, and what a player trusts (TrustChecks); a frame that never ends is a hang.
class RandomPlay {
public:
    static RandomPlayReport run(engine::Engine& engine, GameSystems& systems,
                                engine::SimulatedAds& ads, engine::SimulatedConsent& consent,
                                const std::function<void()>& afterFrame,
                                const RandomPlayOptions& options);
};
