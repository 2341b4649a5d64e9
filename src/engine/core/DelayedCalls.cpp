/*
 * Queues operations to be called by name on components and runs the due ones once a frame. Entries
 * are matched by component address and operation name, and cancelling only flags them. runDue does
 * the calling and is the one place that erases, so an operation may add or cancel calls while the
 * list is being walked.
 */
#include "engine/core/DelayedCalls.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/util/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"

namespace engine {

// An interval of zero or less means a single call, and a negative delay counts as zero.
void DelayedCalls::add(Component& target, std::string_view operation, float delay, float interval) {
    Call c;
    c.target = &target;
    c.raw = &target;
    c.operation = std::string(operation);
    c.due = time_.time() + std::max(0.0f, delay);
    c.interval = interval;
    c.frameSet = time_.frameCount();
    calls_.push_back(std::move(c));
}

void DelayedCalls::cancel(const Component& target, std::string_view operation) {
    for (auto& c : calls_)
        if (c.raw == &target && c.operation == operation) c.cancelled = true;
}

void DelayedCalls::cancelAll(const Component& target) {
    for (auto& c : calls_)
        if (c.raw == &target) c.cancelled = true;
}

bool DelayedCalls::pending(const Component& target, std::string_view operation) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
        return !c.cancelled && c.raw == &target && c.target && c.operation == operation;
    });
}

void DelayedCalls::runDue() {
    // Calls added while running wait for a later frame.
    const std::size_t n = calls_.size();
    // Indexed because a called operation may add entries and move the vector's storage.
    for (std::size_t i = 0; i < n; ++i) {
        if (calls_[i].cancelled || time_.frameCount() <= calls_[i].frameSet) continue;
        if (time_.time() < calls_[i].due - 1e-9) continue;
        Component* target = calls_[i].target.get();
        if (!target) {
            calls_[i].cancelled = true;
            continue;
        }
        std::string op = calls_[i].operation;
        // Counts from the old due time, so late repeats catch up one per frame: due 1.0 with
        // interval 0.5, reached at 2.1, moves to 1.5, 2.0 and 2.5 over three frames.
        if (calls_[i].interval > 0)
            calls_[i].due += calls_[i].interval;
        else
            calls_[i].cancelled = true;
        const OperationInfo* info = target->type() ? target->type()->operation(op) : nullptr;
        if (!info || info->arg != ValueKind::None) {
            Log::warning("delayed call: " + target->object().path() + " has no operation '" + op +
                         "' without arguments");
            continue;
        }
        info->call(*target, Value{});
    }
    std::erase_if(calls_, [](const Call& c) { return c.cancelled || !c.target; });
}

}  // namespace engine
