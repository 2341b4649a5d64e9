/*
 * Turns a kind into a fixed word for messages. The views point at string literals, so they stay
 * valid for the whole run.
 */
#include "engine/core/Value.h"

namespace engine {

std::string_view kindName(ValueKind kind) {
    switch (kind) {
        case ValueKind::None:
            return "none";
        case ValueKind::Bool:
            return "bool";
        case ValueKind::Int:
            return "int";
        case ValueKind::Float:
            return "float";
        case ValueKind::String:
            return "string";
        case ValueKind::Vector:
            return "vector";
        case ValueKind::ObjectRef:
            return "object";
        case ValueKind::ComponentRef:
            return "component";
    }
    // Reached only by a number cast from outside the enum.
    return "none";
}

}  // namespace engine
