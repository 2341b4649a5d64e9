/*
 * Registers Teacher as a component with isEnemyDown as a data field.
 */
#include "characters/Teacher.h"

#include "platform/Registry.h"

PH_COMPONENT(Teacher) {
    t.field("isEnemyDown", &Teacher::isEnemyDown);
}
