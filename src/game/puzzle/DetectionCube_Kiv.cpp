/*
 * Both physics callbacks hand the visitor to entered, which logs it, asks wanted whether it counts
 * and then sets off the volume. isFirst is the state they share: it turns true on firing, so a
 * visitor reported by both physics worlds still counts once. The two switching methods go through
 * manipulate, which starts one routine per object, and the event list is invoked right after,
 * without waiting for those delays.
 */
#include "game/puzzle/DetectionCube_Kiv.h"

#include <string>

#include "game/characters/Milo.h"
#include "game/characters/NPC.h"
#include "engine/util/Log.h"
#include "engine/core/Registry.h"
#include "game/puzzle/ObjectSwitch.h"

PH_COMPONENT(DetectionCube_Kiv) {
    t.field("objectsToEnable", &DetectionCube_Kiv::objectsToEnable);
    t.field("objectsToDisable", &DetectionCube_Kiv::objectsToDisable);
    t.field("objectsEnableTime", &DetectionCube_Kiv::objectsEnableTime);
    t.field("objectsDisableTime", &DetectionCube_Kiv::objectsDisableTime);
    t.field("isPlayer", &DetectionCube_Kiv::isPlayer);
    t.field("isFirst", &DetectionCube_Kiv::isFirst);
    t.field("lumoEvent", &DetectionCube_Kiv::lumoEvent);
    t.parallel({"objectsToEnable", "objectsEnableTime"});
    t.parallel({"objectsToDisable", "objectsDisableTime"});
    t.op("ActivationObjects", &DetectionCube_Kiv::ActivationObjects);
    t.op("DeActivationObjects", &DetectionCube_Kiv::DeActivationObjects);
}

namespace {

// How the log names a component: its object's name and its class, or nothing.
std::string describe(const engine::Component* c, const char* typeName) {
    // With null the slot in the log line stays blank: a boy named A gives "Trigger: A : A (Milo) :
    // ".
    return c ? c->object().name() + " (" + typeName + ")" : std::string();
}

}  // namespace

void DetectionCube_Kiv::onTriggerEntered3D(const engine::Contact& contact) {
    if (contact.other) entered(*contact.other);
}

void DetectionCube_Kiv::onTriggerEntered2D(const engine::Contact& contact) {
    if (contact.other) entered(*contact.other);
}

void DetectionCube_Kiv::entered(engine::Object& other) {
    engine::Log::info("Trigger: " + other.name() + " : " +
                      describe(other.getComponent<Milo>(), "Milo") + " : " +
                      describe(other.getComponent<NPC>(), "NPC"));
    // Here isFirst true means the volume has already fired. An unwanted visitor leaves before the
    // flag is set, so it does not use up the one firing.
    if (isFirst || !wanted(other)) return;
    // Set before the switching and the event list, so an entry they cause cannot fire the volume
    // again.
    isFirst = true;
    ActivationObjects();
    DeActivationObjects();
    lumoEvent.invoke();
}

bool DetectionCube_Kiv::wanted(const engine::Object& other) const {
    if (isPlayer) return other.getComponent<Milo>() != nullptr;
    const NPC* npc = other.getComponent<NPC>();
    return npc && npc->npc == NPCtype::Gorilla;
}

void DetectionCube_Kiv::ActivationObjects() {
    manipulate(objectsToEnable, objectsEnableTime, true);
}

void DetectionCube_Kiv::DeActivationObjects() {
    manipulate(objectsToDisable, objectsDisableTime, false);
}

// Delays run side by side: 1 and 3 end after 1 and 3 seconds, not 1 and 4. With three objects and
// two times the third is left alone.
void DetectionCube_Kiv::manipulate(const std::vector<engine::Ref<engine::Object>>& objects,
                                   const std::vector<float>& times, bool enableStatus) {
    // The loader keeps the lists the same length; a shorter one set from code stops there.
    for (std::size_t i = 0; i < objects.size() && i < times.size(); ++i)
        startRoutine(ObjectManipulation(objects[i], times[i], enableStatus));
}

engine::Routine DetectionCube_Kiv::ObjectManipulation(engine::Ref<engine::Object> obj, float time,
                                                      bool enableStatus) {
    return switchObjectAfter(std::move(obj), time, enableStatus);
}
