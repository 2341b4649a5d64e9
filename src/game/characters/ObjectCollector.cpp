/*
 * Collects objects on layer 8 that enter the trigger. The objID of the caught FallingObject
 * selects which entries of objectsToEnable are switched on, and the caught object is then
 * destroyed. With canEnableAll the objID is ignored and the whole list is shown.
 */
#include "game/characters/ObjectCollector.h"

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "game/characters/FallingObject.h"
#include "game/characters/Item.h"

PH_COMPONENT(ObjectCollector) {
    t.field("objectsToEnable", &ObjectCollector::objectsToEnable);
    t.field("objectsToDisable", &ObjectCollector::objectsToDisable);
    t.field("canEnableAll", &ObjectCollector::canEnableAll);
    t.field("canDisableAll", &ObjectCollector::canDisableAll);
    t.field("DependentCharacter", &ObjectCollector::DependentCharacter);
    t.field("ObjectId", &ObjectCollector::ObjectId);
    t.field("canMakeChild", &ObjectCollector::canMakeChild);
}

void ObjectCollector::onTriggerEntered3D(const engine::Contact& contact) {
    engine::Object* other = contact.other;
    // A prop already caught may still touch with another of its colliders.
    if (!other || other->layer() != 8 || other->destroyPending()) return;
    const auto* caught = other->getComponent<FallingObject>();
    if (!caught) return;
    enableObjects(caught->objID, *other);
    engine().destroy(*other);
}

void ObjectCollector::enableObjects(int, engine::Object& Go) {
    // The trigger handler has already checked that this component exists, so it is used below
    // without a null test.
    const auto* caught = Go.getComponent<FallingObject>();
    for (auto& item : objectsToEnable) {
        if (!item) continue;
        if (!canEnableAll) {
            const auto* tagged = item->getComponent<Item>();
            // An entry without an Item is passed over. A caught objID of 3 shows each entry whose
            // Item has 3, so several may appear.
            if (!tagged || tagged->objID != caught->objID) continue;
            if (canMakeChild) item->transform().setParent(&transform());
        }
        item->setActive(true);
    }
}
