/*
 * Applies a described material to one mesh of a character some time after activation. Becoming
 * active schedules changeMaterial(), which finds the character through the shared References
 * instance, picks the mesh by index and applies the first material in the list.
 */
#include "game/puzzle/MaterialLerper.h"

#include <string>

#include "game/characters/CharacterControl.h"
#include "game/level/References.h"
#include "engine/util/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"

PH_COMPONENT(MaterialLerper) {
    t.field("characterName", &MaterialLerper::characterName);
    t.field("meshIndex", &MaterialLerper::meshIndex);
    t.field("delay", &MaterialLerper::delay);
    t.field("materialToAssign", &MaterialLerper::materialToAssign);
    t.op("changeMaterial", &MaterialLerper::changeMaterial);
}

void MaterialLerper::onBecameActive() {
    // The character is looked up when the call fires, not here, so it need not be present at
    // activation.
    invoke<&MaterialLerper::changeMaterial>(static_cast<float>(delay));
}

void MaterialLerper::changeMaterial() {
    if (!References::Instance || materialToAssign.empty()) return;
    engine::Object* character = References::Instance->character(static_cast<int>(characterName));
    CharacterControl* control = character ? character->getComponent<CharacterControl>() : nullptr;
    // The negative test must precede the cast: -1 as a size would become a huge number. With two
    // meshes, only indices 0 and 1 pass.
    if (!control || meshIndex < 0 ||
        static_cast<std::size_t>(meshIndex) >= control->skinMeshes.size()) {
        engine::Log::warning("MaterialLerper on '" + object().path() + "': no mesh " +
                             std::to_string(meshIndex) + " on " +
                             std::string(toString(characterName)));
        return;
    }
    // A drawable has one surface: the first material is the one it shows.
    if (engine::Drawable* mesh = control->skinMeshes[static_cast<std::size_t>(meshIndex)].get())
        materialToAssign.front().applyTo(*mesh);
}
