#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

// What the adverts put on screen this frame, copied out of the ads service so that drawing and
// hit-testing never reach into it.
struct AdOverlayState {
    struct FullScreen {
        std::string format;   // "interstitial", "rewarded", "appOpen" or "banner" (a tapped page)
        std::string network;  // the adapter that served it
        double secondsLeft = 0;
        bool rewardEarned = false;
        bool watchedToEnd = false;
    };
    struct Banner {
        bool visible = false;
        bool hasCreative = false;
        float height = 0;  // screen pixels
    };

    std::optional<FullScreen> fullScreen;
    std::vector<Banner> banners;
};

}  // namespace engine
