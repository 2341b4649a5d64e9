#include "game/puzzle/PinSlider.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/AuthoringCheck.h"
#include "engine/core/Engine.h"
#include "engine/draw/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "game/level/References.h"
#include "game/core/AuthoringRules.h"
#include "game/level/LevelInputGate.h"
#include "game/puzzle/PinHandler.h"

PH_COMPONENT(PinSlider) {
    t.field("playerType", &PinSlider::playerType);
    t.field("startPosY", &PinSlider::startPosY);
    t.field("StartPositionSlider", &PinSlider::StartPositionSlider);
    t.field("dragSpeed", &PinSlider::dragSpeed);
    t.field("ydistanceMin", &PinSlider::ydistanceMin);
    t.field("ydistanceMax", &PinSlider::ydistanceMax);
    t.field("isBeingHeld", &PinSlider::isBeingHeld);
    t.field("reachDest", &PinSlider::reachDest);
    t.field("preDependantSlider", &PinSlider::preDependantSlider);
    t.field("postDependantSlider", &PinSlider::postDependantSlider);
    t.field("DependentSliders", &PinSlider::DependentSliders);
    t.field("DependentPins", &PinSlider::DependentPins);
    t.field("SliderState", &PinSlider::SliderState);
    t.field("onSliderReach", &PinSlider::onSliderReach);
    t.field("onDragStart", &PinSlider::onDragStart);
    t.field("isMaxSuccess", &PinSlider::isMaxSuccess);
    t.field("slider", &PinSlider::slider);
    t.op("ResetPinStatus", &PinSlider::ResetPinStatus);
    t.op("LockPin", &PinSlider::LockPin);
}

namespace {

// Heights that differ by less than this are the same end: transforms do not
// give back exactly the float they were given.
constexpr float kAtEnd = 1e-4f;

// Never asserts on limits the other way round, which data cannot give but a test may.
float clampHeight(float y, float lo, float hi) {
    return std::min(std::max(y, lo), hi);
}

}  // namespace

void PinSlider::onFirstFrame() {
    startRoutine(StartRoutine());
}

engine::Routine PinSlider::StartRoutine() {
    if (static_cast<int>(playerType) >= 0) {
        engine::Object* character =
            References::Instance ? References::Instance->character(static_cast<int>(playerType))
                                 : nullptr;
        if (character) {
            carried_ = character;
            oldParent = character->parent();
            co_await engine::WaitSeconds{kAttachDelay};
            // Gone, or the bar already finished: nothing to pick up.
            if (carried_ && !reachDest) {
                carried_->transform().setParent(&transform(), true);
                attached_ = true;
            } else {
                carried_.reset();
            }
        }
    }
    const float y = transform().position().y;
    if (slider) slider->setValue(isMaxSuccess ? y : 0.2f - y);
}

bool PinSlider::atRest() const {
    return std::abs(transform().position().y - restingEnd()) < kAtEnd;
}

void PinSlider::onPointerPressed(const engine::PointerEvent& event) {
    pressed_ = !LevelInputGate::blocked(engine());
    if (!pressed_) return;
    startPosY = event.screen.y;
    StartPositionSlider = transform().position().y;
}

void PinSlider::onPointerDragged(const engine::PointerEvent& event) {
    if (!pressed_ || reachDest || SliderState == PinState::LOCK) return;
    const float dt = engine().time().deltaTime();
    engine::Vec3 p = transform().position();
    const float a = p.y + (event.screen.y - startPosY) * dragSpeed * dt;
    transform().setPosition({p.x, clampHeight(a, ydistanceMin, ydistanceMax), 0});
    if (slider) slider->setValue(isMaxSuccess ? a : -a);
    if (a <= ydistanceMin && !isMaxSuccess) IsReachCheck();
    if (a >= ydistanceMax && isMaxSuccess) IsReachCheck();
    onDragStart.invoke();
}

void PinSlider::onPointerReleased(const engine::PointerEvent&) {
    if (!pressed_) return;
    pressed_ = false;
    if (atRest())
        UnLockDepandentSliders();
    else
        LockDepandentSliders();
}

void PinSlider::IsReachCheck() {
    if (reachDest) return;
    reachDest = true;
    onSliderReach.invoke();
    setEnabled(false);
    pressed_ = false;
    if (attached_) {
        attached_ = false;
        // The character may have gone meanwhile; its old parent may have too (then the root).
        if (carried_) carried_->transform().setParent(oldParent ? &oldParent->transform() : nullptr, true);
        carried_.reset();
    }
    if (SliderState == PinState::CLOSE && CanOpenPin()) SliderState = PinState::OPEN;
    for (auto& s : postDependantSlider)
        if (s) s->SliderState = PinState::LOCK;
    // A finished bar hears no release, yet it rests at its goal, away from rest.
    LockDepandentSliders();
}

bool PinSlider::CanOpenPin() const {
    for (auto& s : preDependantSlider)
        if (s && s->SliderState != PinState::OPEN) return false;
    return true;
}

void PinSlider::LockDepandentSliders() {
    for (auto& s : DependentSliders)
        if (s) s->SliderState = PinState::LOCK;
    for (auto& pin : DependentPins)
        if (pin) pin->pinState = PinState::LOCK;
}

void PinSlider::UnLockDepandentSliders() {
    for (auto& s : DependentSliders)
        if (s) s->SliderState = PinState::CLOSE;
    for (auto& pin : DependentPins)
        if (pin) pin->pinState = PinState::CLOSE;
}

void PinSlider::ResetPinStatus() {
    SliderState = PinState::CLOSE;
}

void PinSlider::LockPin() {
    SliderState = PinState::LOCK;
}

float PinSlider::secondsToCross() const {
    // The bar's speed is the finger's offset in pixels times dragSpeed, so whatever the
    // distance, a finger held at the end gets there in 1 / (pixels a unit x dragSpeed).
    float pixelsPerUnit = 150;
    if (const engine::Camera* cam = engine::Camera::main(engine())) {
        const engine::Vec3 p = transform().position();
        pixelsPerUnit = std::abs(cam->worldToScreen({p.x, p.y + 1, p.z}).y -
                                 cam->worldToScreen(p).y);
    }
    const float seconds = 1.25f / std::max(pixelsPerUnit * dragSpeed, 1e-3f);
    return std::min(seconds, kLongestHold);
}

std::vector<PlayerMove> PinSlider::playerMoves() const {
    if (reachDest || !isActiveAndEnabled() || SliderState == PinState::LOCK) return {};
    if (LevelInputGate::blocked(engine())) return {};  // a press now would be refused
    if (dragSpeed <= 0) return {};  // it would not move however long it is held
    const engine::Vec3 p = transform().position();
    std::vector<PlayerMove> moves;
    PlayerMove toGoal;
    toGoal.kind = PlayerMove::Kind::Drag;
    toGoal.target = engine::Ref<engine::Object>(&object());
    toGoal.dragTo = {p.x, goalEnd(), p.z};
    toGoal.holdSeconds = secondsToCross();
    toGoal.label = "drag " + object().name() + " to goal";
    moves.push_back(toGoal);
    if (!atRest()) {
        PlayerMove toRest = toGoal;
        toRest.dragTo = {p.x, restingEnd(), p.z};
        toRest.label = "drag " + object().name() + " to rest";
        moves.push_back(toRest);
    }
    return moves;
}

void PinSlider::checkAuthoring(engine::AuthoringCheck& check) const {
    // Inverted limits would pin the bar to one end whichever way it is dragged.
    if (ydistanceMin >= ydistanceMax)
        check.error("ydistanceMax (" + AuthoringRules::number(ydistanceMax) + ") must be above ydistanceMin (" +
                        AuthoringRules::number(ydistanceMin) + ")",
                    "ydistanceMax");
}
