/*
 * Plays an AnimatorController on an object: each tick moves the state's time on, sends the clip
 * events passed, takes at most one transition and writes the pose to the object and its children.
 * Parameters set by game code decide the transitions. While a transition fades, the state being
 * left is kept as source_ beside the new state_. Event handlers may change or destroy the animator
 * in the middle of a tick, so generation_ counts outside changes and the tick stops when it has
 * moved.
 */
#include "engine/anim/Animator.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "engine/anim/Animators.h"
#include "engine/core/AuthoringCheck.h"
#include "engine/core/ObjectOperations.h"
#include "engine/core/DataLoader.h"
#include "engine/core/Engine.h"
#include "engine/util/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/anim/TweenMessage.h"

namespace engine {
namespace {

using json = nlohmann::json;

// More event calls than this in one step means a tiny looping clip met a huge step.
constexpr std::size_t kMaxEventsPerStep = 256;
// In seconds, added to both ends of the event window so that windows still meet without overlap.
// An event at 2 s is sent by a step ending at 1.9999999, and the next window starts just past 2,
// so it is not sent twice.
constexpr double kTimeSlack = 1e-6;

// Accepts null, an inline controller or override, or a path to either. Null clears the controller
// and counts as success; the typed empty pointer picks the shared_ptr overload of setController.
// Mistakes inside a file named by path are reported at this field's pointer, with the file's own
// error as the text.
bool readController(Animator& a, const json& j, const JsonPointer& p, LoadContext& ctx) {
    if (j.is_null()) {
        a.setController(std::shared_ptr<const AnimatorController>());
        return true;
    }
    DataLoader& loader = a.engine().loader();
    std::shared_ptr<const AnimatorController> c;
    if (j.is_object()) {
        c = AnimatorOverride::describes(j) ? AnimatorOverride::read(j, p, ctx, loader).controller()
                                           : AnimatorController::read(j, p, ctx);
    } else if (j.is_string()) {
        std::vector<DataError> inner;
        c = Animator::loadController(loader, j.get<std::string>(), inner);
        for (auto& e : inner) ctx.error(p, "in " + e.toString());
    } else {
        ctx.error(
            p, "expected a controller path or a controller object, found " + describeJsonType(j));
    }
    if (!c) return false;
    a.setController(std::move(c));
    return true;
}

}  // namespace

PH_COMPONENT(Animator) {
    t.field("controller", &FieldCodec<AnimatorOverride>::schema, readController);
    t.field("speed", &Animator::speed);
    t.field("unscaledTime", &Animator::unscaledTime);
    t.op("SetTrigger", &Animator::SetTrigger);
    t.op("ResetTrigger", &Animator::ResetTrigger);
    t.op("Play", &Animator::Play);
}

// Registering with the engine's animator system is what gets the animator played; without one it
// only warns.
void Animator::onCreated() {
    if (Animators* system = Animators::of(engine()))
        system->add(*this);
    else
        Log::warning("Animator on " + object().path() +
                     ": no animator system is installed, so it will not play");
}

void Animator::checkAuthoring(AuthoringCheck& check) const {
    // A template's own root may gain components where it is placed: it is checked there.
    const auto& roots = check.roots();
    if (!controller_ || (!check.inScene() && std::find(roots.begin(), roots.end(), &object()) !=
                                                 roots.end()))
        return;
    // An event that no operation on this object takes is reported as an authoring error here,
    // rather than as a warning during play.
    for (const auto& [name, clip] : controller_->clips) {
        if (!clip) continue;
        for (const AnimationClip::Event& e : clip->events)
            if (!ObjectOperations::resolve(object(), e.operation))
                check.error("nothing on " + object().path() + " takes the event '" +
                                e.operation + "' of clip '" + clip->name + "'",
                            "controller");
    }
}

// Swaps the controller while keeping what still applies. Values carry over where name and type
// both match; a parameter declared with another type starts from its new default. A state of the
// same name plays on from its present time, without sending its past events again; otherwise the
// default state is entered. Any fade is dropped and the child cache emptied.
void Animator::setController(std::shared_ptr<const AnimatorController> c) {
    // Copied, because currentStateName() refers into the controller that may be freed below.
    const std::string oldState = currentStateName();
    std::vector<Param> old = std::move(params_);
    params_.clear();
    controller_ = std::move(c);
    children_.clear();
    source_ = -1;
    ++generation_;
    // Declared parameters go in first and in the controller's order, because conditions find them
    // by index. Extra ones may only follow after them.
    if (controller_)
        for (auto& p : controller_->parameters) {
            Param np{p.name, p.type, p.defaultValue};
            for (auto& o : old)
                if (o.name == p.name && o.type == p.type) np.value = o.value;
            params_.push_back(std::move(np));
        }
    // Parameters set at run time that the new controller does not declare stay readable.
    for (auto& o : old)
        if (std::none_of(params_.begin(), params_.end(), [&](auto& p) { return p.name == o.name; }))
            params_.push_back(o);
    if (!controller_ || controller_->states.empty()) {
        state_ = -1;
        return;
    }
    // An empty name means nothing was playing, so it is not looked up and the default state is
    // entered.
    const int same = oldState.empty() ? -1 : controller_->findState(oldState);
    if (same >= 0)
        state_ = same;
    else
        enter(controller_->defaultState);
}

std::shared_ptr<const AnimatorController> Animator::loadController(DataLoader& loader,
                                                                   std::string_view path,
                                                                   std::vector<DataError>& errors) {
    const json* doc = loader.document(path, errors);
    if (!doc) return nullptr;
    if (AnimatorOverride::describes(*doc))
        return AnimatorOverride::load(loader, path, errors).controller();
    return AnimatorController::load(loader, path, errors);
}

bool Animator::setController(std::string_view dataPath) {
    std::vector<DataError> errors;
    // Errors are logged, and if no controller could be loaded the present one goes on playing.
    auto c = Animator::loadController(engine().loader(), dataPath, errors);
    for (auto& e : errors) Log::error(e.toString());
    if (!c) return false;
    setController(std::move(c));
    return true;
}

void Animator::setOverride(const AnimatorOverride& override) {
    setController(override.controller());
}

void Animator::warnOnce(const std::string& key, const std::string& message) {
    if (warned_.insert(key).second) Log::warning("Animator on " + object().path() + ": " + message);
}

// Finds the parameter a setter may write, or null when it exists with another type, so the write
// is dropped. An unknown name is added at the end, with a warning only if there is a controller:
// values set before one arrives are kept for setController() to match up. The pointer is good only
// until params_ next changes.
Animator::Param* Animator::param(const std::string& name, Type type, const char* setter) {
    for (auto& p : params_)
        if (p.name == name) {
            if (p.type == type) return &p;
            warnOnce("type:" + name, std::string(setter) + " on parameter '" + name +
                                         "' of another type is ignored");
            return nullptr;
        }
    if (controller_) warnOnce("missing:" + name, "the controller has no parameter '" + name + "'");
    params_.push_back({name, type, 0});
    return &params_.back();
}

const Animator::Param* Animator::find(const std::string& name) const {
    for (auto& p : params_)
        if (p.name == name) return &p;
    return nullptr;
}

void Animator::SetInteger(const std::string& name, int value) {
    if (Param* p = param(name, Type::Int, "SetInteger")) p->value = static_cast<float>(value);
}

void Animator::SetFloat(const std::string& name, float value) {
    if (Param* p = param(name, Type::Float, "SetFloat")) p->value = value;
}

void Animator::SetBool(const std::string& name, bool value) {
    if (Param* p = param(name, Type::Bool, "SetBool")) p->value = value ? 1.0f : 0.0f;
}

// Stays set until a transition that tests it is taken or ResetTrigger() is called, so one set
// during a fade still counts afterwards.
void Animator::SetTrigger(const std::string& name) {
    if (Param* p = param(name, Type::Trigger, "SetTrigger")) p->value = 1;
}

void Animator::ResetTrigger(const std::string& name) {
    if (Param* p = param(name, Type::Trigger, "ResetTrigger")) p->value = 0;
}

// Values of every type are stored as float, hence the rounding. An unknown name reads as 0, and
// the getters do not check the type.
int Animator::GetInteger(const std::string& name) const {
    const Param* p = find(name);
    return p ? static_cast<int>(std::lround(p->value)) : 0;
}

float Animator::GetFloat(const std::string& name) const {
    const Param* p = find(name);
    return p ? p->value : 0.0f;
}

bool Animator::GetBool(const std::string& name) const {
    const Param* p = find(name);
    return p && p->value != 0;
}

bool Animator::GetTrigger(const std::string& name) const {
    return GetBool(name);
}

bool Animator::hasParameter(const std::string& name) const {
    return find(name) != nullptr;
}

// Jumps to the state at once, with no fade, and restarts it if it is already playing. An unknown
// name leaves everything as it was. Raising generation_ tells a fireEvents() further up the stack
// to stop.
void Animator::Play(const std::string& stateName) {
    const int s = controller_ ? controller_->findState(stateName) : -1;
    if (s < 0) {
        warnOnce("state:" + stateName, "no state named '" + stateName + "' to play");
        return;
    }
    ++generation_;
    source_ = -1;
    enter(s);
}

const std::string& Animator::currentStateName() const {
    static const std::string kNone;
    const auto* s = state(state_);
    return s ? s->name : kNone;
}

const AnimatorController::State* Animator::state(int index) const {
    if (!controller_ || index < 0 || index >= static_cast<int>(controller_->states.size()))
        return nullptr;
    return &controller_->states[static_cast<std::size_t>(index)];
}

// A state without a clip counts as one second long, so its exit times work as seconds and
// normalizedTime() has something to divide by.
double Animator::lengthOf(int index) const {
    const auto* s = state(index);
    return s && s->clip ? s->clip->length : 1.0;
}

// Not wrapped for looping clips: 5 s into a clip of 2 s gives 2.5.
float Animator::normalizedTime() const {
    return state(state_) ? static_cast<float>(time_ / lengthOf(state_)) : 0.0f;
}

// The -1 lies before the start of any clip, so an event at time 0 is sent by the first
// fireEvents() that follows.
void Animator::enter(int s) {
    state_ = s;
    time_ = 0;
    firedUntil_ = -1;
}

// The order matters: events up to the new time go out before a transition can leave the state, and
// the pose comes last so it shows the state finally reached. No transition is looked for during a
// fade.
void Animator::tick(float dt) {
    if (!state(state_)) return;
    // Handlers of this step's events may swap the controller; keep this one alive meanwhile.
    const auto keep = controller_;
    // The fade runs on the animator's speed alone, while each state's time is also scaled by that
    // state's speed.
    const double step = static_cast<double>(dt) * speed;
    time_ += step * state(state_)->speed;
    if (source_ >= 0) {
        sourceTime_ += step * state(source_)->speed;
        fadeElapsed_ += step;
        if (fadeElapsed_ >= fadeDuration_) source_ = -1;
    }
    if (!fireEvents()) return;
    if (source_ < 0)
        if (const auto* t = choose()) {
            take(*t);
            // Sends the events at the very start of the state just entered, in this same step.
            if (!fireEvents()) return;
        }
    applyPose();
}

// Sends the events between firedUntil_ and the present time. False means a handler has changed,
// disabled or destroyed the animator, and the caller must return without touching it.
bool Animator::fireEvents() {
    const auto* s = state(state_);
    const double from = firedUntil_;
    const double to = time_;
    // Moved on before anything is sent, and never back, so time running backwards neither sends
    // events nor repeats them later.
    firedUntil_ = std::max(firedUntil_, time_);
    if (!s || !s->clip || s->clip->events.empty() || to <= from) return true;
    // An own share of the clip, since a handler may replace the controller while its events are
    // still being walked.
    const std::shared_ptr<const AnimationClip> clip = s->clip;
    const double length = clip->length;

    // Frame times add up in float steps; an event due at 2 s must not wait a frame for 1.9999999.
    const double lo = from + kTimeSlack;
    const double hi = to + kTimeSlack;
    struct Due {
        double at;
        std::size_t index;
    };
    std::vector<Due> due;
    for (std::size_t i = 0; i < clip->events.size(); ++i) {
        const double e = clip->events[i].time;
        if (!clip->loop) {
            if (e > lo && e <= hi) due.push_back({e, i});
            continue;
        }
        // Once per pass: the event's time in every pass that this step runs through.
        double k = std::max(0.0, std::floor((lo - e) / length) + 1);
        // With a length of 2, an event at 0.5 and a step from 3 to 5, k starts at 2 and gives 4.5,
        // which is due; k = 3 gives 6.5, past the end. The size limit stops a tiny clip from
        // filling the list.
        for (; k * length + e <= hi && due.size() < kMaxEventsPerStep; ++k)
            if (k * length + e > lo) due.push_back({k * length + e, i});
    }
    // The list was built event by event, so passes of different events must be put in order of
    // time. The stable sort keeps the clip's order for equal times.
    std::stable_sort(due.begin(), due.end(),
                     [](const Due& a, const Due& b) { return a.at < b.at; });

    // The reference shows whether the animator still exists, and must be tested before any member
    // is read.
    Ref<Animator> self(this);
    const unsigned generation = generation_;
    for (const Due& d : due) {
        const AnimationClip::Event& e = clip->events[d.index];
        if (!TweenMessage::send(object(), e.operation, e.argument))
            warnOnce("event:" + e.operation, "nothing here takes the event '" + e.operation +
                                                 "' of clip '" + clip->name + "'");
        // The handler may have destroyed, disabled, replayed or re-controlled this animator.
        if (!self || generation_ != generation || !isActiveAndEnabled()) return false;
    }
    return true;
}

// Equality compares rounded values, so 2.4 equals 2, while Greater and Less use the values as they
// are. The index relies on declared parameters standing first in params_.
bool Animator::holds(const AnimatorController::Condition& c) const {
    const float v = params_[static_cast<std::size_t>(c.parameter)].value;
    using M = AnimatorController::ConditionMode;
    switch (c.mode) {
        case M::Equals:
            return std::lround(v) == std::lround(c.threshold);
        case M::NotEquals:
            return std::lround(v) != std::lround(c.threshold);
        case M::Greater:
            return v > c.threshold;
        case M::Less:
            return v < c.threshold;
        case M::True:
        case M::Trigger:
            return v != 0;
        case M::False:
            return v == 0;
    }
    return false;
}

// The first ready transition wins: those from any state in the controller's order, then those from
// the present state. One without conditions is ready as soon as its exit time allows.
const AnimatorController::Transition* Animator::choose() const {
    using T = AnimatorController::Transition;
    auto ready = [&](const T& t) {
        // Time is counted over all passes, so with a clip of 2 s an exit time of 0.75 is met at
        // 1.5 s and stays met in later loops. The small margin absorbs rounding.
        if (t.hasExitTime && normalizedTime() < t.exitTime - 1e-6f) return false;
        return std::all_of(t.conditions.begin(), t.conditions.end(),
                           [&](auto& c) { return holds(c); });
    };
    for (const T& t : controller_->transitions)
        if (t.from == T::kAnyState && (t.to != state_ || t.canTransitionToSelf) && ready(t))
            return &t;
    for (const T& t : controller_->transitions)
        if (t.from == state_ && ready(t)) return &t;
    return nullptr;
}

void Animator::take(const AnimatorController::Transition& t) {
    // Uses up only the triggers this transition tested; other triggers and plain bools keep their
    // values.
    for (auto& c : t.conditions)
        if (c.mode == AnimatorController::ConditionMode::Trigger)
            params_[static_cast<std::size_t>(c.parameter)].value = 0;
    // The state being left must be saved before enter() overwrites it. With no duration source_
    // stays at -1 and the change is a straight cut.
    if (t.duration > 0) {
        source_ = state_;
        sourceTime_ = time_;
        fadeElapsed_ = 0;
        fadeDuration_ = t.duration;
    }
    enter(t.to);
}

// Works out a quaternion for every curve, though only rotation curves use it, so that a fade can
// blend rotations as such and not as Euler angles. The path pointers refer into the clip and hold
// only while it is alive.
void Animator::sample(int index, double time, std::vector<PoseValue>& out) const {
    const auto* s = state(index);
    if (!s || !s->clip) return;
    const float at = s->clip->clipTime(time);
    for (const auto& curve : s->clip->curves) {
        const Vec3 v = curve.sample(at);
        out.push_back({&curve.path, curve.property, v, Quat::euler(v)});
    }
}

Object* Animator::child(const std::string& path) {
    if (path.empty()) return &object();
    // A cached child that has since been destroyed gives null here and is looked up again by its
    // path.
    if (auto it = children_.find(path); it != children_.end())
        if (Object* o = it->second.get()) return o;
    Object* o = object().findChild(path);
    if (!o) {
        warnOnce("path:" + path, "no child '" + path + "' to animate");
        return nullptr;
    }
    children_[path] = o;
    return o;
}

void Animator::applyPose() {
    std::vector<PoseValue> pose;
    sample(state_, time_, pose);
    if (source_ >= 0 && fadeDuration_ > 0) {
        std::vector<PoseValue> from;
        sample(source_, sourceTime_, from);
        // Weight of the new state: 0.1 s into a fade of 0.5 s it is 0.2. On the step that starts
        // the fade it is 0, so the picture does not jump.
        const float w = static_cast<float>(std::clamp(fadeElapsed_ / fadeDuration_, 0.0, 1.0));
        for (const PoseValue& f : from) {
            auto same = std::find_if(pose.begin(), pose.end(), [&](const PoseValue& p) {
                return p.property == f.property && *p.path == *f.path;
            });
            // Moved only by the state being left, so there is nothing to blend with and its value
            // is applied whole until the fade ends. Curves found only in the new state apply in
            // full from the start.
            if (same == pose.end()) {
                pose.push_back(f);
            } else {
                same->value = Vec3::lerp(f.value, same->value, w);
                same->rotation = Quat::slerp(f.rotation, same->rotation, w);
            }
        }
    }
    for (const PoseValue& p : pose) {
        Object* o = child(*p.path);
        if (!o) continue;
        Transform& t = o->transform();
        switch (p.property) {
            case AnimationClip::Property::Position:
                t.setLocalPosition(p.value);
                break;
            case AnimationClip::Property::Rotation:
                t.setLocalRotation(p.rotation);
                break;
            case AnimationClip::Property::Scale:
                t.setLocalScale(p.value);
                break;
        }
    }
}

}  // namespace engine
