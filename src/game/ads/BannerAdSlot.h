#pragma once

#include <memory>

#include "engine/services/AdTypes.h"
#include "engine/services/BannerView.h"
#include "game/ads/AdLoadingStatus.h"

class AdSlotHost;

// The banner at the bottom of the screen: its view, its loading state and the view whose
// advertiser page the player opened.
class BannerAdSlot {
public:
    explicit BannerAdSlot(AdSlotHost& host, const std::string& unitId);
    BannerAdSlot(const BannerAdSlot&) = delete;
    BannerAdSlot& operator=(const BannerAdSlot&) = delete;

    std::shared_ptr<engine::BannerView> view;
    AdLoadingStatus status = AdLoadingStatus::NotLoaded;
    // The banner whose advertiser page is open, until it closes.
    std::shared_ptr<engine::BannerView> onScreen;

    void request();
    void load();
    void show();
    void hide();
    void handleOpened();
    // The player's answer changed: a banner asked for under the earlier one is asked again.
    void answerChanged();
    void destroyAll();

private:
    void loaded(const std::shared_ptr<engine::BannerView>& v);
    void loadFailed(const std::shared_ptr<engine::BannerView>& v, const engine::AdError& error);
    void clicked(const std::shared_ptr<engine::BannerView>& v);
    void closed(const std::shared_ptr<engine::BannerView>& v);
    void retire(const std::shared_ptr<engine::BannerView>& v);

    AdSlotHost& host_;
    const std::string& unitId_;
    bool requestedNonPersonalised_ = false;
};
