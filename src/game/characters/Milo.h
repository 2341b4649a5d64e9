#pragma once

#include "engine/core/Component.h"

// The boy of the older level family. Only what detection volumes read and
// write lives here so far; his pacing and his reactions arrive with the
// legacy levels.
class Milo : public engine::Component {
public:
    // Pacing allowed; detection volumes clear it.
    bool CanMove = true;
};
