#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Component;
class Time;

// A component's own calls after a delay of game time (Component::invoke), each under the key
// that names its method, and run only while the component lives.
class DelayedCalls {
public:
    explicit DelayedCalls(const Time& time) : time_(time) {}

    void add(Component& target, const void* key, std::function<void()> call, float delay,
             float interval);
    void cancel(const Component& target, const void* key);
    void cancelAll(const Component& target);
    bool pending(const Component& target, const void* key) const;
    void runDue();
    std::size_t count() const { return calls_.size(); }

private:
    struct Call {
        Ref<Component> target;
        const Component* raw = nullptr;
        const void* key = nullptr;
        std::function<void()> call;
        double due = 0;
        float interval = 0;
        std::uint64_t frameSet = 0;
        bool cancelled = false;
    };
    const Time& time_;
    std::vector<Call> calls_;
};

}  // namespace engine
