#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/DataError.h"
#include "engine/core/LoadContext.h"

namespace engine {

class DataLoader;

// The state machine an Animator plays: parameters, states with their clips, and
// transitions chosen by conditions on the parameters. Read from data, then shared
// read-only by every animator that plays it.
//
//   {"parameters": [{"name": "State", "type": "int"}, {"name": "Roar", "type": "trigger"}],
//    "clips": {"Idle": {...}, "Roar": {...}},
//    "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Roar", "clip": "Roar", "speed": 1}],
//    "defaultState": "Idle",
//    "transitions": [
//      {"from": "any", "to": "Roar", "conditions": [{"parameter": "Roar"}]},
//      {"from": "Roar", "to": "Idle", "exitTime": 1, "duration": 0.25}]}
//
// Condition modes: "equals", "notEquals" (int); "greater", "less" (int, float);
// "true", "false" (bool; "true" when left out); "trigger" (trigger; the default).
// "exitTime" holds a transition back until the state has played that fraction of
// its clip; "duration" crossfades over that many seconds. A transition from "any"
// state skips the state it leads to unless "canTransitionToSelf" is true, so a
// held condition does not restart that state every frame.
class AnimatorController {
public:
    enum class ParameterType { Int, Float, Bool, Trigger };
    enum class ConditionMode { Equals, NotEquals, Greater, Less, True, False, Trigger };

    struct Parameter {
        std::string name;
        ParameterType type = ParameterType::Bool;
        float defaultValue = 0;
    };
    struct Condition {
        int parameter = 0;  // index into parameters
        ConditionMode mode = ConditionMode::True;
        float threshold = 0;
    };
    struct Transition {
        static constexpr int kAnyState = -1;
        int from = kAnyState;
        int to = 0;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 0;
        float duration = 0;
        bool canTransitionToSelf = false;
    };
    struct State {
        std::string name;
        std::shared_ptr<const AnimationClip> clip;  // may be empty: a state that holds the pose
        float speed = 1;
    };

    std::vector<Parameter> parameters;
    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips;
    std::vector<State> states;
    std::vector<Transition> transitions;
    int defaultState = 0;

    int findState(std::string_view name) const;
    int findParameter(std::string_view name) const;
    // A copy whose states play the replacement clips in place of the clips of those names.
    std::shared_ptr<const AnimatorController> withClips(
        const std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>>&
            replacements) const;

    // Mistakes go to ctx with their JSON pointers; null when there were any.
    static std::shared_ptr<const AnimatorController> read(const nlohmann::json& j,
                                                          const JsonPointer& pointer,
                                                          LoadContext& ctx);
    // A controller file such as "Animators/Needle".
    static std::shared_ptr<const AnimatorController> load(DataLoader& loader, std::string_view path,
                                                          std::vector<DataError>& errors);
};

}  // namespace engine
