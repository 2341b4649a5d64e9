#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include "engine/services/AdTypes.h"
#include "engine/services/FullScreenAd.h"

class AdSlotHost;

// The app-open advert: its handle, how fresh it is, whether it shows on arrival, and the
// return to the game that asks for it.
class AppOpenAdSlot {
public:
    using Clock = std::chrono::system_clock;

    explicit AppOpenAdSlot(AdSlotHost& host, const std::string& unitId);
    AppOpenAdSlot(const AppOpenAdSlot&) = delete;
    AppOpenAdSlot& operator=(const AppOpenAdSlot&) = delete;

    std::shared_ptr<engine::AppOpenAd> handle;
    bool inFlight = false;
    Clock::time_point loadTime{};
    bool showOnLoad = false;
    bool showing = false;
    bool pausedWhileAdShowing = false;
    // An app-open advert on return needs the game to have been out of sight this long; a
    // window that only lost the focus was never away. "/ads/appOpenMinimumAwaySeconds".
    double minimumAwaySeconds = 30.0;

    void load();
    bool ready() const;
    void show();
    void applicationPaused(bool paused);
    // The player's answer changed: an advert asked for under the earlier one is asked again.
    void answerChanged();
    bool holds(const engine::FullScreenAd* ad) const { return ad && ad == handle.get(); }
    void destroyAll();

private:
    void loaded(std::shared_ptr<engine::AppOpenAd> ad, std::optional<engine::AdError> error);
    void bind(const std::shared_ptr<engine::AppOpenAd>& ad);
    void gone(const std::shared_ptr<engine::FullScreenAd>& ad);

    AdSlotHost& host_;
    const std::string& unitId_;
    bool requestedNonPersonalised_ = false;
    // Where the window's hidden time stood when the game went away.
    double hiddenSecondsAtPause_ = 0.0;
    int timesHiddenAtPause_ = 0;
    bool hiddenAtPause_ = false;
};
