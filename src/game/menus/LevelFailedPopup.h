#pragma once

#include <functional>
#include <string>

#include "game/menus/ResultPopup.h"

// Opens on LEVEL_FAILED: retry, home, or a rewarded advert for 1000 coins or
// for skipping the level in this run (the saved progress stays).
class LevelFailedPopup : public ResultPopup {
public:
    static constexpr int kRewardCoins = 1000;

    void OnButtonPressed(const std::string& btnEvent);

    void OnRewardedAdDisplayed();
    void RewardUser();
    void OnRewardedAdDisplayedSkipLevel();
    void LevelSkipRewardUser();

    void onFirstFrame() override;

private:
    // Shows the rewarded advert with these callbacks, or asks for one when none is ready.
    void OfferRewarded(const std::string& available, const std::string& notAvailable,
                       std::function<void()> reward, std::function<void()> displayed);
};
