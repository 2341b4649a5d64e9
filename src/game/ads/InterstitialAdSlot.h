#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/services/AdTypes.h"
#include "engine/services/FullScreenAd.h"
#include "game/analytics/AdsGAEvents.h"

class AdSlotHost;
class FirebaseAdmobPaidAdEvents;

// The first interstitial slot: its handle, its load in flight and the texts it reports with.
// The second slot is the same flow under its own texts.
class InterstitialAdSlot {
public:
    // What tells one interstitial slot from the other.
    struct Texts {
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

    explicit InterstitialAdSlot(AdSlotHost& host, const std::string& unitId);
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
    // Either slot's failed show, reported under the first slot's placement.
    static void reportFailedShow(const engine::AdError& error);

protected:
    InterstitialAdSlot(AdSlotHost& host, const std::string& unitId, const Texts& texts);

private:
    void loaded(std::shared_ptr<engine::InterstitialAd> ad, std::optional<engine::AdError> error);
    void bind(const std::shared_ptr<engine::InterstitialAd>& ad);

    AdSlotHost& host_;
    const std::string& unitId_;
    const Texts& texts_;
    bool requestedNonPersonalised_ = false;
};
