/*
 * Runs one stop as two timed routines. The first frame starts Approach, which finds the character
 * through References, keeps its control in characterControlTemp and sends it off after a wait. The
 * matching character's trigger contact starts OnPlayerReached for the poses and the final turn,
 * while onPathEnd fires and the object switches count their own delays alongside. Both routines
 * fetch the control afresh after a wait, because it may have gone meanwhile.
 */
#include "game/characters/WayPoint.h"

#include <string>

#include "game/audio/TeacherDialogueHandler.h"
#include "game/characters/CharacterControl.h"
#include "game/level/References.h"
#include "engine/physics/BoxCollider.h"
#include "engine/util/Log.h"
#include "engine/core/Registry.h"
#include "game/core/AuthoringRules.h"

using namespace engine;

PH_COMPONENT(WayPoint) {
    t.field("playerType", &WayPoint::playerType);
    t.field("waitBeforeStart", &WayPoint::waitBeforeStart);
    t.field("waitBeforeEnd", &WayPoint::waitBeforeEnd);
    t.field("waitAfterEnd", &WayPoint::waitAfterEnd);
    t.field("characterFaceType", &WayPoint::characterFaceType);
    t.field("characterFaceTypeOnEnd", &WayPoint::characterFaceTypeOnEnd);
    t.field("animBeforeStartReach", &WayPoint::animBeforeStartReach);
    t.field("animDuringReach", &WayPoint::animDuringReach);
    t.field("animOnReach", &WayPoint::animOnReach);
    t.field("ObjectsToEnable", &WayPoint::ObjectsToEnable);
    t.field("ObjectsToDisable", &WayPoint::ObjectsToDisable);
    t.field("timeToEnable", &WayPoint::timeToEnable);
    t.field("timeToDisable", &WayPoint::timeToDisable);
    t.field("onPathEnd", &WayPoint::onPathEnd);
    t.field("isLastWaypoint", &WayPoint::isLastWaypoint);
}

void WayPoint::onFirstFrame() {
    startRoutine(Approach());
}

Routine WayPoint::Approach() {
    Object* character = References::Instance
                            ? References::Instance->character(static_cast<int>(playerType))
                            : nullptr;
    // Null when there is no References instance, no such character or no CharacterControl on it;
    // the three cases share the warning below.
    characterControlTemp = character ? character->getComponent<CharacterControl>() : nullptr;
    if (!characterControlTemp) {
        Log::warning("WayPoint " + object().path() + ": no " + std::string(toString(playerType)) +
                     " character to send");
        co_return;
    }
    characterControlTemp->setAnimatorStates(static_cast<int>(animBeforeStartReach));
    co_await WaitSeconds{waitBeforeStart};
    CharacterControl* control = characterControlTemp.get();
    if (!control) co_return;
    control->setAnimatorStates(static_cast<int>(animDuringReach));
    control->PlayerRotation(static_cast<int>(characterFaceType));
    // The destination is in place before the move begins; OnPlayerReached clears it on arrival.
    control->destinationPoint = this;
    control->moveThePlayer();
}

void WayPoint::onTriggerEntered3D(const Contact& contact) {
    // A character with several colliders touches once per collider; the stop fires once.
    if (isReached || !contact.other) return;
    auto* control = contact.other->getComponent<CharacterControl>();
    // A character of another type leaves the stop unused, with its box still on for the right one.
    if (!control || control->playerType != playerType) return;
    if (auto* box = object().getComponent<BoxCollider>()) box->setEnabled(false);
    startRoutine(OnPlayerReached());
    if (isLastWaypoint && References::Instance)
        if (auto* dialogue = References::Instance->TeacherDialogueHandler.get())
            dialogue->StopDialoguePlayer();
    // Latched before the listeners run, so a contact that arises from one of them returns at the
    // top.
    isReached = true;
    onPathEnd.invoke();
    EnableObjects();
    DisableObjects();
}

// The character steps are skipped, not fatal, when its control has gone.
Routine WayPoint::OnPlayerReached() {
    if (CharacterControl* control = characterControlTemp.get()) {
        control->setAnimatorStates(static_cast<int>(AnimState::idle));
        control->destinationPoint = nullptr;
    }
    // With waitBeforeEnd 1 and waitAfterEnd 2, animOnReach starts 1 s after arrival and the final
    // turn comes at 3 s.
    co_await WaitSeconds{waitBeforeEnd};
    if (CharacterControl* control = characterControlTemp.get())
        control->setAnimatorStates(static_cast<int>(animOnReach));
    co_await WaitSeconds{waitAfterEnd};
    if (CharacterControl* control = characterControlTemp.get())
        control->PlayerRotation(static_cast<int>(characterFaceTypeOnEnd));
}

// Starts one routine per object, so the delays count from the arrival and not from one another.
// With three objects and delays {0.5, 2}, the first switches after 0.5 s, the second after 2 s and
// the third at once with a warning; surplus delays are ignored.
void WayPoint::scheduleSwitches(const std::vector<Ref<Object>>& objects,
                                const std::vector<float>& delays, bool enableStatus) {
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // A missing delay switches at once rather than dropping the rest of the list.
        float delay = 0;
        if (i < delays.size())
            delay = delays[i];
        else
            Log::warning("WayPoint " + object().path() + ": no delay for switch " +
                         std::to_string(i) + ", switching at once");
        startRoutine(ObjectManipulation(objects[i], delay, enableStatus));
    }
}

void WayPoint::EnableObjects() {
    scheduleSwitches(ObjectsToEnable, timeToEnable, true);
}

void WayPoint::DisableObjects() {
    scheduleSwitches(ObjectsToDisable, timeToDisable, false);
}

// Takes the Ref by value so that the routine holds its own copy through the wait, then tests it
// because the object may have gone by then.
Routine WayPoint::ObjectManipulation(Ref<Object> obj, float time, bool enableStatus) {
    co_await WaitSeconds{time};
    if (obj) obj->setActive(enableStatus);
}

void WayPoint::checkAuthoring(engine::AuthoringCheck& check) const {
    if (!AuthoringRules::hasTriggerCollider(object()))
        check.error("a stop needs a trigger collider on its object, or no character ever reaches it");
}
