/*
 * Drives the teacher and milo once a frame by moving their transforms directly. The teacher tests
 * its states in a fixed order: player caught, pranked, chasing, wandering; the first that applies
 * ends the frame. Milo walks to Pia once he is grounded and his platform is open, and reaching her
 * completes the level. The two meet through GameManager_Old: setTeacherTarget raises
 * isPlayerCaught, which sends the teacher after the chosen character and halts milo.
 */
#include "game/characters/MainCharacter.h"

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/util/Log.h"
#include "game/level/GameManager_Old.h"
#include "game/level/LevelData.h"
#include "game/characters/Platform.h"

PH_COMPONENT(MainCharacter) {
    t.field("_characterType", &MainCharacter::_characterType);
    t.field("_platform", &MainCharacter::_platform);
    t.field("_leveldata", &MainCharacter::_leveldata);
    t.field("destinationPoint", &MainCharacter::destinationPoint);
    t.field("isPranked", &MainCharacter::isPranked);
    t.field("canCaught", &MainCharacter::canCaught);
    t.field("failPlatform", &MainCharacter::failPlatform);
    t.field("movSpeed", &MainCharacter::movSpeed);
    t.field("isEnemyDown", &MainCharacter::isEnemyDown);
    t.field("caughtPlayer", &MainCharacter::caughtPlayer);
    t.field("prankPoint", &MainCharacter::prankPoint);
    t.field("InhandItem", &MainCharacter::InhandItem);
    t.field("timeDelay", &MainCharacter::timeDelay);
    t.field("PlayerNum", &MainCharacter::PlayerNum);
    t.field("isCharacterOnLevel", &MainCharacter::isCharacterOnLevel);
    t.field("isOnground", &MainCharacter::isOnground);
    t.field("VFXeffect", &MainCharacter::VFXeffect);
    t.field("xMaxLimit", &MainCharacter::xMaxLimit);
    t.field("xMinLimit", &MainCharacter::xMinLimit);
    t.field("wanderPoint1", &MainCharacter::wanderPoint1);
    t.field("wanderPoint2", &MainCharacter::wanderPoint2);
    t.op("setTeacherTarget", &MainCharacter::setTeacherTarget);
    t.op("playVFXEffect", &MainCharacter::playVFXEffect);
    t.op("hideObjectOnEndAnimation", &MainCharacter::hideObjectOnEndAnimation);
}

namespace {

using engine::Vec3;

// The reference is not tested here, so callers must check it before the call.
Vec3 positionOf(const engine::Ref<engine::Object>& o) {
    return o->transform().position();
}

float distance(const Vec3& a, const Vec3& b) {
    return (a - b).length();
}

}  // namespace

void MainCharacter::onCreated() {
    // Either lookup may come back empty; later uses test for that.
    _anim = object().getComponent<engine::Animator>();
    rb = object().getComponent<engine::PhysicsBody>();
}

void MainCharacter::onCollisionEntered3D(const engine::Contact& contact) {
    // Landing only ever raises the flag; nothing in these methods clears it, so milo stays
    // grounded after leaving the ground.
    if (contact.other && contact.other->tag() == "Ground") isOnground = true;
}

void MainCharacter::setTeacherTarget(int charNum) {
    if (_characterType != CharacterType::Teacher || !_leveldata) return;
    GameManager_Old* manager = GameManager_Old::_instance;
    // 1 selects Pia; any other number selects Milo and also marks him caught.
    if (charNum == 1) {
        destinationPoint = _leveldata->Pia;
    } else {
        destinationPoint = _leveldata->Milo;
        if (manager) manager->isMiloCaught = true;
    }
    // Without a manager the destination still changes, but the caught state that leads the teacher
    // there is not raised.
    if (manager) manager->isPlayerCaught = true;
}

void MainCharacter::playVFXEffect() {
    if (VFXeffect) VFXeffect->setActive(true);
}

void MainCharacter::hideObjectOnEndAnimation() {
    if (InhandItem) InhandItem->setActive(false);
}

void MainCharacter::note(const char* line) {
    // Once each time the condition is entered: a line a frame would bury the log.
    if (lastNote_ == line) return;
    lastNote_ = line;
    engine::Log::info(line);
}

void MainCharacter::setBool(const char* name, bool value) {
    if (_anim) _anim->SetBool(name, value);
}

void MainCharacter::moveTowards(const Vec3& target, float d) {
    const Vec3 from = transform().position();
    const Vec3 delta = target - from;
    const float length = delta.length();
    // A target within reach is taken exactly, which prevents overshoot: at a distance of 2 with a
    // d of 0.1, the figure moves 0.1.
    transform().setPosition(length <= d || length == 0 ? target : from + delta / length * d);
}

void MainCharacter::lookAt(const Vec3& target) {
    // About the vertical only: a side-on figure stays upright whatever the height of its target.
    const Vec3 me = transform().position();
    const Vec3 flat{target.x, me.y, target.z};
    // With the target straight above or below there is no heading to take, so the rotation is left
    // alone.
    if (distance(flat, me) > 1e-4f) transform().lookAt(flat);
}

void MainCharacter::onFrame() {
    // The step is fixed before the role code runs, so a movSpeed changed there takes effect on the
    // next frame.
    const float d = movSpeed * engine().time().deltaTime();
    if (_characterType == CharacterType::Teacher)
        teacherFrame(d);
    else if (_characterType == CharacterType::milo)
        miloFrame(d);
}

void MainCharacter::teacherFrame(float d) {
    GameManager_Old* manager = GameManager_Old::_instance;
    // Distances below use the position from before this frame's step, so an arrival is noticed one
    // frame later.
    const Vec3 me = transform().position();

    // Comes first so that a catch overrides a prank or chase still in progress.
    if (manager && manager->isPlayerCaught) {
        if (!destinationPoint) return;
        const Vec3 target = positionOf(destinationPoint);
        // The target is a character, so the teacher stops half a unit short instead of standing
        // inside it.
        if (distance(me, target) <= 0.5f) {
            movSpeed = 0;
            manager->turnOnCinematics();
        } else {
            moveTowards(target, d);
            lookAt(target);
        }
        return;
    }

    if (isPranked) {
        // The facing follows destinationPoint even while the steps lead to prankPoint.
        if (destinationPoint) lookAt(positionOf(destinationPoint));
        if (!prankPoint) return;
        const Vec3 point = positionOf(prankPoint);
        if (distance(me, point) > 0.5f) {
            moveTowards(point, d);
            setBool("isRun", true);
            return;
        }
        // Counts down only once the teacher is at the point. A timeDelay of 1 with frames of 0.02
        // seconds lasts about 50 frames.
        timeDelay -= engine().time().deltaTime();
        if (timeDelay > 0) return;
        setBool("isPrankDone", true);
        // This branch runs again on later frames. Without the flag it would show the item again
        // after hideObjectOnEndAnimation had hidden it.
        if (!hasItemShown) {
            if (InhandItem) InhandItem->setActive(true);
            if (_leveldata && _leveldata->objectToHide) _leveldata->objectToHide->setActive(false);
            hasItemShown = true;
        }
        isEnemyDown = true;
        movSpeed = 0;
        return;
    }

    if (canCaught) {
        if (destinationPoint) {
            const Vec3 target = positionOf(destinationPoint);
            // The chase closes to 0.1, nearer than the 0.5 used once the player is caught.
            if (distance(me, target) <= 0.1f) {
                movSpeed = 0;
                if (manager) manager->turnOnCinematics();
            } else {
                moveTowards(target, d);
                lookAt(target);
                setBool("isRun", true);
                if (_anim) _anim->SetFloat("Run", 1);
                // Replaces the configured speed from the next frame on: at 0.02 seconds a frame,
                // each step is then 0.03.
                movSpeed = 1.5f;
            }
        }
        note("Run conditon");
        return;
    }

    // Inside the limits the direction persists. wanderPoint1 has to lie at or past xMaxLimit and
    // wanderPoint2 at or past xMinLimit, or the turn is never triggered.
    if (me.x <= xMinLimit)
        isRight = true;
    else if (me.x >= xMaxLimit)
        isRight = false;
    const engine::Ref<engine::Object>& point = isRight ? wanderPoint1 : wanderPoint2;
    if (!point) return;
    moveTowards(positionOf(point), d);
    lookAt(positionOf(point));
    setBool("isRun", true);
    note("Non Run conditon");
}

void MainCharacter::miloFrame(float d) {
    GameManager_Old* manager = GameManager_Old::_instance;
    // A missing manager does not hold milo back, but a missing platform does.
    if (!isOnground || (manager && manager->isPlayerCaught) || !_platform || !_platform->isOpen)
        return;
    if (!_leveldata || !_leveldata->Pia) return;
    note("Milo");
    const Vec3 girl = positionOf(_leveldata->Pia);
    // One unit counts as reaching her, so the two figures need not overlap.
    if (distance(transform().position(), girl) <= 1) {
        movSpeed = 0;
        setBool("isVictory", true);
        // A kinematic body is no longer moved by gravity or contacts, so he keeps his place during
        // the victory animation.
        if (rb) rb->setKinematic(true);
        // Pia has no frame step of her own in onFrame, so her victory animation is started from
        // here.
        if (auto* her = _leveldata->Pia->getComponent<engine::Animator>())
            her->SetBool("isVictory", true);
        if (manager) manager->isLevelCompleted = true;
    } else {
        moveTowards(girl, d);
        setBool("isRun", true);
    }
    // Runs after the move, so the facing is taken from the new position.
    lookAt(girl);
}
