/*
 * Tells the puzzle pieces whether input is held back, asking the pointer first and then the
 * spawner's two covers.
 */
#include "game/level/LevelInputGate.h"

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "game/level/LevelSpawner.h"
#include "game/level/References.h"

namespace {

bool shown(const engine::Ref<engine::Object>& panel) {
    return panel && panel->activeInHierarchy();
}

}  // namespace

bool LevelInputGate::blocked(const engine::Engine& engine) {
    if (auto* input = engine::Input::of(engine); input && input->isPointerOverUi()) return true;
    return levelCovered(engine);
}

// With no References, spawner or panel to ask, the level counts as uncovered.
bool LevelInputGate::levelCovered(const engine::Engine&) {
    if (!References::Instance) return false;
    const LevelSpawner* spawner = References::Instance->spawner.get();
    return spawner && (shown(spawner->loadingPanel) || shown(spawner->OverlayObject));
}
