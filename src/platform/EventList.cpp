/*
 * Runs the list's entries in order and then its listeners. An entry names an operation to call on
 * its target object or on a component; one with no live target, or whose component or operation is
 * not found, is skipped.
 */
#include "platform/EventList.h"

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/ObjectOperations.h"
#include "platform/Registry.h"

namespace engine {

void EventList::invoke() const {
    // Copies, so that a call which edits this list cannot break the loop.
    auto entries_copy = entries;
    // Copied before the entries run, so a listener added by an entry waits for the next invoke.
    auto listeners_copy = listeners_;
    for (const EventEntry& e : entries_copy) {
        Object* target = e.target.get();
        if (!target) continue;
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
