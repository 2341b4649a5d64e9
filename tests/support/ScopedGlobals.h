#pragma once

#include "support/GlobalState.h"

// Puts every global back to its launch value when the scope ends (and on reset()), so a rig
// sets only what it uses and never lists what to undo.
class ScopedGlobals {
public:
    ScopedGlobals() = default;
    ~ScopedGlobals() { GlobalState::resetAll(); }
    ScopedGlobals(const ScopedGlobals&) = delete;
    ScopedGlobals& operator=(const ScopedGlobals&) = delete;

    void reset() { GlobalState::resetAll(); }
};
