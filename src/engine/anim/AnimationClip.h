#pragma once

#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DataError.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Value.h"
#include "engine/math/Vec3.h"

namespace engine {

class DataLoader;

// A keyframed animation: local position, rotation (Euler degrees) and scale
// curves on the animated object or its children, interpolated linearly, and
// events that call operations by name at given times.
class AnimationClip {
public:
    enum class Property { Position, Rotation, Scale };

    struct Key {
        float time = 0;
        Vec3 value;
    };
    struct Curve {
        // Child path from the animated object; empty for the object itself.
        std::string path;
        Property property = Property::Position;
        std::vector<Key> keys;  // ascending times

        // Holds the first and last keys beyond the ends.
        Vec3 sample(float time) const;
    };
    struct Event {
        float time = 0;
        std::string operation;
        Value argument;
    };

    std::string name;
    float length = 1;  // seconds, more than 0
    bool loop = false;
    std::vector<Curve> curves;
    std::vector<Event> events;  // ascending times, each within [0, length]

    // The time within the clip after playing for t seconds.
    float clipTime(double t) const;

    // A clip written in data:
    //   {"length": 2, "loop": true,
    //    "curves": [{"path": "", "property": "rotation",
    //                "keys": [{"time": 0, "value": [0, 0, -60]}, {"time": 1, "value": [0, 0,
    //                60]}]}],
    //    "events": [{"time": 2, "call": "RoarAnimEnd", "arg": 1}]}
    // Mistakes go to ctx with their JSON pointers; null when there were any.
    static std::shared_ptr<const AnimationClip> read(const nlohmann::json& j,
                                                     const JsonPointer& pointer, LoadContext& ctx,
                                                     std::string name);
    // A clip file ("Animators/Clips/PiaIdle") or a clip of a controller file
    // ("Animators/Pia#Idle").
    static std::shared_ptr<const AnimationClip> load(DataLoader& loader, std::string_view path,
                                                     std::vector<DataError>& errors);
};

// Shared by the animator readers: reports keys of an object that the reader does not know.
bool checkDataKeys(const nlohmann::json& j, const JsonPointer& pointer, LoadContext& ctx,
                   std::initializer_list<std::string_view> known);
// The loader of the engine a load is building for.
DataLoader* loaderFor(const LoadContext& ctx);

// A field holding a clip, written as a path (see AnimationClip::load) or inline.
template <>
struct FieldCodec<std::shared_ptr<const AnimationClip>> {
    static bool read(const nlohmann::json& j, const JsonPointer& p, LoadContext& ctx,
                     std::shared_ptr<const AnimationClip>& out);
    static void schema(nlohmann::json& out);
};

}  // namespace engine
