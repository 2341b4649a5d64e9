#pragma once

#include <vector>

#include "engine/audio/AudioClipRef.h"
#include "engine/core/Component.h"

// What Miss Grove says in one level, on the level's root: the line she opens it
// with, and the lines she may chatter afterwards, each about something that is in
// the level (no gorilla joke where there is no gorilla). The scene's teacher
// chatter speaks these instead of its own while the level is out.
class LevelLines : public engine::Component {
public:
    engine::AudioClipRef opening;
    std::vector<engine::AudioClipRef> idle;
};
