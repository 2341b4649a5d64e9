/*
 * Keeps a list of backgrounds, a sprite reference and an index, and does its work from the
 * first-frame hook through ChangeBG.
 */
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Sprite.h"
#include "puzzle/HouseBGData.h"

// Shows the house background remote configuration picked.
class ChangeHouseBG : public engine::Component {
public:
    std::vector<HouseBGData> _houseBackgrounds;
    engine::Ref<engine::Sprite> _renderer;
    int spriteIndex = 0;

    void onFirstFrame() override;

private:
    void ChangeBG();
};
