#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/util/Subscription.h"

// Starts the social service and reports an app activation on start and on each resume.
class FBInitializer : public engine::Component {
public:
    // Arms the retry of a start that has not completed: the first resume after creation only
    // sets it, later resumes try again.
    bool once = false;

    // Sends log as a design event when isGALog is true.
    void Log(const std::string& log, bool isGALog);

    void onCreated() override;
    void onApplicationPause(bool paused) override;

private:
    void start();
    void initialise();
    void activate();

    // The social service tracks the player: nothing reaches it before consent allows.
    bool consentAllows_ = false;
    engine::Subscription consentGateSubscription_;
};
