#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorOverride.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class DataLoader;
class Object;

// Plays an AnimatorController on its object: keeps the parameters, picks
// transitions, poses the object and its children from the clips and fires the
// clips' events as operations by name on this object. Ticked by the Animators
// system after routines; a disabled or inactive animator is frozen.
class Animator : public Component {
public:
    float speed = 1;
    // Runs on real time, through pauses and a time scale of 0.
    bool unscaledTime = false;

    // Parameter values of the same name and type carry over; the current state
    // carries over when the new controller has one of that name (as an override does).
    void setController(std::shared_ptr<const AnimatorController> controller);
    // A controller file or an override file; false (logged) when it cannot be read.
    bool setController(std::string_view dataPath);
    // What setController(dataPath) plays, for checking data without an animator.
    static std::shared_ptr<const AnimatorController> loadController(DataLoader& loader,
                                                                    std::string_view dataPath,
                                                                    std::vector<DataError>& errors);
    void setOverride(const AnimatorOverride& override);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

    // A name the controller does not declare is kept (and warned about once), so
    // getters still read it back; a value of the wrong type is refused.
    void SetInteger(const std::string& name, int value);
    void SetFloat(const std::string& name, float value);
    void SetBool(const std::string& name, bool value);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    int GetInteger(const std::string& name) const;
    float GetFloat(const std::string& name) const;
    bool GetBool(const std::string& name) const;
    bool GetTrigger(const std::string& name) const;
    bool hasParameter(const std::string& name) const;

    // Jumps to a state at its start; an unknown name is logged and ignored.
    void Play(const std::string& stateName);
    // Empty when there is no controller.
    const std::string& currentStateName() const;
    // Seconds in the current state over its clip's length: 1 at the end of the first
    // pass, above 1 after that (a clip-less state counts as 1 s long).
    float normalizedTime() const;
    bool isInTransition() const { return source_ >= 0; }

    // One step of dt seconds; the Animators system calls it.
    void tick(float dt);

    void onCreated() override;
    // Every clip event names an operation something on this object takes: a misspelt name
    // fails `prankhouse validate` rather than warning once in play.
    void checkAuthoring(AuthoringCheck& check) const override;

private:
    using Type = AnimatorController::ParameterType;
    struct Param {
        std::string name;
        Type type = Type::Bool;
        float value = 0;
    };
    struct PoseValue {
        const std::string* path;
        AnimationClip::Property property;
        Vec3 value;
        Quat rotation;
    };

    Param* param(const std::string& name, Type type, const char* setter);
    const Param* find(const std::string& name) const;
    void enter(int state);
    const AnimatorController::State* state(int index) const;
    double lengthOf(int index) const;
    bool fireEvents();
    const AnimatorController::Transition* choose() const;
    bool holds(const AnimatorController::Condition& c) const;
    void take(const AnimatorController::Transition& t);
    void sample(int state, double time, std::vector<PoseValue>& out) const;
    void applyPose();
    Object* child(const std::string& path);
    void warnOnce(const std::string& key, const std::string& message);

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Param> params_;
    int state_ = -1;
    double time_ = 0;
    // Events up to this state time have fired; below 0 right after entering a state.
    double firedUntil_ = -1;
    int source_ = -1;
    double sourceTime_ = 0;
    double fadeElapsed_ = 0;
    double fadeDuration_ = 0;
    // Bumped by changes from outside a tick, so an event handler's changes stop that tick.
    unsigned generation_ = 0;
    std::map<std::string, Ref<Object>, std::less<>> children_;
    std::set<std::string> warned_;
};

}  // namespace engine
