/*
 * Checks how long a Multicast handler lives: as long as its Subscription, through moves and
 * repeated resets, and without trouble when the event goes first.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/util/Multicast.h"

using engine::Multicast;
using engine::Subscription;

TEST(Subscription, HandlerStaysUntilTheSubscriptionGoes) {
    Multicast<int> event;
    int sum = 0;
    {
        Subscription s = event.subscribe([&](int v) { sum += v; });
        event.notify(2);
        // The move hands the registration over, so s turns false while the handler stays and still
        // hears the 3: 2 + 3 = 5.
        Subscription moved = std::move(s);
        EXPECT_FALSE(s);
        event.notify(3);
    }
    event.notify(100);
    EXPECT_EQ(sum, 5);
    EXPECT_TRUE(event.empty());

    Subscription again = event.subscribe([&](int v) { sum += v; });
    again.reset();
    // A second reset finds nothing to remove and must do nothing.
    again.reset();
    event.notify(100);
    EXPECT_EQ(sum, 5);
}

TEST(Subscription, OutlivingItsEventIsHarmless) {
    Subscription s;
    {
        auto event = std::make_unique<Multicast<>>();
        s = event->subscribe([] {});
        Multicast<> copy = *event;  // a copy keeps the handler but not the subscription
        EXPECT_EQ(copy.size(), 1u);
    }
    s.reset();  // the event is gone: nothing to remove, nothing touched
    SUCCEED();
}
