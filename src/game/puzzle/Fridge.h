#pragma once

#include <string>

#include "game/characters/FallingObject.h"

// A heavy prop that makes the character it lands on react.
class Fridge : public FallingObject {
public:
    std::string charTag;

    void Action() override {}
    void Reaction() override {}

    void onCollisionEntered3D(const engine::Contact& contact) override;
};
