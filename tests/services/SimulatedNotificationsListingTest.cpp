/*
 * Checks the text listing of pending notifications against the files that the two simulated
 * services leave in one data directory. Each test first builds that directory, by sending through
 * the services in an inner scope or by writing a file by hand, then calls
 * printPendingNotifications with the directory, a stream and a "now" of its own. The services are
 * gone by then, so the listing has just the directory to work from. The tests read both the
 * printed text and the return value, 0 for a listing and 1 for a file that cannot be parsed.
 */
#include "services/SimulatedNotificationsListing.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempDirectory.h"
#include "services/SimulatedNotifications.h"
#include "services/SimulatedSimpleNotifications.h"

using engine::WallTime;
using namespace std::chrono_literals;

namespace {

const WallTime kStart = std::chrono::system_clock::from_time_t(1'750'000'000);

TEST(SimulatedNotificationsListingTest, ListsBothServicesSoonestFirstWithoutTheDelivered) {
    TempDirectory dir;
    WallTime now = kStart;
    {
        engine::SimulatedNotificationsOptions o;
        o.dataDirectory = dir.path();
        o.clock = [&] { return now; };
        engine::SimulatedNotifications channels(o);
        engine::NotificationChannel channel;
        channel.id = "channel_id";
        channel.name = "Default Channel";
        channels.registerNotificationChannel(channel);
        // The delays are deliberately out of order, so the listing has to sort them. Listed at
        // kStart + 1h, "two" has 1h left and "twenty-six" has 25h left, while "gone" fired half an
        // hour earlier.
        const std::pair<std::chrono::minutes, const char*> sends[] = {
            {2h, "two"}, {26h, "twenty-six"}, {30min, "gone"}};
        for (auto [delay, text] : sends) {
            engine::Notification n;
            n.title = "Prank House";
            n.text = text;
            n.fireTime = now + delay;
            channels.sendNotification(n, "channel_id");
        }
        engine::SimulatedSimpleNotificationsOptions so;
        so.dataDirectory = dir.path();
        so.clock = [&] { return now; };
        engine::SimulatedSimpleNotifications simple(so);
        // Fires at 24h, between the two channel notifications, so the expected order holds only if
        // both services are merged before sorting.
        simple.sendWithAppIcon(24h, "Prank House", "Milo", {}, engine::NotificationIcon::Message);
    }
    std::ostringstream out;
    EXPECT_EQ(engine::printPendingNotifications(dir.path(), out, now + 1h), 0);
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // One channel line, one count line and three notifications. This is an ASSERT because the code
    // below indexes lines and would read past the end of a shorter list.
    ASSERT_EQ(lines.size(), 5u) << out.str();
    EXPECT_EQ(lines[0], "channel channel_id \"Default Channel\", importance 3");
    EXPECT_EQ(lines[1], "3 pending notifications");
    // Remaining times are counted from the listing's now: 2h - 1h, 24h - 1h, and 26h - 1h = 25h,
    // which is written as one day and one hour.
    const char* expected[][2] = {{"in 1h 00m ", "[channel_id] Prank House: two"},
                                 {"in 23h 00m ", "[app icon] Prank House: Milo"},
                                 {"in 1d 01h 00m ", "[channel_id] Prank House: twenty-six"}};
    for (int i = 0; i < 3; ++i) {
        const std::string& line = lines[2 + i];
        EXPECT_NE(line.find(expected[i][0]), std::string::npos) << line;
        EXPECT_NE(line.find(expected[i][1]), std::string::npos) << line;
    }
}

TEST(SimulatedNotificationsListingTest, ARefusedPermissionListsNothingAsDeliverable) {
    TempDirectory dir;
    {
        engine::SimulatedNotificationsOptions o;
        o.dataDirectory = dir.path();
        o.permission = engine::SimulatedNotificationsOptions::Permission::Refused;
        o.clock = [] { return kStart; };
        engine::SimulatedNotifications channels(o);
        // The option holds the answer the player will give; this request is what makes the service
        // ask for it.
        channels.requestPermission(engine::NotificationService::postNotificationsPermission);
        engine::NotificationChannel channel;
        channel.id = "channel_id";
        channels.registerNotificationChannel(channel);
        engine::Notification n;
        n.text = "Its time to tease Miss Grove.!";
        n.fireTime = kStart + 2h;
        channels.sendNotification(n, "channel_id");
        engine::SimulatedSimpleNotificationsOptions so;
        so.dataDirectory = dir.path();
        so.clock = [] { return kStart; };
        engine::SimulatedSimpleNotifications simple(so);
        simple.sendWithAppIcon(24h, "Prank House", "Milo", {}, engine::NotificationIcon::Message);
    }
    std::ostringstream out;
    EXPECT_EQ(engine::printPendingNotifications(dir.path(), out, kStart), 0);
    // The count of 2 takes one notification from each service, so a refusal given to the channel
    // service covers the simple one too.
    EXPECT_NE(out.str().find("notification permission refused: 2 scheduled, none can be delivered"),
              std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("0 pending notifications"), std::string::npos) << out.str();
    // The text of an undeliverable notification must not appear anywhere in the output.
    EXPECT_EQ(out.str().find("Miss Grove"), std::string::npos) << out.str();
}

TEST(SimulatedNotificationsListingTest, EmptyDirectoryListsNothingAndABrokenFileFails) {
    TempDirectory dir;
    std::ostringstream empty;
    EXPECT_EQ(engine::printPendingNotifications(dir.path(), empty, kStart), 0);
    EXPECT_NE(empty.str().find("0 pending notifications"), std::string::npos);

    // The temporary stream is closed at the end of this statement, so the cut-off JSON array is on
    // disk before the listing reads it.
    std::ofstream(dir / engine::SimulatedNotifications::fileName) << "[1, 2";
    std::ostringstream broken;
    EXPECT_EQ(engine::printPendingNotifications(dir.path(), broken, kStart), 1);
    EXPECT_NE(broken.str().find("unreadable"), std::string::npos);
}

}  // namespace
