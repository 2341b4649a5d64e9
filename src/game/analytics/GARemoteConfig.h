#pragma once

#include <string>

#include "engine/util/Subscription.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

// Applies the advert-pacing keys of remote configuration: after a short readiness wait, and on
// the first remote-configuration notification of the launch.
class GARemoteConfig : public engine::Component {
public:
    bool isRemoteConfigValueRecorded = false;

    static inline GARemoteConfig* _remoteConfigInstance = nullptr;
    // Set once the notification handler has applied its keys in this launch.
    static inline bool isRemoteConfigCalled = false;

    static void MyOnRemoteConfigsUpdateFunction();
    engine::Routine CheckRemoteConfigReady();
    // "AdTimer" -> Utilities::adInterval.
    static void AdInterTimeLevelConclude();
    // "AdBeforeComp" -> Utilities::ShowIadBeforeLevelCompAndFail.
    static void checkAdsLoadingSceen();
    // The remote text for the key, or the default, trimmed of surrounding white space.
    static std::string GetRemoteValue(const std::string& remoteString,
                                      const std::string& defautValue);

    void onCreated() override;
    void onFirstFrame() override;
    void onDestroyed() override;

private:
    engine::Subscription remoteConfigSubscription_;
};
