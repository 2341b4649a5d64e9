/*
 * Works out world position, rotation and scale by recursion up the parents, and turns world values
 * back into local ones when they are set. The hierarchy itself lives in the owning objects, so
 * parent and child queries go through them. Nothing is cached, so a world read costs more the
 * deeper the object sits.
 */
#include "engine/core/Transform.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace engine {

Transform* Transform::parent() const {
    Object* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

void Transform::setParent(Transform* newParent, bool keepWorld) {
    // Read before reparenting, since afterwards they would be derived from the new parent.
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    Vec3 worldScale = lossyScale();
    owner_.engine().reparent(owner_, newParent ? &newParent->object() : nullptr);
    if (keepWorld) {
        setPosition(worldPos);
        setRotation(worldRot);
        Vec3 ps = parent() ? parent()->lossyScale() : Vec3{1, 1, 1};
        // World scale 6 under a parent scaled by 2 becomes local 3; on an axis where the parent's
        // scale is 0 the world value is kept.
        auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
        localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y),
                       safeDiv(worldScale.z, ps.z)};
    }
}

std::vector<Transform*> Transform::children() const {
    std::vector<Transform*> out;
    for (Object* c : owner_.children()) out.push_back(&c->transform());
    return out;
}

std::size_t Transform::childCount() const {
    return owner_.children().size();
}

Transform* Transform::child(std::size_t index) const {
    auto kids = owner_.children();
    return index < kids.size() ? &kids[index]->transform() : nullptr;
}

Transform* Transform::find(std::string_view path) const {
    Object* o = owner_.findChild(path);
    return o ? &o->transform() : nullptr;
}

int Transform::siblingIndex() const {
    Object* p = owner_.parent();
    // A root reports 0, the same as a first child.
    if (!p) return 0;
    auto kids = p->children();
    for (std::size_t i = 0; i < kids.size(); ++i)
        if (kids[i] == &owner_) return static_cast<int>(i);
    return 0;
}

Vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(const Vec3& world) {
    const Transform* p = parent();
    localPosition_ = p ? p->inverseTransformPoint(world) : world;
}

Quat Transform::rotation() const {
    const Transform* p = parent();
    // Normalizing at each level keeps rounding errors from piling up along the chain.
    return p ? (p->rotation() * localRotation_).normalized() : localRotation_;
}

void Transform::setRotation(const Quat& world) {
    const Transform* p = parent();
    localRotation_ = p ? (p->rotation().inverse() * world).normalized() : world.normalized();
}

Vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? p->lossyScale().scaled(localScale_) : localScale_;
}

Vec3 Transform::transformPoint(const Vec3& local) const {
    // Scales first, then rotates, then moves: with scale 2, no rotation and position (5, 0, 0),
    // the point (1, 0, 0) lands at (7, 0, 0).
    return position() + rotation() * local.scaled(lossyScale());
}

Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
    // Undoes the steps of transformPoint in reverse order, so x = 7 in its example gives (7 - 5) /
    // 2 = 1.
    Vec3 d = rotation().inverse() * (world - position());
    Vec3 s = lossyScale();
    // A zero scale cannot be undone, so that axis gives 0 instead of a division by zero.
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {safeDiv(d.x, s.x), safeDiv(d.y, s.y), safeDiv(d.z, s.z)};
}

void Transform::lookAt(const Vec3& worldTarget) {
    setRotation(Quat::lookRotation(worldTarget - position()));
}

}  // namespace engine
