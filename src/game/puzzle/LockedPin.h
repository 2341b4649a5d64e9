#pragma once

#include "game/puzzle/MainPlatform.h"

// Opens only once the element it depends on is open.
class LockedPin : public MainPlatform {
public:
    void action() override {}
    void reaction() override {}
    void onPointerReleased(const engine::PointerEvent& event) override;
};
