/*
 * Pays for a won level and offers to multiply the pay. On its first frame the popup credits the
 * base reward, starts the coin counter and the live label on the advert button, and shows the
 * meter only if a rewarded advert is ready. A tap on the meter stops the needle, whose resting
 * angle then fixes the multiple for the advert callbacks. RewardUser adds the difference to the
 * base reward and moves on by itself, while Continue advances with the base reward alone.
 * Utilities::coinsOnLevelComplete is read afresh at each of these steps, so it must not change
 * while the popup is open.
 */
#include "game/menus/LevelCompletePopup.h"

#include <cmath>
#include <sstream>

#include "game/ads/AdmobAdManager.h"
#include "game/core/PreferenceHandler.h"
#include "game/core/Utilities.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/util/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/core/Registry.h"
#include "engine/ui/Text.h"

PH_COMPONENT(LevelCompletePopup) {
    t.inherit<ResultPopup>();
    t.field("coinsRewardText", &LevelCompletePopup::coinsRewardText);
    t.field("rAdRewardText", &LevelCompletePopup::rAdRewardText);
    t.field("getRewardBtn", &LevelCompletePopup::getRewardBtn);
    t.field("nextButton", &LevelCompletePopup::nextButton);
    t.field("restartButton", &LevelCompletePopup::restartButton);
    t.field("continueButton", &LevelCompletePopup::continueButton);
    t.field("continueParent", &LevelCompletePopup::continueParent);
    t.field("needle", &LevelCompletePopup::needle);
    t.field("rewardMeter", &LevelCompletePopup::rewardMeter);
    t.field("needleAnim", &LevelCompletePopup::needleAnim);
    t.field("rewardCoinsObject", &LevelCompletePopup::rewardCoinsObject);
    t.op("OnButtonPressed", &LevelCompletePopup::OnButtonPressed);
    t.op("OnRewardedAdDisplayed", &LevelCompletePopup::OnRewardedAdDisplayed);
    t.op("RewardUser", &LevelCompletePopup::RewardUser);
    t.op("EnableContinueButton", &LevelCompletePopup::EnableContinueButton);
    t.op("ContinueAterReward", &LevelCompletePopup::ContinueAterReward);
}

namespace {

void activate(const engine::Ref<engine::Object>& object) {
    if (object) object->setActive(true);
}

std::string rewardTag(int multiple) {
    return "LevelComplete:RewardPanel:" + std::to_string(multiple) + "xReward:";
}

}  // namespace

void LevelCompletePopup::onFirstFrame() {
    // Nothing may run before this test: a popup that yields must not pay the level a second time.
    if (YieldToOpenCopy()) return;
    AdmobAdManager* ads = AdmobAdManager::Instance;
    if (ads && ads->IsRewardedAdReady()) {
        LogDesignEvent("LevelComplete:RewardPanel:Show");
        activate(getRewardBtn);
        activate(rewardMeter);
    } else {
        activate(continueButton);
    }
    LogDesignEvent("LevelComplete:Show");
    PreferenceHandler::SetLevelCompletedStatus(Utilities::currentSelectedLevel);
    const int base = Utilities::coinsOnLevelComplete;
    // Read before AddCoins, and lowered by what the level already paid, so the counter climbs over
    // both sums. With a balance of 500, earlierReward 100 and base 200, it runs from 400 to 700
    // and the label says "+300".
    const long long before = PreferenceHandler::coins() - earlierReward;
    Utilities::AddCoins(base);
    showPaid(base);
    startRoutine(ShowWhatATapPays());
    PlaySound(SoundClipName::LEVEL_COMPLETE);
    startRoutine(CountUp(before));
    // Where the advert is offered, this is what brings the continue button, two seconds later; in
    // the other case it has been activated already.
    invoke<&LevelCompletePopup::EnableContinueButton>(2.0f);
}

void LevelCompletePopup::showPaid(int amount) {
    shownReward_ = earlierReward + amount;
    if (coinsRewardText) coinsRewardText->text = "+" + std::to_string(shownReward_);
}

engine::Routine LevelCompletePopup::CountUp(long long from) {
    // The counter climbs from the balance before the level's coins to the balance now.
    counting_ = true;
    constexpr float kSeconds = 1.0f;
    // Unscaled time keeps the count running whatever the game's time scale. The target is read
    // again each frame, so coins added midway are included: from 400 to 700, half a second in, it
    // shows 550.
    for (float t = 0; t < kSeconds; t += engine().time().unscaledDeltaTime()) {
        const long long to = PreferenceHandler::coins();
        if (coinsTxt)
            coinsTxt->text = std::to_string(from + static_cast<long long>(
                                                       static_cast<float>(to - from) * t / kSeconds));
        co_await engine::NextFrame{};
    }
    // Must be cleared before UpdateUI, which skips the refresh while it is set.
    counting_ = false;
    UpdateUI();
}

void LevelCompletePopup::UpdateUI() {
    // A refresh during the count is held back, so it can't disturb the climbing number; CountUp
    // makes one when it ends.
    if (!counting_) ResultPopup::UpdateUI();
}

engine::Routine LevelCompletePopup::ShowWhatATapPays() {
    // While the needle swings the button says what a tap pays now: read once the frame's
    // animation has moved the needle, where the next tap finds it.
    while (true) {
        // A missing needleAnim counts as still swinging. Once RewardMeter disables it, the label
        // keeps its last value.
        if (rAdRewardText && needle && !(needleAnim && !needleAnim->enabled())) {
            const int m = CoinsMultipleAt(needle->transform().localEulerAngles().z);
            rAdRewardText->text = "GET\n" + std::to_string(Utilities::coinsOnLevelComplete * m);
        }
        co_await engine::EndOfFrame{};
    }
}

void LevelCompletePopup::EnableContinueButton() {
    activate(continueButton);
}

void LevelCompletePopup::OnButtonPressed(const std::string& btnEvent) {
    PlaySound(SoundClipName::BUTTON_CLICK);
    if (btnEvent == "Continue") {
        // No AddCoins here, as the base reward was credited when the popup opened.
        LogCoinsSource(Utilities::coinsOnLevelComplete, Utilities::LevelComplete);
        AdvanceLevel();
        OfferInterstitial();
        LogDesignEvent("LevelComplete:Continue:Tap");
        LogDesignEvent("LevelComplete:1xReward:Received");
        LoadScene(Utilities::GAMEPLAY_SCENE_PATH);
    } else if (btnEvent == "Restart") {
        Leave("LevelComplete:Restart", Utilities::GAMEPLAY_SCENE_PATH);
    } else if (btnEvent == "Home") {
        Leave("LevelComplete:Home", Utilities::MAINMENU_SCENE_PATH);
    } else if (btnEvent == "GetCoins") {
        RewardMeter();
    } else if (btnEvent == "IAP_Store") {
        OpenStore("LevelComplete:Store:Tap");
    }
}

void LevelCompletePopup::RewardMeter() {
    // The needle stops before its angle is read. The advert callbacks read the angle again later,
    // and a moving needle could give them another multiple than the one tapped.
    if (needleAnim) needleAnim->setEnabled(false);
    const int m = GetCoinsMultiple(needle.get());
    LogDesignEvent(rewardTag(m) + "Tap");
    AdmobAdManager* ads = AdmobAdManager::Instance;
    if (!ads || !ads->IsRewardedAdReady()) return;
    LogDesignEvent(rewardTag(m) + "OnAdAvailable");
    // The manager drops both callbacks if this popup is gone when the reward comes.
    ads->ShowRewardedVideo(
        *this, [this] { RewardUser(); }, [this] { OnRewardedAdDisplayed(); });
}

void LevelCompletePopup::OnRewardedAdDisplayed() {
    const int m = GetCoinsMultiple(needle.get());
    isRadShown = true;
    LogDesignEvent(rewardTag(m) + "OnAdDisplayed");
}

void LevelCompletePopup::RewardUser() {
    if (rewardCoinsObject) rewardCoinsObject->anchoredPosition.y = kRewardCoinsY;
    // The button is disabled so that the reward can't be asked for again during the two seconds
    // before the next scene.
    if (getRewardBtn)
        if (auto* button = getRewardBtn->getComponent<engine::Button>())
            button->interactable = false;
    const int m = GetCoinsMultiple(needle.get());
    engine::Log::info("Coins multiple: " + std::to_string(m));
    LogDesignEvent(rewardTag(m) + "Received");
    const int base = Utilities::coinsOnLevelComplete;
    const int amount = base * m;
    // The full amount is logged, but only the rest is added. With base 200 and a multiple of 3,
    // amount is 600, 400 is added here, and the label shows 600 plus earlierReward.
    LogCoinsSource(amount, Utilities::RewardedVid);
    // The base reward was paid on opening: this tops the level's total up to amount.
    Utilities::AddCoins(amount - base);
    showPaid(amount);
    RefreshCoinCounters();
    PlaySound(SoundClipName::COINS);
    // Continue is hidden because ContinueAterReward also calls AdvanceLevel; using both would
    // advance twice.
    if (continueParent) continueParent->setActive(false);
    invoke<&LevelCompletePopup::ContinueAterReward>(2.0f);
}

void LevelCompletePopup::ContinueAterReward() {
    AdvanceLevel();
    LoadScene(Utilities::GAMEPLAY_SCENE_PATH);
}

int LevelCompletePopup::GetCoinsMultiple(engine::Object* needleObject) const {
    if (!needleObject) return 0;
    const float z = needleObject->transform().localEulerAngles().z;
    std::ostringstream line;
    line << "Rotation in degrees: " << z;
    engine::Log::info(line.str());
    const int m = CoinsMultipleAt(z);
    if (m > 0) engine::Log::info(std::to_string(m) + "x");
    return m;
}

int LevelCompletePopup::CoinsMultipleAt(float zDegrees) {
    // An angle read back from a rotation carries float noise; a thousandth of a
    // degree keeps a needle set exactly on a border on the side the dial shows.
    double z = std::round(static_cast<double>(zDegrees) * 1000.0) / 1000.0;
    // fmod keeps the sign, so negative turns are lifted into 0 to 360: -30 becomes 330, and 390
    // becomes 30. Both give 3.
    z = std::fmod(z, 360.0);
    if (z < 0) z += 360.0;
    // The 5 segment spans the zero angle, hence the "or". A border belongs to the higher multiple
    // on both sides: 22 and 338 give 5, 65 and 295 give 3, 90 and 270 give 2.
    if (z >= 338 || z <= 22) return 5;
    if ((z >= 295 && z < 338) || (z > 22 && z <= 65)) return 3;
    if ((z >= 270 && z < 295) || (z > 65 && z <= 90)) return 2;
    return 0;
}
