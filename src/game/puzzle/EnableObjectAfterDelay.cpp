/*
 * Each activation walks the enable list and then the disable list, and schedule starts a separate
 * routine for every entry that has a delay. An entry and its delay are matched by position in the
 * two lists. The routines are independent, so one object's wait does not hold up the next.
 */
#include "game/puzzle/EnableObjectAfterDelay.h"

#include <algorithm>
#include <string>

#include "engine/util/Log.h"
#include "engine/core/Registry.h"
#include "game/puzzle/ObjectSwitch.h"

PH_COMPONENT(EnableObjectAfterDelay) {
    t.field("ObjectsToEnable", &EnableObjectAfterDelay::ObjectsToEnable);
    t.field("ObjectsToDisable", &EnableObjectAfterDelay::ObjectsToDisable);
    t.field("timeToEnable", &EnableObjectAfterDelay::timeToEnable);
    t.field("timeToDisable", &EnableObjectAfterDelay::timeToDisable);
    t.parallel({"ObjectsToEnable", "timeToEnable"});
    t.parallel({"ObjectsToDisable", "timeToDisable"});
}

void EnableObjectAfterDelay::onBecameActive() {
    EnableObjects();
}

void EnableObjectAfterDelay::EnableObjects() {
    schedule(ObjectsToEnable, timeToEnable, true);
    schedule(ObjectsToDisable, timeToDisable, false);
}

void EnableObjectAfterDelay::schedule(const std::vector<engine::Ref<engine::Object>>& objects,
                                      const std::vector<float>& times, bool enableStatus) {
    // For objects A, B, A with times 1, 2, 3 the last entry finds index 0 and waits 1; the 3 is
    // not read.
    for (const auto& obj : objects) {
        // An object listed twice takes the delay of its first entry.
        auto first = static_cast<std::size_t>(std::find(objects.begin(), objects.end(), obj) -
                                              objects.begin());
        // Skips this entry instead of ending the loop, because a later repeat of an early object
        // still has a delay: A, B, A with the single time 1 warns for entry 1 and schedules A
        // twice.
        if (first >= times.size()) {
            engine::Log::warning("EnableObjectAfterDelay on '" + object().path() +
                                 "': no delay for entry " + std::to_string(first));
            continue;
        }
        startRoutine(ObjectManipulation(obj, times[first], enableStatus));
    }
}

engine::Routine EnableObjectAfterDelay::ObjectManipulation(engine::Ref<engine::Object> obj,
                                                           float time, bool enableStatus) {
    return switchObjectAfter(std::move(obj), time, enableStatus);
}
