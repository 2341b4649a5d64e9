#pragma once

#include <cstddef>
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

    // Delayed calls of a registered operation by name, in game time. They
    // survive deactivation and end with the component.
    void invoke(std::string_view operation, float delaySeconds);
    void invokeRepeating(std::string_view operation, float delaySeconds, float intervalSeconds);
    void cancelInvoke(std::string_view operation);
    void cancelInvoke();
    bool isInvoking(std::string_view operation) const;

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
