/*
 * Checks when app analytics collection is switched on: the dependencies must be available and the
 * consent gate must allow it. Both tests that look at collection build a new simulated service
 * with collection off in each round, register it, add the handler and run a few frames for the
 * answer to come through. They take the handler and the service away again before the next round.
 */
#include "game/analytics/FirebaseHandler.h"

#include <gtest/gtest.h>

#include "support/TempDirectory.h"
#include "AnalyticsFixture.h"
#include "SceneLoads.h"
#include "engine/core/MainThreadQueue.h"
#include "game/analytics/ConsentGate.h"
#include "engine/core/Object.h"
#include "services/SimulatedAppAnalytics.h"

using engine::AppAnalyticsService;
using Status = AppAnalyticsService::DependencyStatus;

namespace {

class FirebaseHandlerTest : public AnalyticsFixture {
protected:
    void frames(int n) {
        for (int i = 0; i < n; ++i) e.frame(1.0f / 60);
    }

    TempDirectory dir;
    engine::Engine e{dir.path()};
};

TEST_F(FirebaseHandlerTest, CollectionWaitsForConsentToAllowIt) {
    for (bool allowed : {true, false}) {
        SCOPED_TRACE(allowed);
        ConsentGate::reset();
        ConsentGate::asking();
        engine::SimulatedAppAnalytics appAnalytics(
            {.dataDirectory = {}, .dependencyStatus = Status::Available, .collectionEnabled = false});
        engine::Services::setAppAnalytics(&appAnalytics);
        auto& o = e.createObject("FirebaseHandler");
        o.addComponent<FirebaseHandler>();
        // These frames give the dependency answer time to arrive, so collection staying off is due
        // to the gate and not to a check still under way.
        frames(3);
        EXPECT_FALSE(appAnalytics.collectionEnabled());
        ConsentGate::settle(allowed);
        frames(3);
        EXPECT_EQ(appAnalytics.collectionEnabled(), allowed);
        e.destroy(o);
        frames(1);
        // Drops what this round may have left in the queue, so that it does not run in the next
        // round, when this round's service is gone.
        engine::MainThreadQueue::clear();
        // The service is a local of the loop body, so its registration must end before the body
        // does.
        engine::Services::setAppAnalytics(nullptr);
    }
    ConsentGate::reset();
}

TEST_F(FirebaseHandlerTest, CollectionIsSwitchedOnOnlyWhenDependenciesAreAvailable) {
    const Status statuses[] = {Status::Available, Status::Missing, Status::UpdateRequired,
                               Status::Disabled};
    for (Status status : statuses) {
        // Lines of the previous status would otherwise count for this one.
        logLines.clear();
        engine::SimulatedAppAnalytics appAnalytics(
            {.dataDirectory = {}, .dependencyStatus = status, .collectionEnabled = false});
        engine::Services::setAppAnalytics(&appAnalytics);
        auto& o = e.createObject("FirebaseHandler");
        o.addComponent<FirebaseHandler>();
        frames(3);
        const bool available = status == Status::Available;
        EXPECT_EQ(appAnalytics.collectionEnabled(), available)
            << AppAnalyticsService::dependencyStatusName(status);
        // The line is expected exactly when collection stays off: Missing must log its name,
        // Available must log nothing of the kind.
        EXPECT_EQ(logged(std::string("Could not resolve all Firebase dependencies: ") +
                         AppAnalyticsService::dependencyStatusName(status)),
                  !available);
        e.destroy(o);
        frames(1);
        engine::Services::setAppAnalytics(nullptr);
    }
}

TEST_F(FirebaseHandlerTest, ObjectSurvivesSceneLoads) {
    engine::Ref<FirebaseHandler> handler(
        e.createObject("FirebaseHandler").addComponent<FirebaseHandler>());
    // The first frame comes before the load, so the handler has started by the time the scene
    // changes.
    frames(1);
    ASSERT_TRUE(loadEmptyScene(e, dir.path()));
    EXPECT_TRUE(handler);
}

}  // namespace
