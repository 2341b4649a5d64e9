/*
 * Checks the component that applies the advert pacing keys AdBeforeComp and AdTimer to the
 * Utilities statics. Two paths lead there: a service notification, which is applied once, and a
 * readiness check about two seconds after the start, which does not use up that one application.
 * GAHandler sits on the same object and listens as well, so a single notification drives both
 * components.
 */
#include "game/analytics/GARemoteConfig.h"

#include <gtest/gtest.h>

#include "AnalyticsFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace {

class GARemoteConfigTest : public AnalyticsFixture {
protected:
    void SetUp() override {
        AnalyticsFixture::SetUp();
        auto& o = e.createObject("Analytics");
        o.addComponent<GAHandler>();
        remoteConfig = o.addComponent<GARemoteConfig>();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) e.frame(1.0f / 60);
    }

    engine::Engine e;
    GARemoteConfig* remoteConfig = nullptr;
};

TEST_F(GARemoteConfigTest, CreationSetsTheInstanceAndFirstFrameListens) {
    EXPECT_EQ(GARemoteConfig::_remoteConfigInstance, remoteConfig);
    EXPECT_EQ(analytics.listenerCount(), 1u);  // GAHandler's, at creation
    // This component starts listening on its first frame, not at creation, which is why the other
    // tests run a frame before they notify.
    frames(1);
    EXPECT_EQ(analytics.listenerCount(), 2u);
    e.destroy(remoteConfig->object());
    frames(1);
    EXPECT_EQ(GARemoteConfig::_remoteConfigInstance, nullptr);
    // Both listeners went with their components: one per scene load would pile up otherwise.
    EXPECT_EQ(analytics.listenerCount(), 0u);
}

TEST_F(GARemoteConfigTest, NotificationWithNoKeysAppliesThePacingDefaults) {
    Utilities::adInterval = 99.0f;
    frames(1);
    analytics.notify();
    EXPECT_TRUE(Utilities::ShowIadBeforeLevelCompAndFail);
    EXPECT_FLOAT_EQ(Utilities::adInterval, 30.0f);
    EXPECT_TRUE(GARemoteConfig::isRemoteConfigCalled);
}

TEST_F(GARemoteConfigTest, PacingFlagIsTrimmedWhereTheLevelOneFlagIsNot) {
    frames(1);
    // Both flags get the same text " 1": the pacing flag is trimmed and turns on, the level-one
    // flag is compared as it stands and turns off.
    analytics.remoteValues = {{"lvl1Teacher", " 1"}, {"AdBeforeComp", " 1"}, {"AdTimer", " 45 "}};
    analytics.notify();
    EXPECT_FALSE(Utilities::showLevel1Varient);
    EXPECT_TRUE(Utilities::ShowIadBeforeLevelCompAndFail);
    EXPECT_FLOAT_EQ(Utilities::adInterval, 45.0f);
    EXPECT_EQ(GARemoteConfig::GetRemoteValue("AdBeforeComp", "1"), "1");
    // The fallback is trimmed just like a remote value, so "\t7 " comes back as "7".
    EXPECT_EQ(GARemoteConfig::GetRemoteValue("unknown", "\t7 "), "7");
}

TEST_F(GARemoteConfigTest, SecondNotificationChangesNothing) {
    frames(1);
    analytics.remoteValues = {{"AdBeforeComp", "0"}, {"AdTimer", "20"}};
    analytics.notify();
    analytics.remoteValues = {{"AdBeforeComp", "1"}, {"AdTimer", "60"}};
    // The first notification has closed the path, so neither the flag 1 nor the interval 60 is
    // taken.
    analytics.notify();
    EXPECT_FALSE(Utilities::ShowIadBeforeLevelCompAndFail);
    EXPECT_FLOAT_EQ(Utilities::adInterval, 20.0f);
}

TEST_F(GARemoteConfigTest, ReadinessCheckAppliesAfterTwoSecondsWhenValuesAreReady) {
    analytics.ready = true;
    analytics.remoteValues = {{"AdBeforeComp", "1"}, {"AdTimer", "12"}};
    // At 60 frames a second, 110 frames are about 1.83 s, still before the check. The next 15
    // bring the total to 125, about 2.08 s, just after it.
    frames(110);
    EXPECT_FALSE(Utilities::ShowIadBeforeLevelCompAndFail);
    EXPECT_FLOAT_EQ(Utilities::adInterval, 30.0f);
    frames(15);
    EXPECT_TRUE(Utilities::ShowIadBeforeLevelCompAndFail);
    EXPECT_FLOAT_EQ(Utilities::adInterval, 12.0f);
    // The check leaves the notification free to apply the keys again.
    EXPECT_FALSE(GARemoteConfig::isRemoteConfigCalled);
    analytics.remoteValues["AdTimer"] = "14";
    analytics.notify();
    EXPECT_FLOAT_EQ(Utilities::adInterval, 14.0f);
}

TEST_F(GARemoteConfigTest, ReadinessCheckDoesNothingWhenValuesAreNotReady) {
    analytics.remoteValues = {{"AdBeforeComp", "1"}, {"AdTimer", "12"}};
    // About 3.3 s, well past the moment of the check, so the unchanged values are not a matter of
    // waiting too briefly.
    frames(200);
    EXPECT_FALSE(Utilities::ShowIadBeforeLevelCompAndFail);
    EXPECT_FLOAT_EQ(Utilities::adInterval, 30.0f);
}

TEST_F(GARemoteConfigTest, UnparsableOrOutOfRangeTimerKeepsTheCurrentInterval) {
    frames(1);
    for (const char* text : {"30s", "-5", "1e9"}) {
        // Reopens the path for each text. The interval restarts at 25 and not at the default 30,
        // so falling back to the default would be noticed.
        GARemoteConfig::isRemoteConfigCalled = false;
        Utilities::adInterval = 25.0f;
        analytics.remoteValues = {{"AdTimer", text}};
        analytics.notify();
        EXPECT_FLOAT_EQ(Utilities::adInterval, 25.0f) << text;
    }
    EXPECT_TRUE(logged("GT >> RemoteConfig:AdTimer is not a number: \"30s\""));
    EXPECT_TRUE(logged("GT >> RemoteConfig:AdTimer is out of range (0 to 3600): \"-5\""));
}

}  // namespace
