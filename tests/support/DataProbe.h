/*
 * Defines a component, with an enum and a struct of its own, that gives loading tests one target
 * for many kinds of field.
 */
#pragma once

#include <vector>

#include "LifecycleProbe.h"
#include "engine/math/Color.h"
#include "engine/core/EventList.h"
#include "engine/core/Registry.h"

enum class Mood { Calm = 0, Cross = 1 };

template <>
struct engine::EnumNames<Mood> {
    // The size is written out, so a new mood needs a larger number here as well as a new pair; too
    // many initialisers do not compile.
    static constexpr std::array<std::pair<Mood, std::string_view>, 2> values{
        {{Mood::Calm, "Calm"}, {Mood::Cross, "Cross"}}};
};

struct Spot {
    Mood mood = Mood::Calm;
    engine::Ref<engine::Object> at;
};
PH_STRUCT_DECLARE(Spot);

// A component with a field of every kind the loader knows.
class DataProbe : public engine::Component {
public:
    engine::Ref<engine::Object> target;
    engine::Ref<LifecycleProbe> probe;
    std::vector<engine::Ref<engine::Object>> objects;
    std::vector<float> delays;
    Mood mood = Mood::Calm;
    engine::Color tint;
    engine::Vec3 where;
    std::vector<Spot> spots;
    engine::EventList onFire;

    void Fire() { onFire.invoke(); }
    void SetMood(Mood m) { mood = m; }
};
