/*
 * Moves an enemy directly through its transform, one step a frame. While the platform is closed it
 * wanders between two points, and the x limits decide when it turns back. Once the platform is
 * open it goes to destinationPoint, or to prankPoint when the game manager reports the prank done,
 * and arrival there raises isEnemyDown. The animator is optional throughout.
 */
#include "game/characters/EnemyCharacter.h"

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "game/characters/Platform.h"
#include "game/level/GameManager_Old.h"

PH_COMPONENT(EnemyCharacter) {
    t.field("_platform", &EnemyCharacter::_platform);
    t.field("destinationPoint", &EnemyCharacter::destinationPoint);
    t.field("prankPoint", &EnemyCharacter::prankPoint);
    t.field("movSpeed", &EnemyCharacter::movSpeed);
    t.field("_playerAnim", &EnemyCharacter::_playerAnim);
    t.field("isEnemyDown", &EnemyCharacter::isEnemyDown);
    t.field("VFXeffect", &EnemyCharacter::VFXeffect);
    t.field("xMaxLimit", &EnemyCharacter::xMaxLimit);
    t.field("xMinLimit", &EnemyCharacter::xMinLimit);
    t.field("wanderPoint1", &EnemyCharacter::wanderPoint1);
    t.field("wanderPoint2", &EnemyCharacter::wanderPoint2);
    t.field("isRight", &EnemyCharacter::isRight);
    t.op("playVFXEffect", &EnemyCharacter::playVFXEffect);
}

void EnemyCharacter::onCreated() {
    _anim = object().getComponent<engine::Animator>();
}

void EnemyCharacter::playVFXEffect() {
    if (VFXeffect) VFXeffect->setActive(true);
}

void EnemyCharacter::setBool(const char* name, bool value) {
    if (_anim) _anim->SetBool(name, value);
}

void EnemyCharacter::moveTo(const engine::Object& point, float maxStep) {
    engine::Transform& me = transform();
    const engine::Vec3 goal = point.transform().position();
    const engine::Vec3 d = goal - me.position();
    const float distance = d.length();
    // Lands exactly on the goal when it is within reach, so the figure never overshoots. With a
    // distance of 5 and a maxStep of 0.2, it covers 0.2 along the line. The zero test keeps the
    // division off a zero length even for a negative step.
    me.setPosition(distance <= maxStep || distance == 0 ? goal : me.position() + d / distance * maxStep);
}

void EnemyCharacter::face(const engine::Object& point) {
    // Turned about the vertical only: a side-on figure stays upright.
    engine::Transform& me = transform();
    const engine::Vec3 p = point.transform().position();
    const engine::Vec3 flat{p.x, me.position().y, p.z};
    // A point straight above or below leaves no horizontal direction to look in, so the present
    // facing is kept.
    if ((flat - me.position()).length() > 1e-4f) me.lookAt(flat);
}

void EnemyCharacter::onFrame() {
    const float d = movSpeed * engine().time().deltaTime();
    if (_platform && _platform->isOpen) {
        if (destinationPoint) face(*destinationPoint);
        // Without a manager the prank counts as not done.
        const bool prankDone = GameManager_Old::_instance && GameManager_Old::_instance->isPrankDone;
        if (prankDone) {
            if (prankPoint) {
                moveTo(*prankPoint, d);
                const engine::Vec3 gap = transform().position() - prankPoint->transform().position();
                // Compares squared lengths: 1e-10 means a gap under 0.00001. moveTo places the
                // figure on the point itself, so the arriving frame already passes.
                if (gap.dot(gap) < 1e-10f) {
                    setBool("isPrankDone", true);
                    isEnemyDown = true;
                }
            }
        } else if (destinationPoint) {
            moveTo(*destinationPoint, d);
        }
        setBool("isRun", true);
        return;
    }
    const float x = transform().position().x;
    // Between the limits isRight keeps its value. With limits -3 and 3, the figure heads for
    // wanderPoint1 until x reaches 3, then for wanderPoint2 until x falls to -3. Each point must
    // therefore lie at or beyond its limit, or the figure stops there without turning.
    if (x <= xMinLimit)
        isRight = true;
    else if (x >= xMaxLimit)
        isRight = false;
    const engine::Ref<engine::Object>& point = isRight ? wanderPoint1 : wanderPoint2;
    if (point) {
        moveTo(*point, d);
        face(*point);
    }
    setBool("isRun", true);
}
