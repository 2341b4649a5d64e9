#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/services/AdTypes.h"
#include "engine/services/RewardedAd.h"

class AdSlotHost;

// The rewarded slot: its handle, its load in flight and the callbacks of the show in progress.
class RewardedAdSlot {
public:
    using OnRewardUser = std::function<void()>;

    explicit RewardedAdSlot(AdSlotHost& host, const std::string& unitId);
    RewardedAdSlot(const RewardedAdSlot&) = delete;
    RewardedAdSlot& operator=(const RewardedAdSlot&) = delete;

    std::shared_ptr<engine::RewardedAd> handle;
    bool inFlight = false;
    std::string latestErrorMessage;
    std::string currentPlacement = "RewardedPlacemnetTimer";
    OnRewardUser onRewardUserEvent;
    std::function<void()> onDisplayedCallback;

    void load();
    bool ready() const;
    // The two callbacks run, display first, in the frame after the service reports the reward
    // earned, and never otherwise.
    void show(OnRewardUser reward, std::function<void()> displayed);
    void failedToShow(const engine::AdError& error);
    void handleFailedToShow(const engine::AdError& error);
    void leftApplication();
    // The player's answer changed: an advert asked for under the earlier one is asked again.
    void answerChanged();
    bool holds(const engine::FullScreenAd* ad) const { return ad && ad == handle.get(); }
    void destroyAll();

private:
    // The callbacks of one show. The service's reward report carries its own show's pair, so
    // a later show can never be paid for an earlier advert.
    struct Handback {
        OnRewardUser reward;
        std::function<void()> displayed;
        bool handedBack = false;
    };

    void loaded(std::shared_ptr<engine::RewardedAd> ad, std::optional<engine::AdError> error);
    void bind(const std::shared_ptr<engine::RewardedAd>& ad);
    void giveReward(const std::shared_ptr<Handback>& handback);

    AdSlotHost& host_;
    const std::string& unitId_;
    std::shared_ptr<Handback> currentHandback_;
    bool requestedNonPersonalised_ = false;
};
