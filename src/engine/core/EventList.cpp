/*
 * Runs a bound event list: the calls configured in data first, in their order, then the listeners
 * added at run time. An entry whose target, component or operation is missing is passed over.
 */
#include "engine/core/EventList.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectOperations.h"
#include "engine/core/Registry.h"

namespace engine {

void EventList::invoke() const {
    // Copies, so that a call which edits this list cannot break the loop.
    auto entries_copy = entries;
    auto listeners_copy = listeners_;
    for (const EventEntry& e : entries_copy) {
        Object* target = e.target.get();
        if (!target) continue;
        // An object operation does not use the component, so that may be null.
        if (e.objectOperation) {
            ObjectOperations::call(*target, e.operation, e.argument);
            continue;
        }
        Component* c = e.component.get();
        if (!c || !c->type()) continue;
        if (const OperationInfo* op = c->type()->operation(e.operation)) op->call(*c, e.argument);
    }
    for (auto& l : listeners_copy) l();
}

}  // namespace engine
