/*
 * Finds an operation by name, converts the argument to the kind it takes, and makes the call only
 * if both steps succeed.
 */
#include "engine/anim/TweenMessage.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectOperations.h"
#include "engine/core/Registry.h"

namespace engine {
namespace {

// The argument as the operation wants it, or false when it cannot take it.
bool coerce(const Value& in, ValueKind wanted, const OperationInfo* op, Value& out) {
    ValueKind have = kindOf(in);
    if (have == wanted) {
        out = in;
        return true;
    }
    // Int widens to float, 3 to 3.0, but a float for an int operation is refused.
    if (wanted == ValueKind::Float && have == ValueKind::Int) {
        out = static_cast<float>(std::get<int>(in));
        return true;
    }
    if (wanted == ValueKind::ComponentRef && have == ValueKind::ObjectRef && op &&
        op->pickComponent) {
        Object* o = std::get<Ref<Object>>(in).get();
        // An empty reference, or an object on which no component is picked, makes the send fail.
        Component* c = o ? op->pickComponent(*o) : nullptr;
        if (!c) return false;
        out = Ref<Component>(c);
        return true;
    }
    return false;
}

}  // namespace

bool TweenMessage::send(Object& target, std::string_view operation, const Value& argument) {
    OperationTarget t = ObjectOperations::resolve(target, operation);
    Value arg;
    // The lookup is tested first, so coerce runs only with a resolved operation.
    if (!t || !coerce(argument, t.arg, t.operation, arg)) return false;
    t.call(target, operation, arg);
    return true;
}

}  // namespace engine
