#pragma once

#include <string_view>

#include "engine/core/Value.h"

namespace engine {

class Object;

// Calls an operation by name on an object, the way tween completions and
// animation events reach game code: an object operation (SetActive...), else
// the first component whose registered type has the operation, as bound event
// lists bind. An int argument reaches a float operation; an object argument
// reaches a component operation through the component it carries.
class TweenMessage {
public:
    // False when nothing on the object takes this operation with this argument.
    static bool send(Object& target, std::string_view operation, const Value& argument = {});
};

}  // namespace engine
