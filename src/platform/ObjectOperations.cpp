/*
 * Offers named operations that act on an object itself. find looks a name up in kOps and reports
 * the argument kind it takes, while call compares names on its own, so a new operation must be
 * added in both places.
 */
#include "platform/ObjectOperations.h"

#include <string>

#include "platform/Engine.h"
#include "platform/Object.h"

namespace engine {
namespace {

struct Op {
    std::string_view name;
    ValueKind arg;
};

constexpr Op kOps[] = {
    {"SetActive", ValueKind::Bool},
    {"Destroy", ValueKind::None},
    {"DestroyAfter", ValueKind::Float},
};

}  // namespace

bool ObjectOperations::find(std::string_view name, ValueKind& argKind) {
    for (auto& op : kOps)
        if (op.name == name) {
            argKind = op.arg;
            return true;
        }
    // argKind keeps its old value here, so it means something only after a true result.
    return false;
}

void ObjectOperations::call(Object& target, std::string_view name, const Value& arg) {
    if (name == "SetActive") {
        // std::get throws when the argument holds another type, so its kind must match the one in
        // kOps.
        target.setActive(std::get<bool>(arg));
    } else if (name == "Destroy") {
        target.engine().destroy(target);
    } else if (name == "DestroyAfter") {
        target.engine().destroyAfter(target, std::get<float>(arg));
    }
}

}  // namespace engine
