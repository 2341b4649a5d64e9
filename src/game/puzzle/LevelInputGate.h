#pragma once

namespace engine {
class Engine;
}

// Whether the player's finger is kept off the level's puzzle pieces now: the
// loading panel or the level overlay is up, or the pointer is over a widget.
class LevelInputGate {
public:
    static bool blocked(const engine::Engine& engine);
};
