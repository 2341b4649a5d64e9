#include "game/characters/Teacher.h"

#include "engine/core/Registry.h"

PH_COMPONENT(Teacher) {
    t.field("isEnemyDown", &Teacher::isEnemyDown);
}
