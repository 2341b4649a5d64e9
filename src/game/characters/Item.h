#pragma once

#include "engine/core/Component.h"

// A collected item a collector can show: matched to a caught prop by objID.
class Item : public engine::Component {
public:
    int objID = 0;
};
