#pragma once

#include <vector>

#include "game/core/Characters.h"
#include "engine/core/Component.h"
#include "game/puzzle/MaterialData.h"

// After a whole-second delay, dresses one skinned mesh of a permanent
// character in other materials.
class MaterialLerper : public engine::Component {
public:
    Characters characterName = Characters::MILO;
    int meshIndex = 0;
    int delay = 0;
    std::vector<MaterialData> materialToAssign;

    // Target of the delayed call of this name; public only so it can be called by name.
    void changeMaterial();

    void onBecameActive() override;
};
