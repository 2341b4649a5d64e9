#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "engine/physics/Collider3D.h"
#include "engine/util/EnumNames.h"

namespace engine {

enum class CapsuleAxis { X, Y, Z };

template <>
struct EnumNames<CapsuleAxis> {
    static constexpr std::array<std::pair<CapsuleAxis, std::string_view>, 3> values{
        {{CapsuleAxis::X, "X"}, {CapsuleAxis::Y, "Y"}, {CapsuleAxis::Z, "Z"}}};
};

// A character's usual body: height is the whole length, round ends included.
// Along Z it is seen end on, as a circle.
class CapsuleCollider : public Collider3D {
public:
    float radius = 0.5f;
    float height = 2;
    CapsuleAxis direction = CapsuleAxis::Y;

    void setRadius(float value);
    void setHeight(float value);
    void shapes(std::vector<PhysicsShape>& out) const override;
};

}  // namespace engine
