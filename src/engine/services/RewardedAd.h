#pragma once

#include <functional>

#include "engine/services/FullScreenAd.h"

namespace engine {

using RewardEarnedHandler = std::function<void(const AdReward&)>;

// A rewarded advert: the reward is earned only when the player watches it to the end; closing
// it early earns nothing.
class RewardedAd : public FullScreenAd {
public:
    using FullScreenAd::show;
    virtual void show(RewardEarnedHandler onRewardEarned) = 0;
};

}  // namespace engine
