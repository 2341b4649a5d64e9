/*
 * Gathers pointer events and back keys as they are pushed and plays them out once per
 * processInput. A press settles on one owner, the interface or a collider, and the later drags and
 * the release follow that owner without a new hit test. The press and release hooks run while the
 * queue is played; a drag comes after it, at the last position. The pressed collider is held
 * through a Ref and looked up again at each event, so the scene hooks are skipped once it no
 * longer resolves.
 */
#include "engine/input/Input.h"

#include <map>

#include "engine/draw/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/core/PointerEvent.h"

namespace engine {
// Registers itself with the engine and leaves it again in the destructor, so the engine must
// outlive this object.
Input::Input(Engine& engine) : engine_(engine) {
    engine.addSystem(this);
}

Input::~Input() {
    engine_.removeSystem(this);
}

Input* Input::of(const Engine& engine) {
    return engine.system<Input>();
}

void Input::pushPointerPressed(Vec2 screen) {
    queue_.push_back({PointerPhase::Pressed, screen, false});
}

void Input::pushPointerMoved(Vec2 screen) {
    queue_.push_back({PointerPhase::Dragged, screen, true});
}

void Input::pushPointerReleased(Vec2 screen) {
    queue_.push_back({PointerPhase::Released, screen, false});
}

void Input::pushBackKey() {
    ++backKeys_;
}

bool Input::isPointerOverUi() const {
    return uiHitTest_ && uiHitTest_(position_);
}

Vec3 Input::toWorld(Vec2 screen, float z) const {
    Camera* cam = Camera::main(engine_);
    // Without a main camera, screen pixels stand in for world units.
    return cam ? cam->screenToWorld(screen, z) : Vec3{screen.x, screen.y, z};
}

template <class Hook>
void Input::sendToPressed(Hook hook, Vec2 screen) {
    Collider* c = pressed_.get();
    if (!c) return;
    PointerEvent ev;
    ev.screen = screen;
    ev.world = toWorld(screen, c->transform().position().z);
    ev.worldDelta = ev.world - lastWorld_;
    ev.collider = c;
    lastWorld_ = ev.world;
    // A hook may change the object's components, so the list is copied first and each reference is
    // checked again just before its call.
    std::vector<Ref<Component>> receivers;
    for (Component* comp : c->object().components()) receivers.emplace_back(comp);
    for (auto& r : receivers)
        if (Component* comp = r.get(); comp && comp->isActiveAndEnabled()) (comp->*hook)(ev);
}

void Input::press(Vec2 screen) {
    down_ = true;
    position_ = screen;
    pressedThisFrame_ = true;
    pressed_.reset();
    // Cleared before anyone is asked, so a press that nothing takes still counts as down but its
    // drags and release reach nobody.
    owner_ = Owner::None;
    if (uiHandler_ && uiHandler_(PointerPhase::Pressed, screen)) {
        owner_ = Owner::Ui;
        return;
    }
    Camera* cam = Camera::main(engine_);
    Physics* physics = Physics::of(engine_);
    if (!cam || !physics) return;
    for (Collider* c : physics->pickAt(cam->screenToWorld(screen))) {
        if (!c->isActiveAndEnabled()) continue;
        owner_ = Owner::Scene;
        pressed_ = c;
        // Sets the starting point, so the press itself reports a worldDelta of zero.
        lastWorld_ = toWorld(screen, c->transform().position().z);
        sendToPressed(&Component::onPointerPressed, screen);
        return;
    }
}

void Input::drag() {
    if (owner_ == Owner::Ui) {
        if (uiHandler_) uiHandler_(PointerPhase::Dragged, position_);
    } else if (owner_ == Owner::Scene) {
        sendToPressed(&Component::onPointerDragged, position_);
    }
}

void Input::release(Vec2 screen) {
    position_ = screen;
    // A release with no press before it, such as one after a cancel, only moves the position.
    if (!down_) return;
    down_ = false;
    releasedThisFrame_ = true;
    Owner owner = owner_;
    // The owner is dropped before the hooks run, but pressed_ must stay until after them because
    // sendToPressed reads it.
    owner_ = Owner::None;
    if (owner == Owner::Ui) {
        if (uiHandler_) uiHandler_(PointerPhase::Released, screen);
    } else if (owner == Owner::Scene) {
        sendToPressed(&Component::onPointerReleased, screen);
    }
    pressed_.reset();
}

void Input::cancel() {
    down_ = false;
    owner_ = Owner::None;
    pressed_.reset();
}

void Input::processInput() {
    pressedThisFrame_ = false;
    releasedThisFrame_ = false;
    backPressed_ = false;
    if (covered()) {
        queue_.clear();
        backKeys_ = 0;
        cancel();
        return;
    }
    // Taken out of the member first, so events that a handler pushes wait for the next call
    // instead of changing the list being walked.
    auto events = std::move(queue_);
    queue_.clear();
    bool pressedNow = false;
    for (const Queued& q : events) {
        switch (q.phase) {
            case PointerPhase::Pressed:
                // A press while down means the release went missing: end the old touch first.
                if (down_) release(position_);
                press(q.screen);
                pressedNow = true;
                break;
            case PointerPhase::Dragged:
                // Moves only update the position: three in one frame make a single drag, at the
                // last point.
                position_ = q.screen;
                break;
            case PointerPhase::Released:
                release(q.screen);
                break;
        }
    }
    // The frame of the press has no drag; every later frame held down has one.
    if (down_ && !pressedNow) drag();

    // Counted and reset before the handlers run, so a key pushed by one of them is served in the
    // next call.
    int keys = backKeys_;
    backKeys_ = 0;
    for (int i = 0; i < keys; ++i) {
        // Set again for each key, so consuming one press does not hide the next.
        backPressed_ = true;
        onBackKey.invoke();
    }
}

}  // namespace engine
