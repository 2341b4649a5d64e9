#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

class MoveObjectInPath;

// Starts a path written in the level data as soon as the level shows.
class MoveObjectData : public engine::Component {
public:
    engine::Ref<MoveObjectInPath> obj;
    std::vector<engine::Ref<engine::Object>> path;

    void onFirstFrame() override;
    void checkAuthoring(engine::AuthoringCheck& check) const override;
};
