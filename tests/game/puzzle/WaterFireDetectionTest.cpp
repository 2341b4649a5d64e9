/*
 * Sends contacts straight to a trigger zone's handlers and checks what it counts and what the
 * count sets off, with collisionType picking the behaviour. Fire and water count through the 2D
 * handler and, past a threshold, switch one object on and another off. Coins count through the 3D
 * handler and raise an event. Destruction is only pending after a contact, so a test can still
 * read the object that enter() returned.
 */
#include "game/puzzle/WaterFireDetection.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace {

class WaterFireDetectionTest : public ::testing::Test {
protected:
    engine::Engine e;
    // Members are built in the order they are declared, so the engine has to stay above the
    // objects created in it.
    engine::Object& result = e.createObject("Result");
    engine::Object& fire = e.createObject("Fire");
    WaterFireDetection* zone = e.createObject("Zone").addComponent<WaterFireDetection>();
    int events = 0;

    void SetUp() override {
        result.setActive(false);
        zone->Stones = &result;
        zone->disableWaterFire = &fire;
        zone->OnCoinDestory.addListener([this] { ++events; });
    }
    engine::Object& enter(const char* tag, int layer, bool twoD) {
        engine::Object& o = e.createObject(tag);
        o.setTag(tag);
        o.setLayer(layer);
        engine::Contact c;
        c.other = &o;
        if (twoD)
            zone->onTriggerEntered2D(c);
        else
            zone->onTriggerEntered3D(c);
        return o;
    }
};

TEST_F(WaterFireDetectionTest, FireAndWaterSwitchTheResultOnlyOnceTheCountIsExceeded) {
    struct Case {
        CollisionObjectType type;
        const char* tag;
    } cases[] = {{CollisionObjectType::Fire, "Fire"}, {CollisionObjectType::Water, "water"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        zone->collisionType = c.type;
        // Both cases share one zone. Without this reset the second case would start from the first
        // one's count, with the two objects already switched.
        zone->i = 0;
        zone->CountToEnableParticles = 3;
        result.setActive(false);
        fire.setActive(true);
        // Other kinds and the 3D volume are ignored and left alone.
        engine::Object& stranger =
            enter(c.type == CollisionObjectType::Fire ? "water" : "Fire", 0, true);
        engine::Object& from3D = enter(c.tag, 0, false);
        EXPECT_EQ(zone->i, 0);
        for (int n = 1; n <= 3; ++n) enter(c.tag, 0, true);
        EXPECT_EQ(zone->i, 3);
        EXPECT_FALSE(result.activeSelf());
        EXPECT_TRUE(fire.activeSelf());
        // The threshold must be exceeded, not just met: with 3, the third contact brings i to 3
        // and changes nothing, and the fourth switches both objects.
        engine::Object& fourth = enter(c.tag, 0, true);
        EXPECT_TRUE(result.activeSelf());
        EXPECT_FALSE(fire.activeSelf());
        EXPECT_TRUE(fourth.destroyPending());
        EXPECT_FALSE(stranger.destroyPending());
        EXPECT_FALSE(from3D.destroyPending());
        // Comes after the last use of the references above, since objects pending destruction may
        // not outlive a frame.
        e.frame(1.0f / 60);
    }
}

TEST_F(WaterFireDetectionTest, WithNothingToSwitchOffTheResultStillComesOn) {
    zone->collisionType = CollisionObjectType::Water;
    zone->disableWaterFire = nullptr;
    // With a threshold of 0 the very first contact already exceeds it.
    zone->CountToEnableParticles = 0;
    enter("water", 0, true);
    EXPECT_TRUE(result.activeSelf());
}

TEST_F(WaterFireDetectionTest,
       TheFirstCoinsThroughTheVolumeFireTheEventAndCoinsInThePlaneCountNothing) {
    zone->collisionType = CollisionObjectType::Coin;
    zone->CoinsCountForEvent = 2;
    engine::Object& flat = enter("Coin", WaterFireDetection::kCoinsLayer, true);
    // A coin in the 2D handler is still taken away, but neither i nor the event moves.
    EXPECT_TRUE(flat.destroyPending());
    EXPECT_EQ(zone->i, 0);
    EXPECT_EQ(events, 0);
    engine::Object& offLayer = enter("Coin", 0, false);
    EXPECT_FALSE(offLayer.destroyPending());
    int fired[4];
    for (int n = 0; n < 4; ++n) {
        engine::Object& coin = enter("Coin", WaterFireDetection::kCoinsLayer, false);
        EXPECT_TRUE(coin.destroyPending());
        // Keeps the event total after each coin. With CoinsCountForEvent at 2 the totals run 1, 2
        // and still 2 after the fourth, while i goes on to 4.
        fired[n] = events;
    }
    EXPECT_EQ(zone->i, 4);
    EXPECT_EQ(fired[0], 1);
    EXPECT_EQ(fired[1], 2);
    EXPECT_EQ(fired[3], 2);
    // A coin touching the volume twice before it goes is taken once.
    engine::Object& twice = e.createObject("Coin");
    twice.setLayer(WaterFireDetection::kCoinsLayer);
    engine::Contact c;
    c.other = &twice;
    zone->onTriggerEntered3D(c);
    // The coin is already pending destruction here, so i goes from 4 to 5 and not to 6.
    zone->onTriggerEntered3D(c);
    EXPECT_EQ(zone->i, 5);
}

}  // namespace
