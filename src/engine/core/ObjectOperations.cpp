/*
 * Turns an operation name from data into a call on an object. resolve looks in the built-in table
 * first and then through the components in order; the OperationTarget it returns is then given the
 * object, name and argument to make the call.
 */
#include "engine/core/ObjectOperations.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"

namespace engine {
namespace {

struct Op {
    std::string_view name;
    ValueKind arg;
};

// call repeats these names as branches, so a new entry needs one there too, or it would resolve
// and then do nothing.
constexpr Op kOps[] = {
    {"SetActive", ValueKind::Bool},
    {"Destroy", ValueKind::None},
    {"DestroyAfter", ValueKind::Float},
};

}  // namespace

OperationTarget ObjectOperations::resolve(Object& target, std::string_view name) {
    OperationTarget t;
    if (find(name, t.arg)) {
        t.objectOperation = true;
        return t;
    }
    for (Component* c : target.components()) {
        const ComponentType* type = c->type();
        if (const OperationInfo* op = type ? type->operation(name) : nullptr) {
            t.component = c;
            t.operation = op;
            t.arg = op->arg;
            return t;
        }
    }
    // No match: the target tests false, and calling it does nothing.
    return t;
}

void OperationTarget::call(Object& target, std::string_view name, const Value& argument) const {
    if (objectOperation)
        ObjectOperations::call(target, name, argument);
    else if (operation && component)
        operation->call(*component, argument);
}

bool ObjectOperations::find(std::string_view name, ValueKind& argKind) {
    for (auto& op : kOps)
        if (op.name == name) {
            argKind = op.arg;
            return true;
        }
    return false;
}

void ObjectOperations::call(Object& target, std::string_view name, const Value& arg) {
    if (name == "SetActive") {
        // The argument must already hold the kind listed in kOps, since std::get throws on
        // another.
        target.setActive(std::get<bool>(arg));
    } else if (name == "Destroy") {
        target.engine().destroy(target);
    } else if (name == "DestroyAfter") {
        target.engine().destroyAfter(target, std::get<float>(arg));
    }
}

}  // namespace engine
