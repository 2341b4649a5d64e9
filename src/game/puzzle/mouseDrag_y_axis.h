#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vec3.h"
#include "game/core/PlayerMoves.h"
#include "game/puzzle/PinRefusalCue.h"

// A plain vertical handle: it follows the finger up and down between two heights.
class mouseDrag_y_axis : public engine::Component, public PlayerMoves {
public:
    float dragSpeed = 1;
    engine::Vec3 lastMousePos;
    float MinPos = 0;
    float MaxPos = 0;

    // Once what it aims is on its way the handle stays put, padlocked.
    void Lock();
    bool locked() const { return locked_; }

    void onPointerPressed(const engine::PointerEvent& event) override;
    void onFrame() override;
    void onPointerDragged(const engine::PointerEvent& event) override;
    std::vector<PlayerMove> playerMoves() const override;
    void checkAuthoring(engine::AuthoringCheck& check) const override;

private:
    bool pressed_ = false;
    bool locked_ = false;
    PinRefusalCue refusalCue_;
};
