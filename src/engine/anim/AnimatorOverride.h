#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/DataError.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/LoadContext.h"

namespace engine {

class DataLoader;

// A controller played with some of its clips swapped, by clip name: the same
// states, parameters and transitions, other motion. In data:
//   {"base": "Animators/Teacher", "clips": {"Walk": "Animators/Clips/TeacherRun",
//                                           "Idle": {...inline clip...}}}
class AnimatorOverride {
public:
    AnimatorOverride() = default;
    explicit AnimatorOverride(std::shared_ptr<const AnimatorController> base)
        : base_(std::move(base)) {}

    const std::shared_ptr<const AnimatorController>& base() const { return base_; }
    // False (and nothing changes) when the base has no clip of that name.
    bool setClip(const std::string& name, std::shared_ptr<const AnimationClip> clip);
    const std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>>& clips() const {
        return clips_;
    }
    bool empty() const { return !base_; }
    // The controller an animator plays: the base with the swaps made.
    std::shared_ptr<const AnimatorController> controller() const;

    // Mistakes go to ctx with their JSON pointers; empty when there were any.
    static AnimatorOverride read(const nlohmann::json& j, const JsonPointer& pointer,
                                 LoadContext& ctx, DataLoader& loader);
    static AnimatorOverride load(DataLoader& loader, std::string_view path,
                                 std::vector<DataError>& errors);
    // Whether a data document is an override rather than a controller.
    static bool describes(const nlohmann::json& j) { return j.is_object() && j.contains("base"); }

private:
    std::shared_ptr<const AnimatorController> base_;
    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips_;
};

// A field holding an override, written as the path of an override file or inline.
template <>
struct FieldCodec<AnimatorOverride> {
    static bool read(const nlohmann::json& j, const JsonPointer& p, LoadContext& ctx,
                     AnimatorOverride& out);
    static void schema(nlohmann::json& out);
};

}  // namespace engine
