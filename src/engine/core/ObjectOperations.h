#pragma once

#include <string_view>

#include "engine/core/Value.h"

namespace engine {

class Component;
class Object;
struct OperationInfo;

// Where a call by name lands on an object: one of the object's own operations, or
// the first component that has an operation of that name.
struct OperationTarget {
    bool objectOperation = false;
    Component* component = nullptr;
    const OperationInfo* operation = nullptr;
    ValueKind arg = ValueKind::None;

    explicit operator bool() const { return objectOperation || operation; }
    void call(Object& target, std::string_view name, const Value& argument) const;
};

// Operations that data may call on any scene object, whatever its components.
class ObjectOperations {
public:
    static OperationTarget resolve(Object& target, std::string_view name);
    // The argument kind the operation takes, or nothing if there is no such operation.
    static bool find(std::string_view name, ValueKind& argKind);
    static void call(Object& target, std::string_view name, const Value& arg);
};

}  // namespace engine
