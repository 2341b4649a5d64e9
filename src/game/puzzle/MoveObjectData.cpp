/*
 * Hands the path from level data to the mover on the first frame; an unset mover is skipped.
 */
#include "game/puzzle/MoveObjectData.h"

#include "engine/core/AuthoringCheck.h"
#include "engine/core/Registry.h"
#include "game/puzzle/MoveObjectInPath.h"

PH_COMPONENT(MoveObjectData) {
    t.field("obj", &MoveObjectData::obj);
    t.field("path", &MoveObjectData::path);
}

void MoveObjectData::onFirstFrame() {
    if (obj) obj->StartMoving(path);
}

// Reports an empty path at authoring time, since at run time the mover just stays put.
void MoveObjectData::checkAuthoring(engine::AuthoringCheck& check) const {
    if (path.empty()) check.error("a path needs at least one target", "path");
}
