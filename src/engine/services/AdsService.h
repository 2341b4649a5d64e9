#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/AdTypes.h"
#include "engine/services/BannerView.h"
#include "engine/services/FullScreenAd.h"
#include "engine/services/RewardedAd.h"

namespace engine {

// The mobile-ads service with its mediation adapters.
//
// Every operation may be called from any thread. Completions and advert handlers arrive either
// on the main thread or on a thread of the service, as a real SDK delivers them; code that
// touches game state from them moves there first with runOnMainThread.
class AdsService {
public:
    using InitializationHandler = std::function<void(const std::vector<AdapterStatus>& adapters)>;
    // Success brings the advert and no error; a failure brings no advert and, normally, an error.
    template <class Ad>
    using LoadHandler = std::function<void(std::shared_ptr<Ad> ad, std::optional<AdError> error)>;

    // Pass as the width to mean the whole screen width in the current orientation.
    static constexpr int fullWidth = -1;

    virtual ~AdsService() = default;

    // The adapters in the service's order; called once.
    virtual void initialize(InitializationHandler onComplete) = 0;

    virtual void loadInterstitial(const std::string& unitId, const AdRequest& request,
                                  LoadHandler<InterstitialAd> onLoaded) = 0;
    virtual void loadRewarded(const std::string& unitId, const AdRequest& request,
                              LoadHandler<RewardedAd> onLoaded) = 0;
    virtual void loadAppOpen(const std::string& unitId, const AdRequest& request,
                             LoadHandler<AppOpenAd> onLoaded) = 0;

    // The anchored adaptive banner size for this width in the current orientation.
    virtual AdSize anchoredAdaptiveBannerSize(int width) const = 0;
    virtual std::shared_ptr<BannerView> createBannerView(const std::string& unitId, AdSize size,
                                                         AdPosition position) = 0;

    // Runs the work on the main thread during the next frame.
    virtual void runOnMainThread(std::function<void()> work) = 0;

    // Consent signals of the mediated networks that take one.
    virtual void setUnityConsentMetaData(const std::string& key, bool value) = 0;
    virtual void setAppLovinHasUserConsent(bool consent) = 0;
    virtual void setIronSourceConsent(bool consent) = 0;
    virtual void setTapjoyUserConsent(bool consent) = 0;
    virtual void setPangleConsent(bool consent) = 0;
};

}  // namespace engine
