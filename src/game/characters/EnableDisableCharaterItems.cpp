/*
 * On the first frame, resolves each configured entry to a character and then to its prop, and
 * starts one delayed toggle per prop found. The toggles run side by side, so delays of 1 and 3 end
 * about 1 and 3 seconds after the start, not 1 and 4.
 */
#include "game/characters/EnableDisableCharaterItems.h"

#include <string>

#include "game/characters/CharacterItems.h"
#include "game/level/References.h"
#include "engine/util/Log.h"
#include "engine/core/Registry.h"

using namespace engine;

PH_COMPONENT(EnableDisableCharaterItems) {
    t.field("characterItemInfo", &EnableDisableCharaterItems::characterItemInfo);
}

void EnableDisableCharaterItems::onFirstFrame() {
    for (const DependentItems& entry : characterItemInfo) {
        // The member is overwritten for each entry, so the running toggles are handed the prop
        // itself.
        character = References::Instance
                        ? References::Instance->character(static_cast<int>(entry.name))
                        : nullptr;
        // A character missing from the scene or without props skips its entry, like an
        // unlisted prop does.
        auto* items = character ? character->getComponent<CharacterItems>() : nullptr;
        if (!items) {
            Log::warning("EnableDisableCharaterItems " + object().path() + ": " +
                         std::string(toString(entry.name)) + " has no props");
            continue;
        }
        if (Object* prop = items->GetGameObectWithName(entry.item))
            startRoutine(EnableDisableObject(entry.delay, prop, entry.ShouldActive));
    }
}

Routine EnableDisableCharaterItems::EnableDisableObject(float delay, Ref<Object> item,
                                                        bool shouldEnable) {
    co_await WaitSeconds{delay};
    // Tested after the wait, because the reference may have become empty during the delay.
    if (item) item->setActive(shouldEnable);
}
