#pragma once

#include "engine/core/Routine.h"
#include "game/puzzle/MainPlatform.h"

// The older family's pin: it may need another open first, freezes others, and
// can send the teacher after a child.
class Pin : public MainPlatform {
public:
    // Seconds from action() to the dependent characters' reactions.
    float reactionTime = 0;

    void action() override;
    void reaction() override {}
    void freezeOther();

    void onPointerReleased(const engine::PointerEvent& event) override;

private:
    engine::Routine waitAndSetTarget(float waitTime);
    engine::Routine waitAndAct(float waitTime);
    engine::Routine waitAndFreezePins(float waitTime);
    void freeze();
};
