/*
 * A capsule collider for the TwoD world, with the axis it lies along and the text names of that
 * axis.
 */
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "engine/physics/Collider2D.h"
#include "engine/util/EnumNames.h"
#include "engine/math/Vec2.h"

namespace engine {

enum class CapsuleDirection2D { Vertical, Horizontal };

// A new direction needs its own entry here and a larger array size.
template <>
struct EnumNames<CapsuleDirection2D> {
    static constexpr std::array<std::pair<CapsuleDirection2D, std::string_view>, 2> values{
        {{CapsuleDirection2D::Vertical, "Vertical"},
         {CapsuleDirection2D::Horizontal, "Horizontal"}}};
};

// A box with round ends; size is the whole extent, round ends included.
class CapsuleCollider2D : public Collider2D {
public:
    Vec2 size{0.5f, 1};
    // Set on its own, not worked out from which side of size is longer.
    CapsuleDirection2D direction = CapsuleDirection2D::Vertical;

    void setSize(const Vec2& value);
    void shapes(std::vector<PhysicsShape>& out) const override;
};

}  // namespace engine
