#include "game/level/References.h"

#include "game/audio/TeacherDialogueHandler.h"
#include "game/level/GameplayManager.h"
#include "game/level/LevelSpawner.h"
#include "game/menus/HUD.h"
#include "engine/core/Registry.h"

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
    if (index < 0 || static_cast<std::size_t>(index) >= charactersList.size()) return nullptr;
    return charactersList[static_cast<std::size_t>(index)].get();
}

void References::onCreated() {
    claimInstance(*this, SingletonScope::Scene, SingletonDuplicate::StayInert);
}

// An unloading scene's registry stops answering at once, before its destruction.
void References::onBecameInactive() {
    releaseInstance(*this);
}

void References::onDestroyed() {
    releaseInstance(*this);
}

void References::checkAuthoring(engine::AuthoringCheck& check) const {
    // Claimed at creation, so its place in the scene does not matter; a second one would
    // never be the one the level reads.
    for (engine::Object* root : check.roots())
        for (const References* r : root->getComponentsInChildren<References>(true)) {
            if (r != this) check.error("a scene holds one References; this one would never be read");
            return;
        }
}
