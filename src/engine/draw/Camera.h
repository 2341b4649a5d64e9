#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/core/Component.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace engine {

class Engine;

// An orthographic view looking along +z from its object's position: nearer
// things have smaller z. The screen's aspect sets the visible width.
class Camera : public Component {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    // Half the visible height, in world units.
    float orthographicSize = 5;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    // Cameras draw from low depth to high, later ones over earlier ones.
    float depth = 0;
    // Bit per layer the camera draws; -1 draws all.
    int cullingMask = -1;

    // The active camera on an object tagged "MainCamera"; null when there is none.
    static Camera* main(Engine& engine);
    // Every active camera, in drawing order.
    static std::vector<Camera*> allByDepth(Engine& engine);

    float aspect() const;
    Vec2 viewSize() const;
    // Screen pixels (origin bottom left, y up) to the world, at depth z.
    Vec3 screenToWorld(Vec2 screen, float z = 0) const;
    Vec2 worldToScreen(Vec3 world) const;
    bool seesLayer(int layer) const;

    void SetOrthographicSize(float size) { orthographicSize = size; }
};

}  // namespace engine
