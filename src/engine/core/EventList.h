#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Value.h"

namespace engine {

class Component;
class Object;
struct OperationInfo;

// A call configured in data: an operation by name on a target object (or on
// one of its components), with at most one argument.
struct EventEntry {
    Ref<Object> target;
    std::string componentType;  // empty: the object itself, or its first component with the op
    std::string operation;
    Value argument;
    // Resolved at load time: which component the call lands on (null: the object).
    Ref<Component> component;
    bool objectOperation = false;
};

// A bound event list: data entries plus listeners added at run time.
class EventList {
public:
    std::vector<EventEntry> entries;

    void invoke() const;
    void addListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void removeAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }
    bool empty() const { return entries.empty() && listeners_.empty(); }

private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace engine
