/*
 * Builds a controller from JSON and checks it, so that the running animator can use plain indexes.
 * Reading goes through parameters, clips, states, default state and transitions in that order,
 * because later sections look up names from earlier ones; transitions and conditions keep them as
 * list positions. A mistake is reported at its place and reading goes on, so one load can show
 * many of them, and a controller comes out only if no error was added. The result is shared as
 * const, and withClips makes a changed copy instead of editing it.
 */
#include "engine/anim/AnimatorController.h"

#include <nlohmann/json.hpp>

#include "engine/core/DataLoader.h"
#include "engine/core/FieldCodec.h"

namespace engine {
namespace {

using json = nlohmann::json;
using Controller = AnimatorController;

// Leaves out as it was on failure. Names must match exactly, including case.
bool readParameterType(const json& j, const JsonPointer& p, LoadContext& ctx,
                       Controller::ParameterType& out) {
    static const std::pair<std::string_view, Controller::ParameterType> kNames[] = {
        {"int", Controller::ParameterType::Int},
        {"float", Controller::ParameterType::Float},
        {"bool", Controller::ParameterType::Bool},
        {"trigger", Controller::ParameterType::Trigger},
    };
    if (j.is_string())
        for (auto& [n, v] : kNames)
            if (j.get<std::string>() == n) {
                out = v;
                return true;
            }
    ctx.error(p, "expected one of int, float, bool, trigger");
    return false;
}

bool readMode(const json& j, const JsonPointer& p, LoadContext& ctx,
              Controller::ConditionMode& out) {
    static const std::pair<std::string_view, Controller::ConditionMode> kNames[] = {
        {"equals", Controller::ConditionMode::Equals},
        {"notEquals", Controller::ConditionMode::NotEquals},
        {"greater", Controller::ConditionMode::Greater},
        {"less", Controller::ConditionMode::Less},
        {"true", Controller::ConditionMode::True},
        {"false", Controller::ConditionMode::False},
        {"trigger", Controller::ConditionMode::Trigger},
    };
    if (j.is_string())
        for (auto& [n, v] : kNames)
            if (j.get<std::string>() == n) {
                out = v;
                return true;
            }
    ctx.error(p, "expected one of equals, notEquals, greater, less, true, false, trigger");
    return false;
}

// Pairs modes with types to suit Animator::holds, which rounds both sides for equality: on a
// float, 0.4 would equal 0, so equality is for ints only. Triggers have a mode of their own
// because Animator::take clears the parameters of Trigger conditions.
bool modeFits(Controller::ConditionMode mode, Controller::ParameterType type) {
    using M = Controller::ConditionMode;
    using T = Controller::ParameterType;
    switch (mode) {
        case M::Equals:
        case M::NotEquals:
            return type == T::Int;
        case M::Greater:
        case M::Less:
            return type == T::Int || type == T::Float;
        case M::True:
        case M::False:
            return type == T::Bool;
        case M::Trigger:
            return type == T::Trigger;
    }
    return false;
}

// Appends to c.parameters, whose positions become the indexes stored in conditions. A refused
// entry shifts the positions after it, which does not matter because its error makes read return
// null.
void readParameters(const json& j, const JsonPointer& p, LoadContext& ctx, Controller& c) {
    if (!j.is_array()) {
        ctx.error(p, "expected an array of parameters, found " + describeJsonType(j));
        return;
    }
    for (std::size_t i = 0; i < j.size(); ++i) {
        const json& e = j[i];
        const JsonPointer ip = p.index(i);
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string() ||
            !e.contains("type")) {
            ctx.error(ip, "expected a parameter {\"name\": ..., \"type\": ...}");
            continue;
        }
        checkDataKeys(e, ip, ctx, {"name", "type", "default"});
        Controller::Parameter param;
        param.name = e["name"].get<std::string>();
        if (c.findParameter(param.name) >= 0) {
            ctx.error(ip.child("name"), "parameter '" + param.name + "' appears twice");
            continue;
        }
        if (!readParameterType(e["type"], ip.child("type"), ctx, param.type)) continue;
        if (e.contains("default")) {
            const json& d = e["default"];
            const JsonPointer dp = ip.child("default");
            using T = Controller::ParameterType;
            // All types share one float: true is stored as 1 and false as 0. A trigger whose
            // default is true starts out set.
            if (param.type == T::Bool || param.type == T::Trigger) {
                bool b = false;
                if (FieldCodec<bool>::read(d, dp, ctx, b)) param.defaultValue = b ? 1.0f : 0.0f;
            } else if (param.type == T::Int) {
                int n = 0;
                if (FieldCodec<int>::read(d, dp, ctx, n))
                    param.defaultValue = static_cast<float>(n);
            } else {
                FieldCodec<float>::read(d, dp, ctx, param.defaultValue);
            }
        }
        // Also reached when the default could not be read, so that conditions on this parameter
        // still resolve and do not add a misleading error.
        c.parameters.push_back(std::move(param));
    }
}

// Needs c.clips to be filled from the clips section first. States are added in order and an inline
// clip joins c.clips, so a later state may name it but an earlier one may not.
void readStates(const json& j, const JsonPointer& p, LoadContext& ctx, Controller& c) {
    if (!j.is_array() || j.empty()) {
        ctx.error(p, "expected an array of at least one state");
        return;
    }
    for (std::size_t i = 0; i < j.size(); ++i) {
        const json& e = j[i];
        const JsonPointer ip = p.index(i);
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string()) {
            ctx.error(ip, "expected a state {\"name\": ..., \"clip\": ...}");
            continue;
        }
        checkDataKeys(e, ip, ctx, {"name", "clip", "speed"});
        Controller::State state;
        state.name = e["name"].get<std::string>();
        // readStateName turns this word into kAnyState, so a state of that name could not be a
        // transition's source.
        if (state.name == "any") {
            ctx.error(ip.child("name"), "'any' names every state in transitions");
            continue;
        }
        if (c.findState(state.name) >= 0) {
            ctx.error(ip.child("name"), "state '" + state.name + "' appears twice");
            continue;
        }
        if (e.contains("clip")) {
            const json& clip = e["clip"];
            const JsonPointer cp = ip.child("clip");
            if (clip.is_string()) {
                auto it = c.clips.find(clip.get<std::string>());
                if (it == c.clips.end())
                    ctx.error(cp, "no clip named '" + clip.get<std::string>() + "'");
                else
                    state.clip = it->second;
            } else if (clip.is_object()) {
                // An inline clip takes the state's name, so overrides can still swap it.
                state.clip = AnimationClip::read(clip, cp, ctx, state.name);
                if (state.clip) c.clips.emplace(state.name, state.clip);
            } else if (!clip.is_null()) {
                ctx.error(cp, "expected a clip name or a clip object");
            }
        }
        if (e.contains("speed"))
            FieldCodec<float>::read(e["speed"], ip.child("speed"), ctx, state.speed);
        // A state with no clip, a null clip or a refused clip is added too. Without a clip it
        // poses nothing and counts as 1 s long for exit times; after an error it only lets
        // transitions resolve.
        c.states.push_back(std::move(state));
    }
}

// Returns a position in c.states, kAnyState, or -2 after reporting an error. Where 'any' is not
// allowed it is looked up like other names and not found, since readStates refuses it.
int readStateName(const json& j, const JsonPointer& p, LoadContext& ctx, const Controller& c,
                  bool anyAllowed) {
    if (j.is_string()) {
        std::string name = j.get<std::string>();
        if (anyAllowed && name == "any") return Controller::Transition::kAnyState;
        if (int s = c.findState(name); s >= 0) return s;
        ctx.error(p, "no state named '" + name + "'");
    } else {
        ctx.error(p, "expected a state name");
    }
    return -2;
}

// Needs c.parameters to be complete. Only conditions that pass the checks are added, so
// Animator::holds can use their indexes directly.
void readConditions(const json& j, const JsonPointer& p, LoadContext& ctx, const Controller& c,
                    Controller::Transition& t) {
    if (!j.is_array()) {
        ctx.error(p, "expected an array of conditions, found " + describeJsonType(j));
        return;
    }
    for (std::size_t i = 0; i < j.size(); ++i) {
        const json& e = j[i];
        const JsonPointer ip = p.index(i);
        if (!e.is_object() || !e.contains("parameter") || !e["parameter"].is_string()) {
            ctx.error(ip,
                      "expected a condition {\"parameter\": ..., \"mode\": ..., \"value\": ...}");
            continue;
        }
        checkDataKeys(e, ip, ctx, {"parameter", "mode", "value"});
        Controller::Condition cond;
        cond.parameter = c.findParameter(e["parameter"].get<std::string>());
        if (cond.parameter < 0) {
            ctx.error(ip.child("parameter"),
                      "no parameter named '" + e["parameter"].get<std::string>() + "'");
            continue;
        }
        const auto type = c.parameters[static_cast<std::size_t>(cond.parameter)].type;
        // The mode may be left out where the type suggests one: a bool is tested for true, a
        // trigger for being set. Testing a bool for false, or a number at all, needs a written
        // mode.
        if (e.contains("mode")) {
            if (!readMode(e["mode"], ip.child("mode"), ctx, cond.mode)) continue;
        } else if (type == Controller::ParameterType::Bool) {
            cond.mode = Controller::ConditionMode::True;
        } else if (type == Controller::ParameterType::Trigger) {
            cond.mode = Controller::ConditionMode::Trigger;
        } else {
            ctx.error(ip.child("mode"), "a number parameter needs a mode");
            continue;
        }
        if (!modeFits(cond.mode, type)) {
            ctx.error(ip.child("mode"), "this mode does not fit the parameter's type");
            continue;
        }
        using M = Controller::ConditionMode;
        const bool numeric = cond.mode == M::Equals || cond.mode == M::NotEquals ||
                             cond.mode == M::Greater || cond.mode == M::Less;
        if (numeric) {
            if (!e.contains("value")) {
                ctx.error(ip.child("value"), "this mode needs a value");
                continue;
            }
            // An int threshold is read through the int codec and then stored as a float, like the
            // parameter value it is compared with: 3 becomes 3.0.
            if (type == Controller::ParameterType::Int) {
                int n = 0;
                if (!FieldCodec<int>::read(e["value"], ip.child("value"), ctx, n))
                    continue;
                cond.threshold = static_cast<float>(n);
            } else if (!FieldCodec<float>::read(e["value"], ip.child("value"), ctx,
                                                cond.threshold)) {
                continue;
            }
        } else if (e.contains("value")) {
            // Refused rather than ignored: mode true with value false would otherwise look like a
            // test for false but act as one for true.
            ctx.error(ip.child("value"), "this mode takes no value");
            continue;
        }
        t.conditions.push_back(cond);
    }
}

// List order is kept and matters, because Animator::choose takes the first ready transition.
void readTransitions(const json& j, const JsonPointer& p, LoadContext& ctx, Controller& c) {
    if (!j.is_array()) {
        ctx.error(p, "expected an array of transitions, found " + describeJsonType(j));
        return;
    }
    for (std::size_t i = 0; i < j.size(); ++i) {
        const json& e = j[i];
        const JsonPointer ip = p.index(i);
        if (!e.is_object() || !e.contains("from") || !e.contains("to")) {
            ctx.error(ip, "expected a transition {\"from\": ..., \"to\": ...}");
            continue;
        }
        checkDataKeys(e, ip, ctx,
                      {"from", "to", "conditions", "exitTime", "duration", "canTransitionToSelf"});
        Controller::Transition t;
        t.from = readStateName(e["from"], ip.child("from"), ctx, c, true);
        t.to = readStateName(e["to"], ip.child("to"), ctx, c, false);
        // Both ends are read before this test, so two wrong names give two errors.
        if (t.from == -2 || t.to == -2) continue;
        if (e.contains("conditions"))
            readConditions(e["conditions"], ip.child("conditions"), ctx, c, t);
        if (e.contains("exitTime")) {
            // Set even when the number turns out bad, so the check for conditions or an exit time
            // below does not add a second error.
            t.hasExitTime = true;
            const JsonPointer ep = ip.child("exitTime");
            // Counted in clip lengths: 0.5 on a 2 s clip is reached at 1 s of state time, and 1.5
            // halfway through the second pass.
            if (FieldCodec<float>::read(e["exitTime"], ep, ctx, t.exitTime) && t.exitTime < 0)
                ctx.error(ep, "an exit time may not be negative");
        }
        if (e.contains("duration")) {
            const JsonPointer dp = ip.child("duration");
            if (FieldCodec<float>::read(e["duration"], dp, ctx, t.duration) && t.duration < 0)
                ctx.error(dp, "a duration may not be negative");
        }
        if (e.contains("canTransitionToSelf"))
            FieldCodec<bool>::read(e["canTransitionToSelf"],
                                   ip.child("canTransitionToSelf"), ctx,
                                   t.canTransitionToSelf);
        // Without either, Animator::choose would find the transition ready at once, since all_of
        // over no conditions is true.
        if (t.conditions.empty() && !t.hasExitTime)
            ctx.error(ip, "a transition needs conditions or an exit time");
        c.transitions.push_back(std::move(t));
    }
}

}  // namespace

int AnimatorController::findState(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

// The position is also the parameter's index in Animator::params_, since setController copies the
// declared parameters in this order.
int AnimatorController::findParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

// Returns a copy with clips swapped by name; names the controller lacks are skipped. States,
// parameters and transitions keep their positions and names, so an animator moving to the copy
// stays in its state with its parameter values. Clips that are not replaced are shared with this
// controller.
std::shared_ptr<const AnimatorController> AnimatorController::withClips(
    const std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>>& replacements)
    const {
    auto copy = std::make_shared<AnimatorController>(*this);
    for (auto& [name, clip] : replacements) {
        auto it = copy->clips.find(name);
        if (it == copy->clips.end()) continue;
        // States hold the clip itself, not its name, so they are found by comparing pointers; the
        // old pointer is saved before the map entry is overwritten. If 'Idle' and 'Wait' both use
        // the clip being replaced, both change.
        auto old = it->second;
        it->second = clip;
        for (State& s : copy->states)
            if (s.clip == old) s.clip = clip;
    }
    return copy;
}

std::shared_ptr<const AnimatorController> AnimatorController::read(const json& j,
                                                                   const JsonPointer& p,
                                                                   LoadContext& ctx) {
    if (!j.is_object()) {
        ctx.error(p, "expected an animator controller object, found " + describeJsonType(j));
        return nullptr;
    }
    // ctx may already carry errors from elsewhere in the same load, so only an increase counts as
    // failure here.
    const std::size_t before = ctx.errorCount();
    checkDataKeys(j, p, ctx, {"parameters", "clips", "states", "defaultState", "transitions"});
    auto c = std::make_shared<AnimatorController>();
    if (j.contains("parameters"))
        readParameters(j["parameters"], p.child("parameters"), ctx, *c);
    if (j.contains("clips")) {
        const json& clips = j["clips"];
        const JsonPointer cp = p.child("clips");
        if (!clips.is_object()) {
            ctx.error(cp, "expected an object of clips by name, found " + describeJsonType(clips));
        } else {
            for (auto& [name, clip] : clips.items())
                if (auto made = AnimationClip::read(clip, cp.child(name), ctx, name))
                    c->clips.emplace(name, std::move(made));
        }
    }
    if (!j.contains("states"))
        ctx.error(p.child("states"), "a controller needs states");
    else
        readStates(j["states"], p.child("states"), ctx, *c);
    if (j.contains("defaultState")) {
        int s =
            readStateName(j["defaultState"], p.child("defaultState"), ctx, *c, false);
        if (s >= 0) c->defaultState = s;
    }
    if (j.contains("transitions"))
        readTransitions(j["transitions"], p.child("transitions"), ctx, *c);
    if (ctx.errorCount() != before) return nullptr;
    return c;
}

// Paths come without the extension, which is added for ctx.file. Override documents take another
// way: Animator::loadController tells them apart before calling this.
std::shared_ptr<const AnimatorController> AnimatorController::load(DataLoader& loader,
                                                                   std::string_view path,
                                                                   std::vector<DataError>& errors) {
    const json* doc = loader.document(path, errors);
    if (!doc) return nullptr;
    std::vector<RefFixup> fixups;
    LoadContext ctx(errors, fixups);
    ctx.file = std::string(path) + ".json";
    return read(*doc, JsonPointer(), ctx);
}

}  // namespace engine
