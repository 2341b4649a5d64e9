/*
 * Picks out the cameras in use and converts between screen pixels and world units for an
 * orthographic view. Both conversions go through viewSize, whose width follows the screen's
 * current aspect, so they undo each other in x and y as long as neither the screen nor the camera
 * changes in between.
 */
#include "engine/draw/Camera.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/device/Screen.h"

namespace engine {

Camera* Camera::main(Engine& engine) {
    // Asked many times a frame: the cameras' own list first. Only where several are tagged
    // does the tree's order choose, as the walk below does.
    Camera* only = nullptr;
    int tagged = 0;
    for (Camera* c : engine.liveComponents<Camera>())
        if (c->isActiveAndEnabled() && c->object().tag() == kMainCameraTag) {
            only = c;
            ++tagged;
        }
    if (tagged <= 1) return only;
    for (Object* o : engine.findAllWithTag(kMainCameraTag))
        for (Camera* c : o->getComponents<Camera>())
            if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allByDepth(Engine& engine) {
    std::vector<Camera*> out;
    for (Camera* c : engine.findComponents<Camera>())
        if (c->isActiveAndEnabled()) out.push_back(c);
    // Stable, so cameras of equal depth keep the order in which findComponents gave them.
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

float Camera::aspect() const {
    return Screen::aspect();
}

Vec2 Camera::viewSize() const {
    return {2 * orthographicSize * aspect(), 2 * orthographicSize};
}

Vec3 Camera::screenToWorld(Vec2 screen, float z) const {
    Vec3 eye = transform().position();
    Vec2 px = Screen::size();
    Vec2 view = viewSize();
    // With orthographicSize 5 on a 1080 by 1920 screen the view is 5.625 by 10 units, so pixel
    // (1080, 960) lands 2.8125 to the right of the eye and level with it.
    return {eye.x + (screen.x / px.x - 0.5f) * view.x, eye.y + (screen.y / px.y - 0.5f) * view.y,
            z};
}

Vec2 Camera::worldToScreen(Vec3 world) const {
    Vec3 eye = transform().position();
    Vec2 px = Screen::size();
    Vec2 view = viewSize();
    // A view of no width or height would divide by zero below.
    if (view.x == 0 || view.y == 0) return {};
    return {((world.x - eye.x) / view.x + 0.5f) * px.x, ((world.y - eye.y) / view.y + 0.5f) * px.y};
}

bool Camera::seesLayer(int layer) const {
    // The range is checked first because shifting by a negative count or by 32 is undefined. A
    // mask of 5 sees layers 0 and 2.
    return layer >= 0 && layer < 32 &&
           (static_cast<unsigned>(cullingMask) & (1u << static_cast<unsigned>(layer))) != 0;
}

PH_COMPONENT(Camera) {
    t.field("orthographicSize", &Camera::orthographicSize);
    t.field("backgroundColor", &Camera::backgroundColor);
    t.field("depth", &Camera::depth);
    t.field("cullingMask", &Camera::cullingMask);
    t.op("SetOrthographicSize", &Camera::SetOrthographicSize);
}

}  // namespace engine
