#pragma once

#include <functional>

#include "engine/services/AdTypes.h"

namespace engine {

using AdHandler = std::function<void()>;
using AdErrorHandler = std::function<void(const AdError&)>;
using AdPaidHandler = std::function<void(const AdValue&)>;

// One loaded interstitial or app-open advert (a rewarded advert adds its own show). It can be
// shown once. The handlers may be called on a thread of the service, never while the service
// holds a lock, so they may call back into it; destroy() drops them, so nothing is called after.
class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;

    virtual AdFormat format() const = 0;
    // False once shown, destroyed or expired.
    virtual bool canShow() const = 0;
    virtual void show() = 0;
    virtual void destroy() = 0;
    virtual AdResponseInfo responseInfo() const = 0;

    virtual void setOnFullScreenOpened(AdHandler handler) = 0;
    virtual void setOnFullScreenClosed(AdHandler handler) = 0;
    virtual void setOnFullScreenFailed(AdErrorHandler handler) = 0;
    virtual void setOnImpressionRecorded(AdHandler handler) = 0;
    virtual void setOnPaid(AdPaidHandler handler) = 0;
};

using InterstitialAd = FullScreenAd;
using AppOpenAd = FullScreenAd;

}  // namespace engine
