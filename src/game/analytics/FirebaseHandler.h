#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/util/Subscription.h"

// Starts the app-analytics service and switches its collection on.
class FirebaseHandler : public engine::Component {
public:
    void Log(const std::string& log);

    void onFirstFrame() override;

private:
    void start();

    // App analytics tracks the player: it starts only once consent allows.
    engine::Subscription consentGateSubscription_;
};
