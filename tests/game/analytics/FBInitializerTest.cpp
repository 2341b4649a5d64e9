/*
 * Follows the start of the social service from the component's creation to its activation, across
 * frames, resumes, scene loads and the consent gate. The component asks the service to start when
 * it is created, the answer arrives in a later frame, and activation follows that answer; a
 * service that is already started is activated straight away. The design events in the recording
 * service show the order, and the simulated service counts the requests and activations.
 */
#include "game/analytics/FBInitializer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "support/TempDirectory.h"
#include "AnalyticsFixture.h"
#include "SceneLoads.h"
#include "engine/core/MainThreadQueue.h"
#include "game/analytics/ConsentGate.h"
#include "engine/core/Object.h"
#include "engine/services/SocialService.h"
#include "services/SimulatedSocial.h"

using Events = std::vector<std::string>;

namespace {

class FBInitializerTest : public AnalyticsFixture {
protected:
    // The service is registered before the component is added, because the component turns to it
    // at creation, without waiting for a frame.
    void start(engine::SimulatedSocialOptions options) {
        social = std::make_unique<engine::SimulatedSocial>(options);
        engine::Services::setSocial(social.get());
        initializer = e.createObject("FBInitializer").addComponent<FBInitializer>();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) e.frame(1.0f / 60);
    }
    // A resume is the false that follows a true; the pause half has no effect of its own.
    void resume() {
        e.applicationPause(true);
        e.applicationPause(false);
    }

    TempDirectory dir;
    engine::Engine e{dir.path()};
    std::unique_ptr<engine::SimulatedSocial> social;
    FBInitializer* initializer = nullptr;
};

// The social service tracks the player: it waits for the consent step to allow ad requests,
// and a resume before then does nothing either.
TEST_F(FBInitializerTest, NothingReachesTheServiceBeforeConsentAllows) {
    for (bool allowed : {true, false}) {
        SCOPED_TRACE(allowed);
        ConsentGate::reset();
        ConsentGate::asking();
        start({});
        // Two resumes, because after an unanswered start the first one only arms the retry and the
        // second would send a request.
        resume();
        resume();
        frames(2);
        EXPECT_EQ(social->startRequests(), 0);
        EXPECT_EQ(social->activations(), 0);
        ConsentGate::settle(allowed);
        frames(2);
        EXPECT_EQ(social->startRequests(), allowed ? 1 : 0);
        EXPECT_EQ(social->activations(), allowed ? 1 : 0);
        // The component is removed, with a frame to carry it out, so that the next round's counts
        // come from one initializer.
        e.destroy(initializer->object());
        frames(1);
    }
    ConsentGate::reset();
}

TEST_F(FBInitializerTest, StartedServiceIsActivatedAtOnce) {
    start({.dataDirectory = {}, .initialisedAtStart = true});
    EXPECT_EQ(analytics.designEvents, Events{"Facebook:ActivateApp"});
    EXPECT_EQ(social->activations(), 1);
    EXPECT_EQ(social->startRequests(), 0);
}

TEST_F(FBInitializerTest, ServiceIsStartedThenActivatedAndTheObjectSurvivesSceneLoads) {
    start({});
    EXPECT_EQ(social->startRequests(), 1);
    EXPECT_TRUE(analytics.designEvents.empty());
    frames(1);
    EXPECT_EQ(analytics.designEvents, (Events{"Facebook:Initialized", "Facebook:ActivateApp"}));
    EXPECT_EQ(social->activations(), 1);

    engine::Ref<FBInitializer> kept(initializer);
    // The reference turns false when its component is destroyed, so it shows whether the load
    // spared the object.
    ASSERT_TRUE(loadEmptyScene(e, dir.path()));
    EXPECT_TRUE(kept);
}

TEST_F(FBInitializerTest, FirstResumeWithoutAStartOnlyArmsTheRetry) {
    // The first start request gets no answer, which leaves the service not started while the
    // component waits.
    start({.dataDirectory = {}, .startsThatNeverComplete = 1});
    frames(2);
    EXPECT_TRUE(analytics.designEvents.empty());

    resume();
    frames(2);
    // The first resume sets once and leaves the count at 1; the second finds it set and asks
    // again, which makes 2, and this request is answered.
    EXPECT_TRUE(initializer->once);
    EXPECT_EQ(social->startRequests(), 1);
    EXPECT_TRUE(analytics.designEvents.empty());

    resume();
    EXPECT_EQ(social->startRequests(), 2);
    frames(1);
    EXPECT_EQ(analytics.designEvents, (Events{"Facebook:Initialized", "Facebook:ActivateApp"}));
    EXPECT_EQ(social->activations(), 1);
}

TEST_F(FBInitializerTest, EveryResumeOfAStartedServiceActivatesAndPausesDoNothing) {
    start({});
    frames(1);
    analytics.designEvents.clear();
    e.applicationPause(true);
    EXPECT_TRUE(analytics.designEvents.empty());
    e.applicationPause(false);
    e.applicationPause(false);
    EXPECT_EQ(analytics.designEvents, (Events{"Facebook:ActivateApp", "Facebook:ActivateApp"}));
    // One activation came from the start and two from the resumes. The second resume has no pause
    // before it and still counts.
    EXPECT_EQ(social->activations(), 3);
    EXPECT_EQ(social->startRequests(), 1);
}

// A start whose answer the test hands back when it chooses.
class HeldSocial final : public engine::SocialService {
public:
    bool isInitialized() const override { return initialised; }
    void initialise(std::function<void()> onInitialised) override {
        // Keeps the callback without calling it, so that the test can answer after the component
        // has gone.
        held = std::move(onInitialised);
    }
    void activateApp() override { ++activations; }

    bool initialised = false;
    int activations = 0;
    std::function<void()> held;
};

TEST_F(FBInitializerTest, AnswerAfterTheObjectIsGoneDoesNothing) {
    HeldSocial held;
    engine::Services::setSocial(&held);
    initializer = e.createObject("FBInitializer").addComponent<FBInitializer>();
    e.destroy(initializer->object());
    frames(1);
    ASSERT_TRUE(held.held);
    // The service now reports itself started, so a callback that still acted would activate it and
    // send events; both staying at zero shows that it noticed the missing object.
    held.initialised = true;
    held.held();
    EXPECT_TRUE(analytics.designEvents.empty());
    EXPECT_EQ(held.activations, 0);
}

TEST_F(FBInitializerTest, LogSendsOnlyWhenAskedTo) {
    start({.dataDirectory = {}, .initialisedAtStart = true});
    analytics.designEvents.clear();
    initializer->Log("Facebook:Something", false);
    initializer->Log("Facebook:Other", true);
    EXPECT_EQ(analytics.designEvents, Events{"Facebook:Other"});
}

}  // namespace
