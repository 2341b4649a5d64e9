/*
 * Holds links to a level's main objects and keeps a shared Instance. A component takes that slot
 * on its first frame only if it is free, and clears it on becoming inactive or being destroyed
 * only if it is still the holder.
 */
#include "level/References.h"

#include "audio/TeacherDialogueHandler.h"
#include "level/GameplayManager.h"
#include "level/LevelSpawner.h"
#include "menus/HUD.h"
#include "platform/Registry.h"

PH_COMPONENT(References) {
    t.field("charactersList", &References::charactersList);
    t.field("Environments", &References::Environments);
    t.field("mainCamera", &References::mainCamera);
    t.field("gameplayManager", &References::gameplayManager);
    t.field("spawner", &References::spawner);
    t.field("hudHandler", &References::hudHandler);
    t.field("TeacherDialogueHandler", &References::TeacherDialogueHandler);
}

engine::Object* References::character(int index) const {
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (index < 0 || static_cast<std::size_t>(index) >= charactersList.size()) return nullptr;
    return charactersList[static_cast<std::size_t>(index)].get();
}

void References::onFirstFrame() {
    if (!Instance) Instance = this;
}

void References::onBecameInactive() {
    if (Instance == this) Instance = nullptr;
}

void References::onDestroyed() {
    if (Instance == this) Instance = nullptr;
}
