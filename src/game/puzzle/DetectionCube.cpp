/*
 * Turns the first entry of the player or an NPC into a level outcome, with once shutting out later
 * entries. The player's entry stops and turns the boy, plays the reactions for detectionType and
 * has LevelEnd report to the manager two seconds later. An NPC's entry plays the NPC reactions and
 * reports only for playerloose, at once. Separately, each activation starts a routine that sets
 * the NPCs going after NPCreactionTime.
 */
#include "game/puzzle/DetectionCube.h"

#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/draw/Camera.h"
#include "engine/math/Quat.h"
#include "engine/util/Log.h"
#include "game/characters/Character.h"
#include "game/characters/Milo.h"
#include "game/characters/Teacher.h"
#include "game/level/GameManager_Old.h"
#include "game/level/LevelData.h"

PH_COMPONENT(DetectionCube) {
    t.field("once", &DetectionCube::once);
    t.field("_leveldata", &DetectionCube::_leveldata);
    t.field("enableObjectOnPlayerTriggerEnter", &DetectionCube::enableObjectOnPlayerTriggerEnter);
    t.field("winEndAnimations", &DetectionCube::winEndAnimations);
    t.field("looseEndAnimations", &DetectionCube::looseEndAnimations);
    t.field("assositedNPCs", &DetectionCube::assositedNPCs);
    t.field("NPCreactionTime", &DetectionCube::NPCreactionTime);
    t.field("_teacherCharacter", &DetectionCube::_teacherCharacter);
    t.field("detectionType", &DetectionCube::detectionType);
    t.op("LevelEnd", &DetectionCube::LevelEnd);
}

namespace {

// Used by both entry paths for playerloose, which reports without waiting for LevelEnd.
void playerCaught() {
    if (GameManager_Old::_instance) GameManager_Old::_instance->isPlayerCaught = true;
}

}  // namespace

void DetectionCube::onBecameActive() {
    startRoutine(waitAndAct(NPCreactionTime));
}

engine::Routine DetectionCube::waitAndAct(float waitTime) {
    co_await engine::WaitSeconds{waitTime};
    // The list is read after the wait, so a reference that has become empty by then is skipped.
    for (auto& npc : assositedNPCs)
        if (npc) npc->action(false);
}

void DetectionCube::enableObjects() {
    for (auto& o : enableObjectOnPlayerTriggerEnter)
        if (o) o->setActive(true);
}

void DetectionCube::onTriggerEntered3D(const engine::Contact& contact) {
    if (!contact.other) return;
    const std::string& tag = contact.other->tag();
    if (tag == "Player" && !once) playerEntered();
    if (tag == "NPC" && !once) npcEntered();
    engine::Log::info(tag);
}

void DetectionCube::playerEntered() {
    // Set before the objects switch on, so a contact they cause finds the volume already spent. As
    // once is also a scene field, a volume saved with it true ignores every entry.
    once = true;
    enableObjects();
    if (_leveldata && _leveldata->Milo) {
        engine::Object& boy = *_leveldata->Milo;
        if (auto* milo = boy.getComponent<Milo>()) milo->CanMove = false;
        if (_leveldata->mainCam) {
            const engine::Vec3 f = _leveldata->mainCam->transform().forward();
            // The boy faces against the camera's view direction: if the camera looks along (0, 0,
            // 1), he looks along (0, 0, -1), towards the viewer.
            boy.transform().setRotation(engine::Quat::lookRotation(f * -1.0f));
        }
    }
    switch (detectionType) {
        case CubeType::Loose:
            if (_teacherCharacter) _teacherCharacter->Reaction();
            break;
        case CubeType::Win:
            for (auto& c : winEndAnimations)
                if (c) c->PlayWinAnimation();
            break;
        case CubeType::playerloose:
            for (auto& c : looseEndAnimations)
                if (c) c->playLooseAnimations();
            playerCaught();
            break;
    }
    // Scheduled for all three types, but for playerloose the call changes nothing, as the manager
    // was told above.
    invoke<&DetectionCube::LevelEnd>(2);
}

void DetectionCube::npcEntered() {
    once = true;
    enableObjects();
    for (auto& npc : assositedNPCs)
        if (npc) npc->Reaction();
    if (detectionType == CubeType::playerloose) {
        for (auto& c : looseEndAnimations)
            if (c) c->playLooseAnimations();
        playerCaught();
        engine::Log::info("is Animation Playing Win");
    }
}

void DetectionCube::LevelEnd() {
    // Looked up when the delay ends, since the manager may not exist by then.
    GameManager_Old* manager = GameManager_Old::_instance;
    if (!manager) return;
    if (detectionType == CubeType::Loose)
        manager->isPlayerCaught = true;
    else if (detectionType == CubeType::Win)
        manager->isLevelCompleted = true;
}
