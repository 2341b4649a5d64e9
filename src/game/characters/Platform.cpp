/*
 * Turns a tap on a level element into immediate and delayed effects: it plays the element's tween,
 * marks it open, switches off a linked floor and steers the teacher. onPointerReleased does the
 * immediate part and starts routines for the rest, which check their targets only after waiting.
 * isOpen links elements together, since a locked pin reads it on the pin it depends on.
 */
#include "game/characters/Platform.h"

#include "game/level/LevelInputGate.h"
#include "engine/anim/TweenPlayer.h"
#include "engine/core/Registry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/characters/MainCharacter.h"
#include "game/level/GameManager_Old.h"
#include "game/level/LevelData.h"

PH_COMPONENT(Platform) {
    t.field("_platfomstate", &Platform::_platfomstate);
    t.field("_platformType", &Platform::_platformType);
    t.field("isOpen", &Platform::isOpen);
    t.field("hasAuthority", &Platform::hasAuthority);
    t.field("coolDownTime", &Platform::coolDownTime);
    t.field("dependentPin", &Platform::dependentPin);
    t.field("animatorString", &Platform::animatorString);
    t.field("isPrankDependent", &Platform::isPrankDependent);
    t.field("hasDependentPin", &Platform::hasDependentPin);
    t.field("hasDependentCharacters", &Platform::hasDependentCharacters);
    t.field("dependentCharacters", &Platform::dependentCharacters);
    t.field("animatorStrings", &Platform::animatorStrings);
    t.field("linkedSceneObject", &Platform::linkedSceneObject);
    t.field("_leveldata", &Platform::_leveldata);
    t.field("dependentFloor", &Platform::dependentFloor);
    // Paired by index: animatorStrings[i] names the bool set on dependentCharacters[i].
    t.parallel({"dependentCharacters", "animatorStrings"});
    t.op("turnTweenOff", &Platform::turnTweenOff);
}

namespace {

// The tap the player made on this kind of element: whichever box collider takes it.
void disableBoxCollider(engine::Object& o) {
    if (auto* box = o.getComponent<engine::BoxCollider>()) box->setEnabled(false);
    if (auto* box = o.getComponent<engine::BoxCollider2D>()) box->setEnabled(false);
}

bool takesTaps(const engine::Object& o) {
    const auto* box = o.getComponent<engine::BoxCollider>();
    const auto* box2 = o.getComponent<engine::BoxCollider2D>();
    return (box && box->enabled()) || (box2 && box2->enabled());
}

}  // namespace

void Platform::onCreated() {
    _anim = object().getComponent<engine::Animator>();
    tmpCoolTime = coolDownTime;
}

// Looked up on each call; null when the level data, its teacher character or the MainCharacter
// component is absent, so callers must check.
MainCharacter* Platform::teacher() const {
    if (!_leveldata || !_leveldata->teacherCharacter) return nullptr;
    return _leveldata->teacherCharacter->getComponent<MainCharacter>();
}

void Platform::onPointerReleased(const engine::PointerEvent&) {
    // Taps under the level's banner do not reach the house, as in the newer levels.
    if (LevelInputGate::levelCovered(engine())) return;
    // Started before the lock test, so a tap on a pin that stays locked sets off these animations
    // too.
    if (hasDependentCharacters) startRoutine(waitAndActiveAnimations(0.5f));

    // Only a LockedPin needs its dependentPin open, and a missing one counts as closed. If the
    // lock holds, a closed pin ends the tap here, while one already open skips the tween and still
    // runs the steps below.
    if (_platformType != platformType::LockedPin || (dependentPin && dependentPin->isOpen)) {
        if (auto* tween = object().getComponent<engine::TweenPlayer>()) tween->Play();
        isOpen = true;
    } else if (!isOpen) {
        return;
    }

    const bool prankDone = GameManager_Old::_instance && GameManager_Old::_instance->isPrankDone;
    if (!prankDone && linkedSceneObject) {
        // A child still on the level delays sending the teacher by 1.5 seconds; otherwise she is
        // sent at once.
        if (linkedSceneObject->isCharacterOnLevel) {
            startRoutine(waitAndChangeCharacter(1.5f));
        } else if (MainCharacter* t = teacher()) {
            t->setTeacherTarget(linkedSceneObject->PlayerNum);
        }
    }
    if (dependentFloor) dependentFloor->setActive(false);
    // The flags are set 0.5 seconds after the tap, so with a child on the level they come about a
    // second before the teacher gets her target.
    startRoutine(waitAndCheckForCaught(0.5f));
}

engine::Routine Platform::waitAndActiveAnimations(float waitTime) {
    co_await engine::WaitSeconds{waitTime};
    // Ends with the shorter list: three characters and two strings animate only the first two.
    for (std::size_t i = 0; i < dependentCharacters.size() && i < animatorStrings.size(); ++i)
        if (dependentCharacters[i] && dependentCharacters[i]->_anim)
            dependentCharacters[i]->_anim->SetBool(animatorStrings[i], true);
}

engine::Routine Platform::waitAndChangeCharacter(float waitTime) {
    co_await engine::WaitSeconds{waitTime};
    // The child may have gone meanwhile; the teacher is then sent nowhere.
    if (!linkedSceneObject) co_return;
    if (MainCharacter* t = teacher()) t->setTeacherTarget(linkedSceneObject->PlayerNum);
}

engine::Routine Platform::waitAndCheckForCaught(float waitTime) {
    co_await engine::WaitSeconds{waitTime};
    MainCharacter* t = teacher();
    if (!t) co_return;
    // Win and neutral leave both of the teacher's flags as they are.
    if (_platfomstate == platformState::Pranked)
        t->isPranked = true;
    else if (_platfomstate == platformState::Lose)
        t->canCaught = true;
}

void Platform::turnTweenOff() {
    disableBoxCollider(object());
}

std::vector<PlayerMove> Platform::playerMoves() const {
    // The lock is not tested here, so a closed LockedPin is listed even while its dependentPin is
    // closed.
    if (isOpen || !takesTaps(object()) || LevelInputGate::levelCovered(engine())) return {};
    PlayerMove tap;
    tap.target = engine::Ref<engine::Object>(&object());
    tap.label = "tap " + object().name();
    return {tap};
}
