#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/util/EnumNames.h"

// A water or lava particle, or a stone. Lava that touches water turns to
// stone where the lava is; water or lava that touches a stone turns to stone.
class Fluid : public engine::Component {
public:
    enum class ObjectType { Fluid = 0, stone = 1 };

    ObjectType _objectType = ObjectType::Fluid;
    // Template of the stone made where a particle solidifies.
    std::string Stones;
    float waitTimeToDestroy = 0;
    engine::Ref<engine::Object> lavaEffect;

    // Once a particle has been chosen as the place of a stone it is spent:
    // one contact, one stone, and the stone made there never chooses it again.
    bool solidified() const { return solidified_; }

    void onFirstFrame() override;
    void onCollisionEntered2D(const engine::Contact& contact) override;

private:
    engine::Routine waitAndActiveStones(float waitTime, engine::Ref<engine::Object> go);
    // Claims go as the place of a stone; false when it already is one.
    static bool claim(engine::Object& go);

    bool solidified_ = false;
};

template <>
struct engine::EnumNames<Fluid::ObjectType> {
    static constexpr std::array<std::pair<Fluid::ObjectType, std::string_view>, 2> values{
        {{Fluid::ObjectType::Fluid, "Fluid"}, {Fluid::ObjectType::stone, "stone"}}};
};
