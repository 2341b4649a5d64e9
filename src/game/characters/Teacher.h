#pragma once

#include "engine/core/Component.h"

// Miss Grove. Only what others already read of her lives here so far; her
// motion, reactions and animations arrive with her own work.
class Teacher : public engine::Component {
public:
    // Set once the prank has landed on her.
    bool isEnemyDown = false;
};
