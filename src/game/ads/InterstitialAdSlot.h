#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/services/AdTypes.h"
#include "engine/services/FullScreenAd.h"
#include "game/analytics/AdsGAEvents.h"

class AdmobAdManager;
class FirebaseAdmobPaidAdEvents;

// The first interstitial slot: its handle, its load in flight and the texts it reports with.
// The second slot is the same flow under its own texts.
class InterstitialAdSlot {
public:
    // What tells one interstitial slot from the other.
    struct Texts {
        std::string AdmobAdManager::*unitId;
        void (FirebaseAdmobPaidAdEvents::*paid)(const engine::AdValue&);
        const char* tag;
        const char* eventTag;
        const char* placement;
        const char* loadingLine;
        const char* failedName;
        const char* loadedName;
        const char* closedLine;
        AdsGAEvents load, loaded, noInventory, show, willDisplay, displayed, clicked, closed;
    };

    explicit InterstitialAdSlot(AdmobAdManager& manager);
    InterstitialAdSlot(const InterstitialAdSlot&) = delete;
    InterstitialAdSlot& operator=(const InterstitialAdSlot&) = delete;

    std::shared_ptr<engine::InterstitialAd> handle;
    bool inFlight = false;
    std::string latestError;

    void load();
    bool ready() const;
    void show();
    // The player's answer changed: an advert asked for under the earlier one is asked again.
    void answerChanged();
    bool holds(const engine::FullScreenAd* ad) const { return ad && ad == handle.get(); }
    // The manager goes: its handlers must not outlive it.
    void destroyAll();

    static constexpr const char* firstPlacement = "InterstitialPlacement";

protected:
    InterstitialAdSlot(AdmobAdManager& manager, const Texts& texts);

private:
    void loaded(std::shared_ptr<engine::InterstitialAd> ad, std::optional<engine::AdError> error);
    void bind(const std::shared_ptr<engine::InterstitialAd>& ad);

    AdmobAdManager& manager_;
    const Texts& texts_;
    bool requestedNonPersonalised_ = false;
};
