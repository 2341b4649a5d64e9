#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"

// What a player can do to a level object: tap it, or drag it to a world point.
// Puzzle objects list their moves so that tools can play every order of them.
struct PlayerMove {
    enum class Kind { Tap, Drag };
    Kind kind = Kind::Tap;
    engine::Ref<engine::Object> target;  // the object the finger goes down on
    engine::Vec3 dragTo;                 // world point the finger is released at (Drag only)
    float holdSeconds = 0;               // held at dragTo this long before it lifts (Drag only)
    std::string label;                   // e.g. "tap Pin2", "drag Slider1 to goal"
};

// Implemented by puzzle components that take the player's input.
class PlayerMoves {
public:
    virtual ~PlayerMoves() = default;
    // The moves open to the player now (a pulled or locked pin offers none).
    virtual std::vector<PlayerMove> playerMoves() const = 0;
};
