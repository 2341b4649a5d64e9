/*
 * Registers, once on the base class, the settings and the four reactions that characters have in
 * common, so that they can be reached by name.
 */
#include "game/characters/Character.h"

#include "game/level/LevelData.h"
#include "engine/core/Registry.h"

PH_COMPONENT(Character) {
    // _anim has no entry here, because it is found in code and not set as data.
    t.field("_leveldata", &Character::_leveldata);
    t.field("movSpeed", &Character::movSpeed);
    t.field("isCharacterOnground", &Character::isCharacterOnground);
    t.field("destinationPoint", &Character::destinationPoint);
    t.field("canRunTowardsTarget", &Character::canRunTowardsTarget);
    t.field("handItems", &Character::handItems);
    t.field("hasObjectToHide", &Character::hasObjectToHide);
    t.field("winAnimStateBool", &Character::winAnimStateBool);
    t.field("looseAnimStateBool", &Character::looseAnimStateBool);
    t.field("isNPC", &Character::isNPC);
    t.field("objectsToEnable", &Character::objectsToEnable);
    t.field("objectsToDisable", &Character::objectsToDisable);
    t.field("objectsEnableTime", &Character::objectsEnableTime);
    t.field("objectsDisableTime", &Character::objectsDisableTime);
    // The four operations are pure virtual, and a call through a pointer to a virtual member runs
    // the override of the actual character.
    t.op("action", &Character::action);
    t.op("Reaction", &Character::Reaction);
    t.op("PlayWinAnimation", &Character::PlayWinAnimation);
    t.op("playLooseAnimations", &Character::playLooseAnimations);
}
