#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Milo;

// Switched on by the level to send the boy off, once, in the chosen direction.
class MovePlayer : public engine::Component {
public:
    engine::Ref<Milo> miloPlayer;
    bool moveRight = false;

    void onFirstFrame() override;
};
