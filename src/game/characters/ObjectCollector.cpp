#include "game/characters/ObjectCollector.h"

#include "engine/core/Registry.h"

PH_COMPONENT(ObjectCollector) {
    t.field("objectsToEnable", &ObjectCollector::objectsToEnable);
    t.field("objectsToDisable", &ObjectCollector::objectsToDisable);
    t.field("canEnableAll", &ObjectCollector::canEnableAll);
    t.field("canDisableAll", &ObjectCollector::canDisableAll);
    t.field("DependentCharacter", &ObjectCollector::DependentCharacter);
    t.field("ObjectId", &ObjectCollector::ObjectId);
    t.field("canMakeChild", &ObjectCollector::canMakeChild);
}
