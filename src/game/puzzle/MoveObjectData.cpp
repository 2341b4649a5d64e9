#include "game/puzzle/MoveObjectData.h"

#include "engine/core/Registry.h"
#include "game/puzzle/MoveObjectInPath.h"

PH_COMPONENT(MoveObjectData) {
    t.field("obj", &MoveObjectData::obj);
    t.field("path", &MoveObjectData::path);
    t.rule("path", [](const MoveObjectData& d) -> std::string {
        return d.path.empty() ? "a path needs at least one target" : std::string{};
    });
}

void MoveObjectData::onFirstFrame() {
    if (obj) obj->StartMoving(path);
}
