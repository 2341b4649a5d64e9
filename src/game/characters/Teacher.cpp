/*
 * Drives the teacher through three states, tested in this order each frame: pranked, pacing, and
 * going after a child. action and Reaction set the flags that onFrame acts on, and isPranked wins
 * if canCaught is set too. Reaching the child sets isPlayerCaught on the shared GameManager_Old,
 * after which onFrame does nothing. Separately, action starts a timed routine that marks the level
 * completed or the player caught.
 */
#include "game/characters/Teacher.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "game/level/GameManager_Old.h"
#include "game/level/LevelData.h"
#include "game/characters/ObjectCollector.h"

PH_COMPONENT(Teacher) {
    t.inherit<Character>();
    t.field("isPranked", &Teacher::isPranked);
    t.field("canCaught", &Teacher::canCaught);
    t.field("isEnemyDown", &Teacher::isEnemyDown);
    t.field("timeDelay", &Teacher::timeDelay);
    t.field("xMinLimit", &Teacher::xMinLimit);
    t.field("xMaxLimit", &Teacher::xMaxLimit);
    t.field("isMoving", &Teacher::isMoving);
    t.field("prankPoint", &Teacher::prankPoint);
    t.field("secondaryAnimator", &Teacher::secondaryAnimator);
    t.field("EnableObjects", &Teacher::EnableObjects);
    t.field("timeToEnableObjects", &Teacher::timeToEnableObjects);
    t.field("hasObjectsToEnable", &Teacher::hasObjectsToEnable);
    t.field("canMoveRandom", &Teacher::canMoveRandom);
    t.field("waitTime", &Teacher::waitTime);
    t.op("setTarget", &Teacher::setTarget);
    t.op("changeAnimState", &Teacher::changeAnimState);
    t.op("hideObjects", &Teacher::hideObjects);
}

namespace {

using engine::Vec3;

Vec3 moveTowards(const Vec3& from, const Vec3& to, float maxStep) {
    const Vec3 d = to - from;
    const float distance = d.length();
    // Returning the target itself when one step reaches it prevents overshooting, and the zero
    // test keeps the division below from dividing by 0. From x 0 to x 10 with a step of 3,
    // successive calls give 3, 6, 9 and then 10.
    if (distance <= maxStep || distance == 0) return to;
    return from + d / distance * maxStep;
}

bool caughtAlready() {
    return GameManager_Old::_instance && GameManager_Old::_instance->isPlayerCaught;
}

}  // namespace

void Teacher::onCreated() {
    _anim = object().getComponent<engine::Animator>();
    // When there is level data, its points replace those already set on the component, prankPoint
    // included.
    if (_leveldata) {
        prankPoint = _leveldata->prankPoint;
        ObjectToHide = _leveldata->objectToHide;
        destinationPoint = _leveldata->targetplayer;
    }
}

void Teacher::action(bool state) {
    if (state) {
        isPranked = true;
    } else {
        canCaught = true;
        // An empty override is not applied, so she keeps her current animation set.
        if (_anim && !secondaryAnimator.empty()) _anim->setOverride(secondaryAnimator);
    }
    // The routine runs apart from onFrame, so the level ends after panelShowTime even if she is
    // still walking; without level data the wait is 0.
    startRoutine(waitAndEndlevel(_leveldata ? _leveldata->panelShowTime : 0, state));
}

void Teacher::Reaction() {
    canCaught = true;
}

void Teacher::PlayWinAnimation() {
    if (_anim && !winAnimStateBool.empty()) _anim->SetBool(winAnimStateBool, true);
}

void Teacher::setTarget(engine::Object* go) {
    destinationPoint = go;
    if (GameManager_Old::_instance) GameManager_Old::_instance->isPlayerCaught = true;
}

void Teacher::changeAnimState() {
    if (_anim) _anim->SetTrigger("GiveBanana");
}

void Teacher::hideObjects() {
    if (hasObjectToHide && _leveldata && _leveldata->objectToHide)
        _leveldata->objectToHide->setActive(false);
}

void Teacher::setBool(const char* name, bool value) {
    if (_anim) _anim->SetBool(name, value);
}

void Teacher::faceEndPoint() {
    // The side comes from the level and not from where her target stands. Without level data she
    // faces -90.
    const bool right = _leveldata && _leveldata->isTeacherEndpointRight;
    transform().setEulerAngles({0, right ? 90.0f : -90.0f, 0});
}

void Teacher::onFrame() {
    if (caughtAlready()) return;
    engine::Transform& me = transform();
    const float d = movSpeed * engine().time().deltaTime();

    if (isPranked) {
        if (hasObjectsToEnable) {
            timeToEnableObjects -= static_cast<float>(engine().time().time());
            if (timeToEnableObjects <= 0 && EnableObjects) EnableObjects->setActive(true);
        }
        if (!isMoving) {
            setBool("isPrankDone", true);
            return;
        }
        if (!prankPoint) return;
        const Vec3 goal = prankPoint->transform().position();
        me.setPosition(moveTowards(me.position(), goal, d));
        faceEndPoint();
        // Coming within 0.3 counts as arrival. Zero speed makes the step 0 from the next frame on,
        // so she holds her place while this block keeps running; that is why swapObject must
        // tolerate repeated calls.
        if ((me.position() - goal).length() <= 0.3f) {
            movSpeed = 0;
            setBool("isPrankDone", true);
            isEnemyDown = true;
            if (hasObjectToHide) swapObject();
        }
        return;
    }

    if (!canCaught) {
        if (!canMoveRandom) return;
        me.translate(me.forward() * d);
        me.setEulerAngles({0, isRight ? 90.0f : -90.0f, 0});
        const float x = me.position().x;
        // The direction changes only at a limit and is kept in between. With limits -2 and 2, an x
        // of 2.1 clears isRight, and it stays cleared on the way back until x is -2 or less.
        if (x >= xMaxLimit)
            isRight = false;
        else if (x <= xMinLimit)
            isRight = true;
        setBool("isRun", true);
        return;
    }

    if (!destinationPoint) return;
    const Vec3 target = destinationPoint->transform().position();
    // Measured before this frame's step, so a step that brings her within 0.5 is acted on in the
    // next frame.
    const bool near = (me.position() - target).length() <= 0.5f;
    faceEndPoint();
    if (canRunTowardsTarget) {
        if (near) {
            movSpeed = 0;
            if (GameManager_Old::_instance) GameManager_Old::_instance->isPlayerCaught = true;
            setBool("isMiloCapture", true);
            if (GameManager_Old::_instance) GameManager_Old::_instance->hideWalls();
        } else {
            me.setPosition(moveTowards(me.position(), target, d));
            setBool("isRun", true);
            if (_anim) _anim->SetFloat("Run", 1);
            // The step above used the speed read at the start of the frame, so 1.5 applies from
            // the next frame: at 0.02 seconds a frame, that is a step of 0.03.
            movSpeed = 1.5f;
        }
        return;
    }
    if (!near) {
        me.setPosition(moveTowards(me.position(), target, d));
        return;
    }
    movSpeed = 0;
    // With a manager present, this flag makes onFrame return early from the next frame on. The
    // rest of the arrival, the turn and the object swap included, therefore has to happen in this
    // same frame.
    if (GameManager_Old::_instance) GameManager_Old::_instance->isPlayerCaught = true;
    setBool("isPrankDone", true);
    // Turned about the vertical only, so she stays upright beside the child.
    const Vec3 flat{target.x, me.position().y, target.z};
    // With the child straight above or below her, the flattened direction has almost no length to
    // look along, so she keeps her heading.
    if ((flat - me.position()).length() > 1e-4f) me.lookAt(flat);
    if (hasObjectToHide) swapObject();
}

void Teacher::swapObject() {
    // The flag is set before the null test, so the swap is tried once even when there is no object
    // to hide.
    if (objectHid) return;
    objectHid = true;
    if (!ObjectToHide) return;
    ObjectToHide->setActive(false);
    const auto* collector = ObjectToHide->getComponent<ObjectCollector>();
    if (!collector) return;
    const int id = collector->ObjectId;
    // ObjectId is used as an index into handItems: with three items, 0 to 2 are valid. Any other
    // id, or an empty slot, leaves the object hidden with no hand item shown.
    if (id >= 0 && static_cast<std::size_t>(id) < handItems.size() && handItems[id])
        handItems[static_cast<std::size_t>(id)]->setActive(true);
}

engine::Routine Teacher::waitAndEndlevel(float wait, bool state) {
    co_await engine::WaitSeconds{wait};
    GameManager_Old* manager = GameManager_Old::_instance;
    // A loss ends here; the completion effect and the camera are switched on only for a win.
    if (!state) {
        if (manager) manager->isPlayerCaught = true;
        co_return;
    }
    if (manager) manager->isLevelCompleted = true;
    if (_leveldata) {
        if (_leveldata->levelCompleteEffect) _leveldata->levelCompleteEffect->setActive(true);
        if (_leveldata->mainCam) _leveldata->mainCam->object().setActive(true);
    }
}
