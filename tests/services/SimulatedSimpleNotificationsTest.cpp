/*
 * Checks the simulated notification service that has no channels: each send takes a delay, a
 * title, a text, a colour and an icon, and returns an id. The fixture pairs a temporary directory
 * with a clock that reads now, so reopening the service after moving now shows what was stored and
 * what has fired.
 */
#include "services/SimulatedSimpleNotifications.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/TempDirectory.h"

using engine::Color;
using engine::NotificationIcon;
using engine::SimulatedSimpleNotifications;
using engine::SimulatedSimpleNotificationsOptions;
using engine::WallTime;
using namespace std::chrono_literals;

namespace {

const WallTime kStart = std::chrono::system_clock::from_time_t(1'750'000'000);

class SimulatedSimpleNotificationsTest : public ::testing::Test {
protected:
    std::unique_ptr<SimulatedSimpleNotifications> open() {
        SimulatedSimpleNotificationsOptions o;
        o.dataDirectory = dir.path();
        o.clock = [this] { return now; };
        return std::make_unique<SimulatedSimpleNotifications>(o);
    }

    TempDirectory dir;
    WallTime now = kStart;
};

TEST_F(SimulatedSimpleNotificationsTest, EachSendIsKeptUntilItFiresAcrossRestarts) {
    const Color blue{0.0f, 0.6f, 1.0f, 1.0f};
    {
        auto s = open();
        EXPECT_EQ(s->sendWithAppIcon(24h, "T", "first", blue, NotificationIcon::Message), 1);
        now += 1h;
        EXPECT_EQ(s->sendWithAppIcon(24h, "T", "second", blue, NotificationIcon::Star), 2);
    }
    // The clock is now at kStart + 24h 30min. The first was due at 24h; the second was sent at 1h
    // with a 24h delay, so it is due at 25h.
    now += 23h + 30min;  // the first has fired, the second has half an hour to go
    auto s = open();
    const auto pending = s->pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0], (SimulatedSimpleNotifications::Scheduled{2, kStart + 25h, "T", "second",
                                                                   blue, NotificationIcon::Star}));
    // The count of ids survives both the restart and the removal of the fired notification.
    EXPECT_EQ(s->sendWithAppIcon(1h, "T", "third", blue, NotificationIcon::Bell), 3);
}

// The array is indexed by the enum's numeric value, so reordering NotificationIcon without
// changing iconName would fail here.
TEST_F(SimulatedSimpleNotificationsTest, IconNamesFollowTheServiceNumbering) {
    const char* names[] = {"bell", "clock", "event", "heart", "message", "star"};
    for (int i = 0; i < 6; ++i)
        EXPECT_STREQ(SimulatedSimpleNotifications::iconName(static_cast<NotificationIcon>(i)),
                     names[i]);
}

}  // namespace
