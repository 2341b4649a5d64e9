#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

#include "game/menus/ResultPopup.h"

namespace engine {
class Button;
}  // namespace engine

// Opens on LEVEL_FAILED: retry, home, or a rewarded advert for 1000 coins or
// for skipping the level in this run (the saved progress stays).
class LevelFailedPopup : public ResultPopup {
public:
    static constexpr int kRewardCoins = 1000;
    // How often a popup without a rewarded advert asks for one, in real seconds.
    static constexpr double kLoadRetrySeconds = 3;

    // The buttons that show a rewarded advert ("GetCoins", "SkipLevel"); set in the template.
    // They take taps only while an advert is ready, and look it.
    std::vector<engine::Ref<engine::Button>> rewardedButtons;

    void OnButtonPressed(const std::string& btnEvent);
    // Back leads home, as the Home button does: the level's end view has no way on of its own.
    void OnBackKey() override { OnButtonPressed("Home"); }

    void OnRewardedAdDisplayed();
    void RewardUser();
    void OnRewardedAdDisplayedSkipLevel();
    void LevelSkipRewardUser();

    void onFirstFrame() override;
    void onFrame() override;

private:
    // Shows the rewarded advert with these callbacks, or asks for one when none is ready.
    void OfferRewarded(const std::string& available, const std::string& notAvailable,
                       std::function<void()> reward, std::function<void()> displayed);

    double nextLoadAt_ = 0;
};
