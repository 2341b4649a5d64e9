/*
 * Moves an object up and down with the finger. A press that input allows starts the drag, and each
 * drag event adds the finger's scaled travel since the previous event to the object's height, kept
 * between two limits. Once locked it takes no drags, and an allowed press flashes the refusal cue
 * instead.
 */
#include "game/puzzle/mouseDrag_y_axis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/AuthoringCheck.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "game/core/AuthoringRules.h"
#include "game/level/LevelInputGate.h"

PH_COMPONENT(mouseDrag_y_axis) {
    t.field("dragSpeed", &mouseDrag_y_axis::dragSpeed);
    t.field("lastMousePos", &mouseDrag_y_axis::lastMousePos);
    t.field("MinPos", &mouseDrag_y_axis::MinPos);
    t.field("MaxPos", &mouseDrag_y_axis::MaxPos);
    t.op("Lock", &mouseDrag_y_axis::Lock);
}

// Dropping the press also stops a drag in progress, since later drag events then return at once.
void mouseDrag_y_axis::Lock() {
    locked_ = true;
    pressed_ = false;
}

void mouseDrag_y_axis::onFrame() {
    refusalCue_.update(object(), locked_, engine().time().deltaTime());
}

void mouseDrag_y_axis::onPointerPressed(const engine::PointerEvent& event) {
    // As with pins: the level's overlay and widgets keep the finger off the handle.
    pressed_ = !LevelInputGate::blocked(engine());
    if (pressed_ && locked_) {
        pressed_ = false;
        refusalCue_.flash(object());
    }
    lastMousePos = {event.screen.x, event.screen.y, 0};
}

void mouseDrag_y_axis::onPointerDragged(const engine::PointerEvent& event) {
    if (!pressed_) return;
    engine::Vec3 p = transform().position();
    // Travel, not speed, so no frame time: 50 pixels at a dragSpeed of 0.01 move it 0.5.
    const float y = p.y + (event.screen.y - lastMousePos.y) * dragSpeed;
    // min/max rather than std::clamp: limits the other way round must not be undefined.
    p.y = std::min(std::max(y, MinPos), MaxPos);
    transform().setPosition(p);
    // Taking the new reference even at a limit lets the handle turn back as soon as the finger
    // does.
    lastMousePos = {event.screen.x, event.screen.y, 0};
}

std::vector<PlayerMove> mouseDrag_y_axis::playerMoves() const {
    if (!isActiveAndEnabled() || locked_ || LevelInputGate::blocked(engine())) return {};
    const engine::Vec3 p = transform().position();
    std::vector<PlayerMove> moves;
    for (float end : {MaxPos, MinPos}) {
        // An end already reached is no move: a handle at MaxPos lists only the way down.
        if (std::abs(p.y - end) < 1e-4f) continue;
        PlayerMove m;
        m.kind = PlayerMove::Kind::Drag;
        m.target = engine::Ref<engine::Object>(&object());
        m.dragTo = {p.x, end, p.z};
        m.label = "drag " + object().name() + (end == MaxPos ? " up" : " down");
        moves.push_back(m);
    }
    return moves;
}

void mouseDrag_y_axis::checkAuthoring(engine::AuthoringCheck& check) const {
    // With MinPos 3 and MaxPos 1, the clamp in the drag gives 1 for every height.
    if (MinPos > MaxPos)
        check.error("MaxPos (" + AuthoringRules::number(MaxPos) + ") is below MinPos (" + AuthoringRules::number(MinPos) + ")",
                    "MaxPos");
}
