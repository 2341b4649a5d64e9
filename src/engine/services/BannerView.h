#pragma once

#include "engine/services/AdTypes.h"
#include "engine/services/FullScreenAd.h"

namespace engine {

// A banner strip. It is visible from creation (hide and show toggle that) and displays a
// creative once one has loaded; it refreshes itself while displayed. A tap opens the
// advertiser's page full screen. Handlers follow the rules of FullScreenAd.
class BannerView {
public:
    virtual ~BannerView() = default;

    virtual AdSize size() const = 0;
    virtual AdPosition position() const = 0;

    virtual void load(const AdRequest& request) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual void destroy() = 0;
    virtual AdResponseInfo responseInfo() const = 0;

    virtual void setOnLoaded(AdHandler handler) = 0;
    virtual void setOnLoadFailed(AdErrorHandler handler) = 0;
    virtual void setOnFullScreenOpened(AdHandler handler) = 0;
    virtual void setOnFullScreenClosed(AdHandler handler) = 0;
    virtual void setOnPaid(AdPaidHandler handler) = 0;
};

}  // namespace engine
