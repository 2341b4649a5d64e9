#pragma once

#include <vector>

#include "game/core/Characters.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

// Hides permanent characters a level does not use, after a delay.
class turnOffTheCharacter : public engine::Component {
public:
    std::vector<Characters> character;
    float delayToTurnOff = 0;

    void onFirstFrame() override;

private:
    engine::Routine TurnOffCharacter();
};
