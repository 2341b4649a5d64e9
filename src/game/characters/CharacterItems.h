#pragma once

#include <vector>

#include "game/characters/Items.h"
#include "engine/core/Component.h"

// The props a character can show, by name.
class CharacterItems : public engine::Component {
public:
    std::vector<Items> items;

    // The first listed prop of that name, or null.
    engine::Object* GetGameObectWithName(GeneralItemname item) const;
};
