/*
 * Supplies what the older tappable elements share, while the derived classes decide what a release
 * does. Their release handlers call playTween(), showRefusal() and playAnimation(), and the
 * refusesPull() they override also drives the per-frame refusal cue. The flag isOpen ties the
 * parts together: it ends the cue, takes the element off the list of player moves and is what a
 * dependent element tests.
 */
#include "game/puzzle/MainPlatform.h"

#include "engine/anim/Animator.h"
#include "engine/anim/TweenPlayer.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/characters/Character.h"
#include "game/characters/Teacher.h"
#include "game/level/FeedbackEffects.h"
#include "game/level/LevelData.h"
#include "game/level/LevelInputGate.h"

PH_COMPONENT(MainPlatform) {
    t.field("isOpen", &MainPlatform::isOpen);
    t.field("hasDependentPin", &MainPlatform::hasDependentPin);
    t.field("hasMoveCharacter", &MainPlatform::hasMoveCharacter);
    t.field("freezePins", &MainPlatform::freezePins);
    t.field("isFreeze", &MainPlatform::isFreeze);
    t.field("canFreezeOther", &MainPlatform::canFreezeOther);
    t.field("dependentPin", &MainPlatform::dependentPin);
    t.field("isWin", &MainPlatform::isWin);
    t.field("pinID", &MainPlatform::pinID);
    t.field("boxCollider", &MainPlatform::boxCollider);
    t.field("triggerCollider", &MainPlatform::triggerCollider);
    t.field("animationtime", &MainPlatform::animationtime);
    t.field("enableObjectsOnPinOpen", &MainPlatform::enableObjectsOnPinOpen);
    t.field("disableObjectsOnPinOpen", &MainPlatform::disableObjectsOnPinOpen);
    t.field("hasDependentCharacters", &MainPlatform::hasDependentCharacters);
    t.field("dependentCharacters", &MainPlatform::dependentCharacters);
    t.field("dependentCharactersReact", &MainPlatform::dependentCharactersReact);
    t.field("animatorStrings", &MainPlatform::animatorStrings);
    t.field("destinedObject", &MainPlatform::destinedObject);
    t.field("_leveldata", &MainPlatform::_leveldata);
    t.field("canTeacherCaught", &MainPlatform::canTeacherCaught);
    t.field("canSetTarget", &MainPlatform::canSetTarget);
    t.field("ObjectToSetTarget", &MainPlatform::ObjectToSetTarget);
    t.field("targetObj", &MainPlatform::targetObj);
    t.field("pinRun", &MainPlatform::pinRun);
    t.field("platformstate", &MainPlatform::platformstate);
    // Entry i of each of these lists belongs to the same character, so inserting or removing in
    // one means doing the same in the others.
    t.parallel({"dependentCharacters", "dependentCharactersReact", "animatorStrings"});
    t.op("action", &MainPlatform::action);
    t.op("reaction", &MainPlatform::reaction);
    t.op("turnTweenOff", &MainPlatform::turnTweenOff);
    t.op("playAnimation", &MainPlatform::playAnimation);
    t.op("OnPinOpen", &MainPlatform::OnPinOpen);
}

// Looks the colliders up on its own object instead of using the boxCollider field, and covers both
// the 3D and the 2D kind. With both disabled, playerMoves() offers no tap either.
void MainPlatform::turnTweenOff() {
    if (auto* box = object().getComponent<engine::BoxCollider>()) box->setEnabled(false);
    if (auto* box = object().getComponent<engine::BoxCollider2D>()) box->setEnabled(false);
}

void MainPlatform::playAnimation() {
    startRoutine(waitAndActiveAnimations(animationtime));
}

// Enabling runs before disabling, so an object named in both lists ends up inactive. Empty
// references are skipped.
void MainPlatform::OnPinOpen() {
    for (auto& o : enableObjectsOnPinOpen)
        if (o) o->setActive(true);
    for (auto& o : disableObjectsOnPinOpen)
        if (o) o->setActive(false);
}

void MainPlatform::playTween() {
    if (auto* tween = object().getComponent<engine::TweenPlayer>()) tween->Play();
}

// Null when there is no level data, no teacher character, or no Teacher component on it, so
// callers test the result before use.
Teacher* MainPlatform::teacher() const {
    if (!_leveldata || !_leveldata->teacherCharacter) return nullptr;
    return _leveldata->teacherCharacter->getComponent<Teacher>();
}

// Runs to the end of the shorter list: with three characters and two strings, the third character
// is left alone. References are tested after the wait, because a character may go while it runs.
engine::Routine MainPlatform::waitAndActiveAnimations(float waitTime) {
    co_await engine::WaitSeconds{waitTime};
    for (std::size_t i = 0; i < dependentCharacters.size() && i < animatorStrings.size(); ++i)
        if (dependentCharacters[i] && dependentCharacters[i]->_anim)
            dependentCharacters[i]->_anim->SetBool(animatorStrings[i], true);
}

std::vector<PlayerMove> MainPlatform::playerMoves() const {
    const auto* box = object().getComponent<engine::BoxCollider>();
    const auto* box2 = object().getComponent<engine::BoxCollider2D>();
    // A collider that is missing counts the same as a disabled one; one enabled collider of either
    // kind is enough.
    const bool tappable = (box && box->enabled()) || (box2 && box2->enabled());
    if (isOpen || !tappable || LevelInputGate::levelCovered(engine())) return {};
    PlayerMove tap;
    tap.target = engine::Ref<engine::Object>(&object());
    tap.label = "tap " + object().name();
    return {tap};
}

void MainPlatform::onFrame() {
    // The cue is updated every frame, since whether the pull is refused can change when another
    // element opens. An element already open shows none.
    refusalCue_.update(object(), !isOpen && refusesPull(), engine().time().deltaTime());
}

// The flash is shown even when feedback effects are switched off; only the shake depends on that
// setting. The shake offset is turned by the object's rotation, so it follows the element's own
// axes however it is placed.
void MainPlatform::showRefusal() {
    refusalCue_.flash(object());
    if (!FeedbackEffects::enabled) return;
    // A pin in the middle of its own tween is not at rest: a shake would take
    // where it is as its rest.
    if (auto* tweens = engine::Tweens::of(engine()); tweens && tweens->count(object()) == 0)
        tweens->shake(object(), object().transform().rotation() * kRefusalShake, kRefusalShakeSeconds);
}
