/*
 * Runs a pin through its states and decides whether a tap opens it. A release either refuses, with
 * sound, flash and shake, or sets the state to OPEN, moves the pin, fires its events and locks the
 * pins listed after it. Pins affect one another only through pinState: CanOpenPin() reads it on
 * the earlier pins, and opening writes it on the later ones. The same tests feed the refusal cue
 * and the list of player moves.
 */
#include "game/puzzle/PinHandler.h"

#include "game/audio/SoundsManager.h"
#include "game/level/LevelSpawner.h"
#include "game/level/References.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/anim/Tweens.h"

PH_COMPONENT(PinHandler) {
    t.field("pinID", &PinHandler::pinID);
    t.field("openPinTime", &PinHandler::openPinTime);
    t.field("openPosition", &PinHandler::openPosition);
    t.field("shakePosition", &PinHandler::shakePosition);
    t.field("preDependantPins", &PinHandler::preDependantPins);
    t.field("postDependantPins", &PinHandler::postDependantPins);
    t.field("pinState", &PinHandler::pinState);
    t.field("OnPinOpened", &PinHandler::OnPinOpened);
    t.field("delayTime", &PinHandler::delayTime);
    t.field("OnPinOpenedEventDelay", &PinHandler::OnPinOpenedEventDelay);
    t.op("ResetPinStatus", &PinHandler::ResetPinStatus);
    t.op("DelayResetPinStatus", &PinHandler::DelayResetPinStatus);
    t.op("LockPin", &PinHandler::LockPin);
    t.op("OpenPinDelayEvent", &PinHandler::OpenPinDelayEvent);
}

namespace {

bool shown(const engine::Ref<engine::Object>& panel) {
    return panel && panel->activeInHierarchy();
}

void play(SoundClipName clip) {
    if (SoundsManager::Instance) SoundsManager::Instance->PlaySound(clip);
}

}  // namespace

void PinHandler::onPointerReleased(const engine::PointerEvent&) {
    // A blocked tap is dropped without any sound or shake, so it does not look like a refusal.
    if (inputBlocked()) return;

    // Anything but CLOSE is refused, so tapping a pin that is already open also gives the locked
    // response.
    if (pinState != PinState::CLOSE || !CanOpenPin()) {
        play(SoundClipName::PIN_LOCKED);
        refusalCue_.flash(object());
        // A pin still sliding or shaking is not at rest: a shake now would take where it
        // is as its rest and put it back there when done.
        if (auto* tweens = engine::Tweens::of(engine()); tweens && tweens->count(object()) == 0)
            tweens->shake(object(), shakePosition, kShakeSeconds);
        return;
    }

    // The state changes before the events fire, so a listener already sees this pin as OPEN and
    // pins waiting on it can pass CanOpenPin().
    pinState = PinState::OPEN;
    pulled_ = true;
    play(SoundClipName::PIN_PULLED);
    MovePin();
    OnPinOpened.invoke();
    invoke<&PinHandler::OpenPinDelayEvent>(delayTime);
    // Locking comes after the immediate event and overwrites whatever state those pins have,
    // including OPEN.
    for (auto& pin : postDependantPins)
        if (pin) pin->pinState = PinState::LOCK;
}

void PinHandler::onFrame() {
    // Once pulled it has left its place: a lock put on it afterwards is not the player's concern.
    const bool locked = !pulled_ && (pinState == PinState::LOCK ||
                                     (pinState == PinState::CLOSE && !CanOpenPin()));
    // Updated each frame because the answer can change when another pin opens or locks.
    refusalCue_.update(object(), locked, engine().time().deltaTime());
}

// Without References or a spawner there is no panel to test, so only a pointer over the interface
// blocks.
bool PinHandler::inputBlocked() const {
    if (auto* input = engine::Input::of(engine()); input && input->isPointerOverUi()) return true;
    if (!References::Instance) return false;
    LevelSpawner* spawner = References::Instance->spawner.get();
    return spawner && (shown(spawner->loadingPanel) || shown(spawner->OverlayObject));
}

bool PinHandler::CanOpenPin() const {
    // Every earlier pin must be OPEN at this moment; one that was opened and then locked or reset
    // holds this one back again. An empty list or an empty entry does not.
    for (auto& pin : preDependantPins)
        if (pin && pin->pinState != PinState::OPEN) return false;
    return true;
}

void PinHandler::MovePin() {
    if (auto* tweens = engine::Tweens::of(engine()))
        tweens->move(object(), openPosition, openPinTime, engine::TweenSpace::World);
}

void PinHandler::OpenPinDelayEvent() {
    OnPinOpenedEventDelay.invoke();
}

// Changes the state only: the object stays where its tween left it, and pulled_ stays set, so the
// cue remains off for a pin that has been pulled.
void PinHandler::ResetPinStatus() {
    pinState = PinState::CLOSE;
}

void PinHandler::DelayResetPinStatus(float delay) {
    invoke<&PinHandler::ResetPinStatus>(delay);
}

void PinHandler::LockPin() {
    pinState = PinState::LOCK;
}

// Uses the same conditions as onPointerReleased(), so a listed tap is one that would open the pin.
// Keep the two in step.
std::vector<PlayerMove> PinHandler::playerMoves() const {
    // Pulled, locked, waiting for its pins, or out of play: a tap would only shake it.
    if (pinState != PinState::CLOSE || !CanOpenPin() || inputBlocked()) return {};
    PlayerMove tap;
    tap.target = engine::Ref<engine::Object>(&object());
    tap.label = "tap " + object().name();
    return {tap};
}
