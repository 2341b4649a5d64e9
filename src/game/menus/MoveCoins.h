#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Object;
class Transform;
}  // namespace engine

// Flies its coin images to a target on its first frame, each with its own
// flight time so they arrive one after another.
class MoveCoins : public engine::Component {
public:
    engine::Ref<engine::Object> target;
    std::vector<engine::Ref<engine::Object>> coins;
    float minTime = 0.4f;
    float maxTime = 0.9f;

    void onFirstFrame() override;
};
