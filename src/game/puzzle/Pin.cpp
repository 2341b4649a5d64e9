/*
 * Handles a tap on an older-family pin and what follows from it. A release is checked against the
 * freeze flag, the caught state and the pin it depends on; an accepted one plays the tween and may
 * point the teacher at a child. Slower effects run as routines: the freezing of other pins, the
 * characters' reactions and the wait for a child to land. action() is a separate entry, registered
 * by name for data to call.
 */
#include "game/puzzle/Pin.h"

#include "game/level/LevelInputGate.h"
#include "engine/core/Registry.h"
#include "engine/util/Log.h"
#include "game/audio/SoundsManager.h"
#include "game/characters/Character.h"
#include "game/characters/Teacher.h"
#include "game/level/GameManager_Old.h"

PH_COMPONENT(Pin) {
    t.inherit<MainPlatform>();
    t.field("reactionTime", &Pin::reactionTime);
    t.op("freezeOther", &Pin::freezeOther);
}

// The order matters: a frozen pin refuses whatever else holds, and the caught case then passes
// without looking at the dependency. A pin marked as dependent whose dependentPin is missing
// refuses.
bool Pin::refusesPull() const {
    if (isFreeze) return true;
    if (platformstate == state::playerCaught && canTeacherCaught) return false;
    return hasDependentPin && !(dependentPin && dependentPin->isOpen);
}

void Pin::onPointerReleased(const engine::PointerEvent&) {
    // Taps under the level's banner do not reach the house, as in the newer levels.
    if (LevelInputGate::levelCovered(engine())) return;
    if (refusesPull()) showRefusal();
    if (!isFreeze) {
        if (platformstate == state::playerCaught && canTeacherCaught) {
            // The teacher is allowed to catch before the tween starts, so the permission is in
            // place while the pin moves.
            if (Teacher* t = teacher()) t->canCaught = true;
            playTween();
        } else {
            if (!hasDependentPin || (dependentPin && dependentPin->isOpen)) {
                playTween();
                // This flag is what releases the pins that name this one as their dependentPin.
                isOpen = true;
                if (SoundsManager::Instance) SoundsManager::Instance->PlaySound(SoundClipName::PIN_PULLED);
            }
            const bool prankDone =
                GameManager_Old::_instance && GameManager_Old::_instance->isPrankDone;
            // The teacher is sent only while the prank is not yet done; without a game manager it
            // counts as not done.
            if (isOpen && !prankDone && destinedObject) {
                if (destinedObject->isCharacterOnground) {
                    if (Teacher* t = teacher()) t->setTarget(&destinedObject->object());
                } else {
                    // A child still off the ground gets one second, after which the teacher is
                    // sent without testing the ground again.
                    startRoutine(waitAndSetTarget(1));
                }
            }
        }
    }
    OnPinOpen();
    startRoutine(waitAndFreezePins(0.1f));
}

void Pin::action() {
    // Only the characters' reactions wait for reactionTime; the lines below run at once.
    startRoutine(waitAndAct(reactionTime));
    if (isOpen) OnPinOpen();
    if (canSetTarget && ObjectToSetTarget) {
        if (auto* c = ObjectToSetTarget->getComponent<Character>()) {
            c->destinationPoint = targetObj;
            c->canRunTowardsTarget = pinRun;
        }
    }
}

// Freezes straight away, without the delay or the canFreezeOther test of waitAndFreezePins().
void Pin::freezeOther() {
    engine::Log::info("Frezzed Pins");
    freeze();
}

void Pin::freeze() {
    for (auto& o : freezePins)
        if (o)
            if (auto* p = o->getComponent<MainPlatform>()) p->isFreeze = true;
}

engine::Routine Pin::waitAndSetTarget(float waitTime) {
    co_await engine::WaitSeconds{waitTime};
    // The child may have been destroyed during the wait, so the reference is tested again.
    if (!destinedObject) co_return;
    if (Teacher* t = teacher()) t->setTarget(&destinedObject->object());
}

engine::Routine Pin::waitAndAct(float waitTime) {
    co_await engine::WaitSeconds{waitTime};
    // Characters beyond the end of the reaction list still act, with false: three characters and
    // one flag give that flag, false, false.
    for (std::size_t i = 0; i < dependentCharacters.size(); ++i)
        if (dependentCharacters[i])
            dependentCharacters[i]->action(i < dependentCharactersReact.size() &&
                                           dependentCharactersReact[i]);
}

engine::Routine Pin::waitAndFreezePins(float waitTime) {
    co_await engine::WaitSeconds{waitTime};
    // Read after the wait, so a change to the flag during the delay still counts.
    if (!canFreezeOther) co_return;
    engine::Log::info("pin freezed");
    freeze();
}
