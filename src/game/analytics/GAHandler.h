#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/util/Subscription.h"
#include "game/analytics/ProgressionStatus.h"
#include "game/analytics/ResourceFlowType.h"
#include "engine/core/Component.h"
#include "engine/util/Multicast.h"

// The analytics facade: every record the game sends goes through these static operations,
// fire-and-forget. The component itself only starts the service and listens for remote
// configuration. With no analytics service set, every operation does nothing.
class GAHandler : public engine::Component {
public:
    using OnGAConfigsLoaded = std::function<void()>;

    using ConfigsLoadedEvent = engine::Multicast<>;

    // Raised once remote configuration has been applied.
    static inline ConfigsLoadedEvent OnGAConfigsLoaded_Event;
    // Set when remote configuration has been applied in this launch.
    static inline bool once = false;

    static constexpr const char* adNetworkName = "Applovin";

    static void LogDesignEvent(const std::string& eventName);
    // The second name is point followed by the current episode number ("Episode1").
    static void LogProgressionEvent(int status, const std::string& world, const std::string& point,
                                    const std::string& phase, int prize);
    static void LogProgressionEvent(ProgressionStatus status, const std::string& world,
                                    const std::string& point, const std::string& phase, int prize) {
        LogProgressionEvent(static_cast<int>(status), world, point, phase, prize);
    }
    static void LogResourceEvent(int flowType, const std::string& currency, float amount,
                                 const std::string& itemType, const std::string& itemId);
    static void LogResourceEvent(ResourceFlowType flowType, const std::string& currency,
                                 float amount, const std::string& itemType,
                                 const std::string& itemId) {
        LogResourceEvent(static_cast<int>(flowType), currency, amount, itemType, itemId);
    }
    static void LogAdEvent(int AdAction, int AdType, const std::string& placement);
    static void LogAdEvent(int AdAction, int AdType, const std::string& placement, int noAdReady);
    static void LogBusinessEvent(const std::string& inAppType, int amount, int itemType,
                                 const std::string& itemId, const std::string& receipt,
                                 const std::string& signature);
    // One line to the debug log.
    static void Log(const std::string& log);

    // Applies the remote tunables once per launch, then raises OnGAConfigsLoaded_Event.
    static void MyOnRemoteConfigsUpdateFunction();

    void onCreated() override;

private:
    engine::Subscription remoteConfigSubscription_;
};
