/*
 * Holds the backgrounds to choose from and applies one of them on the first frame.
 */
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/draw/Sprite.h"
#include "game/puzzle/HouseBGData.h"

// Shows the house background remote configuration picked.
class ChangeHouseBG : public engine::Component {
public:
    std::vector<HouseBGData> _houseBackgrounds;
    engine::Ref<engine::Sprite> _renderer;
    // An output: ChangeBG overwrites a value set from the scene.
    int spriteIndex = 0;

    void onFirstFrame() override;

private:
    void ChangeBG();
};
