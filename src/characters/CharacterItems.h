#pragma once

#include <vector>

#include "characters/Items.h"
#include "platform/Component.h"

// The props a character can show, by name.
class CharacterItems : public engine::Component {
public:
    std::vector<Items> items;

    // The first listed prop of that name, or null.
    engine::Object* GetGameObectWithName(GeneralItemname item) const;
};
