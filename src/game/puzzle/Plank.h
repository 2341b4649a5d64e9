#pragma once

#include "game/puzzle/MainPlatform.h"

// A board that swings or slides away on a tap; nothing holds it.
class Plank : public MainPlatform {
public:
    void action() override {}
    void reaction() override {}
    void onPointerReleased(const engine::PointerEvent& event) override;
};
