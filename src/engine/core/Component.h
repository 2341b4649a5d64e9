#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Contact.h"
#include "engine/core/PointerEvent.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Trackable.h"

namespace engine {

class AuthoringCheck;
class ComponentType;
class Engine;
class Object;
class Transform;

// Behaviour attached to a scene object. The engine calls the hooks below in a
// fixed order; a component overrides what it needs.
class Component : public Trackable {
public:
    Component() = default;
    virtual ~Component();

    Object& object() const { return *object_; }
    Transform& transform() const;
    Engine& engine() const;
    const ComponentType* type() const { return type_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Timed routines end when this component becomes inactive or is destroyed.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines();

    // Delayed calls of one of this component's own methods, in game time:
    // invoke<&PinHandler::ResetPinStatus>(0.5f). They survive deactivation and end with the
    // component: a call whose component is gone is dropped.
    template <auto Method>
    void invoke(float delaySeconds) {
        later<Method>(delaySeconds, 0);
    }
    template <auto Method>
    void invokeRepeating(float delaySeconds, float intervalSeconds) {
        later<Method>(delaySeconds, intervalSeconds);
    }
    template <auto Method>
    void cancelInvoke() {
        cancelCall(callKey<Method>());
    }
    void cancelInvoke();
    template <auto Method>
    bool isInvoking() const {
        return callPending(callKey<Method>());
    }

    // Hooks. Public so that systems (physics, input) can dispatch them.
    virtual void onCreated() {}
    virtual void onBecameActive() {}
    virtual void onBecameInactive() {}
    virtual void onFirstFrame() {}
    virtual void onFrame() {}
    virtual void onDestroyed() {}
    virtual void onTriggerEntered2D(const Contact&) {}
    virtual void onTriggerExited2D(const Contact&) {}
    virtual void onCollisionEntered2D(const Contact&) {}
    virtual void onCollisionExited2D(const Contact&) {}
    virtual void onTriggerEntered3D(const Contact&) {}
    virtual void onTriggerExited3D(const Contact&) {}
    virtual void onCollisionEntered3D(const Contact&) {}
    virtual void onCollisionExited3D(const Contact&) {}
    virtual void onPointerPressed(const PointerEvent&) {}
    virtual void onPointerDragged(const PointerEvent&) {}
    virtual void onPointerReleased(const PointerEvent&) {}
    virtual void onApplicationPause(bool /*paused*/) {}

    // `prankhouse validate` asks every loaded component to check its configuration against
    // the file it sits in (see AuthoringCheck). Nothing runs this in play.
    virtual void checkAuthoring(AuthoringCheck& /*check*/) const {}

    bool created() const { return created_; }
    bool started() const { return started_; }

private:
    friend class Engine;
    friend class Object;
    friend class DataLoader;

    template <class M>
    struct MethodOf;
    template <class C>
    struct MethodOf<void (C::*)()> {
        using Class = C;
    };
    // One address per method: what cancelInvoke and isInvoking compare.
    template <auto Method>
    static const void* callKey() {
        static const char key = 0;
        return &key;
    }
    template <auto Method>
    void later(float delaySeconds, float intervalSeconds) {
        auto* self = static_cast<typename MethodOf<decltype(Method)>::Class*>(this);
        addCall(callKey<Method>(), [self] { (self->*Method)(); }, delaySeconds, intervalSeconds);
    }
    void addCall(const void* key, std::function<void()> call, float delaySeconds,
                 float intervalSeconds);
    void cancelCall(const void* key);
    bool callPending(const void* key) const;

    static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);

    Object* object_ = nullptr;
    const ComponentType* type_ = nullptr;
    // Where the engine keeps it: its place among all components and among those
    // with per-frame work, so joining and leaving cost the same in any scene.
    std::size_t slot_ = kNoSlot;
    std::size_t frameSlot_ = kNoSlot;
    // And among those of its own class, for the searches by type that run every frame.
    std::size_t classIndex_ = kNoSlot;
    std::size_t classSlot_ = kNoSlot;
    bool hasFrameWork_ = true;
    bool enabled_ = true;
    bool created_ = false;
    bool activeNow_ = false;
    bool started_ = false;
    bool destroyPending_ = false;
    bool destroyed_ = false;
};

}  // namespace engine
