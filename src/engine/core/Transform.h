/*
 * Stores only local values; world getters climb the parents, and world setters convert back to
 * local through the current parent. An object without a parent uses its local values as its world
 * values. Moving a parent therefore carries its descendants along without touching what they
 * store.
 */
#pragma once

#include <string_view>
#include <vector>

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace engine {

class Object;

// Position, rotation and scale of a scene object relative to its parent.
// World values are derived from the chain of parents on each read.
class Transform {
public:
    explicit Transform(Object& owner) : owner_(owner) {}

    Object& object() const { return owner_; }
    Transform* parent() const;
    // Reparents the object; with keepWorld the world position and rotation stay put.
    void setParent(Transform* parent, bool keepWorld = true);
    std::vector<Transform*> children() const;
    std::size_t childCount() const;
    // Null when the index is out of range.
    Transform* child(std::size_t index) const;
    Transform* find(std::string_view path) const;
    int siblingIndex() const;

    const Vec3& localPosition() const { return localPosition_; }
    void setLocalPosition(const Vec3& p) { localPosition_ = p; }
    const Quat& localRotation() const { return localRotation_; }
    void setLocalRotation(const Quat& q) { localRotation_ = q.normalized(); }
    const Vec3& localScale() const { return localScale_; }
    void setLocalScale(const Vec3& s) { localScale_ = s; }
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(const Vec3& e) { localRotation_ = Quat::euler(e); }

    Vec3 position() const;
    void setPosition(const Vec3& world);
    Quat rotation() const;
    void setRotation(const Quat& world);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(const Vec3& e) { setRotation(Quat::euler(e)); }
    // Combines the scales axis by axis and ignores rotation between levels, so it is only
    // approximate under rotated parents with uneven scale.
    Vec3 lossyScale() const;

    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;
    Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }
    Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
    Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }
    // The delta runs along the world axes, not the object's own.
    void translate(const Vec3& worldDelta) { setPosition(position() + worldDelta); }
    void lookAt(const Vec3& worldTarget);

private:
    Object& owner_;
    Vec3 localPosition_;
    Quat localRotation_;
    // Starts at 1, since a scale of 0 would collapse the children's positions onto this object.
    Vec3 localScale_{1, 1, 1};
};

}  // namespace engine
