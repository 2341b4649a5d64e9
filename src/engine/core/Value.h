/*
 * Pairs a variant with an enum that labels its alternatives, so callers can switch on what a value
 * holds.
 */
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"

namespace engine {

class Component;
class Object;

// The one argument a data-configured call may carry.
enum class ValueKind { None, Bool, Int, Float, String, Vector, ObjectRef, ComponentRef };

using Value =
    std::variant<std::monostate, bool, int, float, std::string, Vec3, Ref<Object>, Ref<Component>>;

// Both lists must keep the same order: a float has index 3, which is Float.
inline ValueKind kindOf(const Value& v) {
    return static_cast<ValueKind>(v.index());
}
std::string_view kindName(ValueKind kind);

}  // namespace engine
