#pragma once

namespace engine {
class Engine;
}

// Whether the player's finger is kept off the level's puzzle pieces now: the
// loading panel or the level overlay is up, or the pointer is over a widget.
class LevelInputGate {
public:
    static bool blocked(const engine::Engine& engine);
    // Only the level's own covers (the loading panel, the level overlay), wherever the
    // pointer is: whether a move is open at all.
    static bool levelCovered(const engine::Engine& engine);
};
