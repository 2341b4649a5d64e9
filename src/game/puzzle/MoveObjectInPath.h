#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

// Carries an object through a list of points, one leg after another, and round
// again when it loops.
class MoveObjectInPath : public engine::Component {
public:
    engine::Ref<engine::Object> moveItem;
    std::vector<engine::Ref<engine::Object>> targets;
    float moveTime = 1;
    bool isRotate = false;
    bool isLoop = false;
    int currentTarget = 0;

    void StartMoving(const std::vector<engine::Ref<engine::Object>>& path);
    // Called by name when a leg's tween ends; public only for that.
    void OnTargetReached();

private:
    void MoveToTarget();
    void RotateToTarget();
    // The target being approached, or null when the path has none there (or it is gone).
    engine::Object* target() const;
};
