#pragma once

#include <optional>
#include <string>

#include "engine/util/Subscription.h"
#include "game/core/GameState.h"

namespace engine {
class Engine;
class Input;
class SimulatedAds;
class SimulatedConsent;
}  // namespace engine

// What a player trusts the game with, checked around every frame of the random player:
// - game time stands still while the game is paused or an advert covers it;
// - no result is pushed above the pause;
// - no tap reaches the house while an advert, the consent form or the level's banner covers it;
// - the level-complete popup shows as paid what the store gained, and its advert button what
//   a tap pays;
// - no level sits over, with no popup and no pause, for 30 s of game time (a dead screen);
// - the stack says where the player is, and only the back key asks whether to quit.
class TrustChecks {
public:
    static constexpr double kDeadScreenSeconds = 30;

    TrustChecks(engine::Engine& engine, engine::Input& input, const engine::SimulatedAds& ads,
                const engine::SimulatedConsent& consent);

    // The random player pressed the back key; the next frame takes it in.
    void backKeyPushed() { backPending_ = true; }
    void beforeFrame();
    // The first broken promise of the frame just run, in words.
    std::optional<std::string> afterFrame();

private:
    int openPieces() const;
    // The steps of afterFrame, in its order; each the first broken promise it sees.
    std::optional<std::string> stackBroken() const;
    std::optional<std::string> tapBroken() const;
    std::optional<std::string> levelCoinsBroken();
    std::optional<std::string> deadScreen(double now);

    engine::Engine& engine_;
    engine::Input& input_;
    const engine::SimulatedAds& ads_;
    const engine::SimulatedConsent& consent_;

    double timeBefore_ = 0;
    GameState topBefore_ = GameState::MAINMENU;
    bool backPending_ = false, backThisFrame_ = false, quitBefore_ = false;
    bool pausedBefore_ = false, adBefore_ = false, coveredBefore_ = false, bannerBefore_ = false;
    int openBefore_ = 0;
    bool inLevel_ = false;  // a gameplay scene is up and its coins are being counted
    engine::Subscription onSceneChange_;
    long long coinsAtLevelStart_ = 0;
    std::optional<double> overSince_;
};
