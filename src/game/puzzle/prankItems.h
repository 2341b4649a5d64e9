#pragma once

#include "game/characters/FallingObject.h"

// A prop that goes back into a character's hand when it reaches them.
class prankItems : public FallingObject {
public:
    void Action() override {}
    void Reaction() override {}

    void onCollisionEntered3D(const engine::Contact& contact) override;
};
