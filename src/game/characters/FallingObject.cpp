/*
 * Describes the fields common to falling props; the class is abstract, so actual objects come from
 * derived classes.
 */
#include "game/characters/FallingObject.h"

#include "engine/core/Registry.h"
#include "game/characters/Character.h"

PH_COMPONENT(FallingObject) {
    t.field("objectType", &FallingObject::objectType);
    t.field("isHandItem", &FallingObject::isHandItem);
    t.field("hitCharacter", &FallingObject::hitCharacter);
    t.field("objID", &FallingObject::objID);
    t.field("isWin", &FallingObject::isWin);
}
