/*
 * Holds the queue of named calls: entries go in through add, get flagged by the cancel methods,
 * and run and leave in runDue, which Engine calls once per frame.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Component;
class Time;

// Calls of registered operations by name after a delay of game time.
class DelayedCalls {
public:
    explicit DelayedCalls(const Time& time) : time_(time) {}

    void add(Component& target, std::string_view operation, float delay, float interval);
    void cancel(const Component& target, std::string_view operation);
    void cancelAll(const Component& target);
    bool pending(const Component& target, std::string_view operation) const;
    void runDue();
    // Includes cancelled entries until the next runDue sweeps them out.
    std::size_t count() const { return calls_.size(); }

private:
    struct Call {
        Ref<Component> target;
        // Only compared as an address, never dereferenced.
        const Component* raw = nullptr;
        std::string operation;
        double due = 0;
        float interval = 0;
        std::uint64_t frameSet = 0;
        bool cancelled = false;
    };
    const Time& time_;
    std::vector<Call> calls_;
};

}  // namespace engine
