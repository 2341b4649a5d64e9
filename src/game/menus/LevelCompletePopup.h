#pragma once

#include <string>

#include "engine/core/Routine.h"
#include "game/menus/ResultPopup.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class Object;
class RectTransform;
class Text;
}  // namespace engine

// Opens on LEVEL_COMPLETE: marks the level completed, pays the base reward and
// offers a swinging-needle multiplier against a rewarded advert.
class LevelCompletePopup : public ResultPopup {
public:
    engine::Ref<engine::Text> coinsRewardText;
    engine::Ref<engine::Text> rAdRewardText;
    engine::Ref<engine::Object> getRewardBtn;
    engine::Ref<engine::Object> nextButton;
    engine::Ref<engine::Object> restartButton;
    engine::Ref<engine::Object> continueButton;
    engine::Ref<engine::Object> continueParent;
    engine::Ref<engine::Object> needle;
    engine::Ref<engine::Object> rewardMeter;
    engine::Ref<engine::Animator> needleAnim;
    engine::Ref<engine::RectTransform> rewardCoinsObject;

    // Where the coins display goes once the multiplied reward is paid.
    static constexpr float kRewardCoinsY = 639;

    void OnButtonPressed(const std::string& btnEvent);
    // Back leads home, as the Home button does: the level's end view has no way on of its own.
    void OnBackKey() override { OnButtonPressed("Home"); }
    // 5, 3 or 2 for the dial segment under the needle; 0 below the dial.
    int GetCoinsMultiple(engine::Object* needle) const;
    // The dial itself, by the needle's turn about z in degrees (any range).
    static int CoinsMultipleAt(float zDegrees);

    void OnRewardedAdDisplayed();
    void RewardUser();
    void EnableContinueButton();
    void ContinueAterReward();

    // Coins the level paid before this popup opened (the older family's manager pays its
    // own); the popup shows them as part of what the level paid.
    int earlierReward = 0;
    // What the popup shows as paid for the level, and the counter on its way to the balance.
    int shownReward() const { return shownReward_; }
    bool countingUp() const { return counting_; }

    void UpdateUI() override;
    void onFirstFrame() override;

private:
    void RewardMeter();
    void showPaid(int amount);
    engine::Routine CountUp(long long from);
    engine::Routine ShowWhatATapPays();

    int shownReward_ = 0;
    bool counting_ = false;
};
