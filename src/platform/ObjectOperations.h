#pragma once

#include <string_view>

#include "platform/Value.h"

namespace engine {

class Object;

// Operations that data may call on any scene object, whatever its components.
class ObjectOperations {
public:
    // The argument kind the operation takes, or nothing if there is no such operation.
    static bool find(std::string_view name, ValueKind& argKind);
    static void call(Object& target, std::string_view name, const Value& arg);
};

}  // namespace engine
