/*
 * Watches the game around single frames and returns a sentence for the first rule a frame broke.
 * beforeFrame records the clock, the top state, what covers the game and how many pieces are open;
 * afterFrame compares the new situation with that record. The two must be called in pairs around
 * one frame, or the comparisons span the wrong interval. The level flag, the starting coin balance
 * and the dead-screen timer live on between frames, and a scene change clears the flag.
 */
#include "app/TrustChecks.h"

#include <algorithm>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"
#include "game/core/GameStateManager.h"
#include "game/core/PreferenceHandler.h"
#include "game/core/Utilities.h"
#include "game/level/GameplayManager.h"
#include "game/level/LevelInputGate.h"
#include "game/menus/HUD.h"
#include "game/menus/LevelCompletePopup.h"
#include "game/menus/LoadingPopup.h"
#include "game/puzzle/MainPlatform.h"
#include "game/puzzle/PinHandler.h"
#include "game/characters/Platform.h"
#include "services/SimulatedAds.h"
#include "services/SimulatedConsent.h"

namespace {

// Finds the state at any depth, not just on top. Without a state manager the answer is false.
bool onStack(GameState state) {
    const GameStateManager* m = GameStateManager::Instance;
    return m && std::find(m->states.begin(), m->states.end(), state) != m->states.end();
}

// Falls back to MAINMENU when there is no manager, so callers cannot tell that case from a real
// main menu.
GameState top() {
    const GameStateManager* m = GameStateManager::Instance;
    return m ? m->GetCurrentGameState() : GameState::MAINMENU;
}

}  // namespace

TrustChecks::TrustChecks(engine::Engine& engine, engine::Input& input,
                         const engine::SimulatedAds& ads, const engine::SimulatedConsent& consent)
    : engine_(engine), input_(input), ads_(ads), consent_(consent) {
    // When one level follows another directly, a GameplayManager may be found both before and
    // after. Clearing the flag makes the new level count as new, so its coins are measured from
    // its own start. The callback captures this, so the object must stay at one address.
    onSceneChange_ = engine.sceneChanging().subscribe([this] { inLevel_ = false; });
}

// Adds open pins and both kinds of platform into one number. tapBroken only asks whether it grew
// over the frame, not which piece moved.
int TrustChecks::openPieces() const {
    int open = 0;
    for (const auto* p : engine_.findComponents<PinHandler>())
        open += p->pinState == PinState::OPEN ? 1 : 0;
    for (const auto* p : engine_.findComponents<MainPlatform>()) open += p->isOpen ? 1 : 0;
    for (const auto* p : engine_.findComponents<Platform>()) open += p->isOpen ? 1 : 0;
    return open;
}

void TrustChecks::beforeFrame() {
    timeBefore_ = engine_.time().time();
    topBefore_ = top();
    quitBefore_ = onStack(GameState::GAME_QUIT);
    // Moves the key press into this frame and clears it, so one press excuses a quit question for
    // one frame. A press reported after this call belongs to the next frame.
    backThisFrame_ = std::exchange(backPending_, false);
    pausedBefore_ = topBefore_ == GameState::PAUSED;
    adBefore_ = ads_.currentShowing().has_value();
    // The consent form counts as a cover for taps only; the clock test in afterFrame looks at
    // adverts and the pause.
    coveredBefore_ = adBefore_ || consent_.pendingForm().has_value();
    // A pointer over UI is left out, so a press on a button is not judged as a tap under the
    // banner.
    bannerBefore_ = LevelInputGate::blocked(engine_) && !input_.isPointerOverUi();
    openBefore_ = openPieces();
}

std::optional<std::string> TrustChecks::afterFrame() {
    const double now = engine_.time().time();
    // Any change at all counts. The state from before the frame decides, so a frame that starts
    // paused must not advance time even if it ends unpaused, and a pause begun during the frame is
    // judged from the next one.
    if ((pausedBefore_ || adBefore_) && now != timeBefore_)
        return std::string("game time ran while ") + (pausedBefore_ ? "paused" : "an advert covered the game");

    // Order matters: tapBroken reads inLevel_ as the previous frame left it, then levelCoinsBroken
    // updates it for deadScreen. An early return also skips the updates of the later steps.
    if (auto broken = stackBroken()) return broken;
    if (auto broken = tapBroken()) return broken;
    if (auto broken = levelCoinsBroken()) return broken;
    return deadScreen(now);
}

// The state stack agrees with the scene and with what the player did.
std::optional<std::string> TrustChecks::stackBroken() const {
    // Only the frame in which the question appears is judged; one that stays up raises nothing
    // more.
    if (onStack(GameState::GAME_QUIT) && !quitBefore_ && !backThisFrame_)
        return std::string("the quit question came without the back key");
    const std::string scene = engine_.sceneName();
    // Scene and stack are not compared while loading is on top or a loading popup exists, so a
    // switch still under way is not reported.
    if (top() != GameState::LOADING && engine_.findComponents<LoadingPopup>().empty()) {
        if (scene == "MainMenu" && onStack(GameState::GAMEPLAY))
            return std::string("the stack names a level over the main menu");
        if (scene == "MainGame" && !onStack(GameState::GAMEPLAY))
            return std::string("the stack names no level in the gameplay scene");
    }

    if (const GameStateManager* m = GameStateManager::Instance) {
        const auto paused = std::find(m->states.begin(), m->states.end(), GameState::PAUSED);
        // The search starts at the first PAUSED. GAMEPLAY, PAUSED, LEVEL_FAILED is reported, while
        // GAMEPLAY, LEVEL_FAILED, PAUSED is not. With no pause the range is empty and nothing
        // matches.
        if (std::any_of(paused, m->states.end(), [](GameState s) {
                return s == GameState::LEVEL_COMPLETE || s == GameState::LEVEL_FAILED;
            }))
            return std::string("a result was pushed above the pause");
    }
    return std::nullopt;
}

// A tap lands only where nothing covers the game.
std::optional<std::string> TrustChecks::tapBroken() const {
    if (input_.pointerPressedThisFrame() || input_.pointerReleasedThisFrame()) {
        const bool reached = input_.pressedCollider() != nullptr;
        const bool opened = openPieces() > openBefore_;
        // Uses the cover seen before the frame, so an advert that the tap itself brings up is not
        // held against it.
        if (coveredBefore_ && (reached || opened))
            return std::string("a tap reached the game under an advert or the consent form");
        // Under the banner, touching a collider is allowed; only a piece that opened counts.
        if (bannerBefore_ && opened) return std::string("a tap under the level's banner opened a piece");
        // The random player's aim at an object may fall beyond the screen's edge, where no
        // screen covers anything and no finger can be.
        const engine::Vec2 at = input_.pointerPosition(), screen = engine::Screen::size();
        // The upper bounds are exclusive: on a screen 1080 wide, x = 1079 is inside and x = 1080
        // is not.
        const bool onScreen = at.x >= 0 && at.y >= 0 && at.x < screen.x && at.y < screen.y;
        if (reached && onScreen && inLevel_ && topBefore_ != GameState::GAMEPLAY)
            return "a tap reached " + input_.pressedCollider()->object().name() +
                   " under the " + std::string(toString(topBefore_)) + " screen";
    }
    return std::nullopt;
}

// A level pays what its win popup shows.
std::optional<std::string> TrustChecks::levelCoinsBroken() {
    // A new level: its coins are counted from here.
    const bool level = !engine_.findComponents<GameplayManager>().empty();
    // True only on the first checked frame of a level, which fixes the balance that the reward is
    // measured from.
    if (level && !inLevel_) {
        coinsAtLevelStart_ = PreferenceHandler::coins();
        overSince_.reset();
    }
    inLevel_ = level;
    // Coins spent in the level (a hint) come off before its win is counted.
    if (level && engine_.findComponents<LevelCompletePopup>().empty())
        coinsAtLevelStart_ =
            std::min(coinsAtLevelStart_, static_cast<long long>(PreferenceHandler::coins()));
    for (const auto* popup : engine_.findComponents<LevelCompletePopup>()) {
        if (popup->shownReward() == 0 || !onStack(GameState::LEVEL_COMPLETE)) continue;
        // The start balance follows spending down until a win popup exists. Starting at 500, a
        // hint for 50 lowers it to 450; a win that brings the balance to 550 then gives 100, which
        // the popup must show.
        const long long gained = PreferenceHandler::coins() - coinsAtLevelStart_;
        // At the coin cap a reward may be cut short, so shown and gained amounts are compared only
        // below it.
        if (PreferenceHandler::coins() < PreferenceHandler::kMaxCoins &&
            popup->shownReward() != gained)
            return "the win popup shows +" + std::to_string(popup->shownReward()) +
                   " but the level paid " + std::to_string(gained);
        // While the counter is still running its text may lag behind the balance, so it is
        // compared once counting has ended.
        if (!popup->countingUp() && popup->coinsTxt &&
            popup->coinsTxt->text != std::to_string(PreferenceHandler::coins()))
            return "the win popup's counter reads " + popup->coinsTxt->text + " over a balance of " +
                   std::to_string(PreferenceHandler::coins());
        if (popup->rAdRewardText && popup->needle && popup->needleAnim &&
            popup->needleAnim->enabled()) {
            // The payout depends on the needle's angle at this moment. With a base of 50 and a
            // multiple of 3, the label must read "GET", a line break, then 150.
            const int pays = Utilities::coinsOnLevelComplete *
                             LevelCompletePopup::CoinsMultipleAt(
                                 popup->needle->transform().localEulerAngles().z);
            if (popup->rAdRewardText->text != "GET\n" + std::to_string(pays)) {
                std::string label = popup->rAdRewardText->text;
                // Turns the label's line break into a space to keep the message on one line.
                std::replace(label.begin(), label.end(), '\n', ' ');
                return "the reward button reads \"" + label + "\" where a tap pays " +
                       std::to_string(pays);
            }
        }
    }
    return std::nullopt;
}

// Runs on game time, so a stopped clock adds nothing. If the level is first seen over at 100, a
// check at 130 still passes and one at 130.1 reports. Any checked frame that is not over clears
// the timer, and the wait starts again from zero.
std::optional<std::string> TrustChecks::deadScreen(double now) {
    // The level is over (no pause button) and nothing came over it: a dead screen after a while.
    const bool over = inLevel_ && top() == GameState::GAMEPLAY && HUD::_instance &&
                      !HUD::_instance->PauseOffered();
    if (!over) {
        overSince_.reset();
    } else if (!overSince_) {
        overSince_ = now;
    } else if (now - *overSince_ > kDeadScreenSeconds) {
        return std::string("the level has been over with nothing on screen for 30 s");
    }
    return std::nullopt;
}
