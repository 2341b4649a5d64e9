/*
 * Checks the simulated notification service against a temporary data directory and a clock that
 * the tests move by hand. A channel has to be registered before a notification can be scheduled on
 * it; after that a test looks at the pending list or at the saved file. The directory and the
 * clock outlive a service, so a second one opened over them shows what was kept on disk and what
 * has fired in the meantime. GoogleTest builds a new fixture for each test, so neither carries
 * over to the next.
 */
#include "services/SimulatedNotifications.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "support/TempDirectory.h"

using engine::Notification;
using engine::NotificationChannel;
using engine::NotificationService;
using engine::SimulatedNotifications;
using engine::SimulatedNotificationsOptions;
using engine::WallTime;
using Permission = SimulatedNotificationsOptions::Permission;
using namespace std::chrono_literals;

namespace {

// The moment is 2025-06-15T15:06:40Z. The last test compares the saved text of this time plus one
// hour, so a change here has to be made there too.
const WallTime kStart = std::chrono::system_clock::from_time_t(1'750'000'000);

class SimulatedNotificationsTest : public ::testing::Test {
protected:
    // A new service over the same data directory stands for a restart of the game.
    std::unique_ptr<SimulatedNotifications> open(Permission permission = Permission::Granted) {
        SimulatedNotificationsOptions o;
        o.dataDirectory = dir.path();
        o.permission = permission;
        // The lambda reads the member at each call instead of copying it, so moving now also moves
        // the time of a service that is already open. It holds this, so a service must not outlive
        // the fixture.
        o.clock = [this] { return now; };
        return std::make_unique<SimulatedNotifications>(o);
    }
    static NotificationChannel channel(const std::string& id) {
        NotificationChannel c;
        c.id = id;
        c.name = "Name " + id;
        c.description = "About " + id;
        return c;
    }
    static Notification at(WallTime fire, const std::string& text) {
        Notification n;
        n.title = "Title";
        n.text = text;
        n.largeIcon = "custom_icon";
        n.fireTime = fire;
        return n;
    }
    // Keeps the order of pending(), so comparing the result with a list checks the sorting by fire
    // time as well as the content.
    static std::vector<std::string> texts(const SimulatedNotifications& s) {
        std::vector<std::string> out;
        for (const auto& p : s.pending()) out.push_back(p.notification.text);
        return out;
    }

    TempDirectory dir;
    WallTime now = kStart;
};

TEST_F(SimulatedNotificationsTest, PermissionFollowsThePlayersAnswer) {
    struct Case {
        Permission permission;
        bool before;
        bool afterRequest;
    };
    const Case cases[] = {
        {Permission::Granted, true, true},
        {Permission::GrantedOnRequest, false, true},
        {Permission::Refused, false, false},
    };
    const std::string post = NotificationService::postNotificationsPermission;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.permission));
        // Without this the second case would start from the answer the first one saved. The
        // previous service is already destroyed here, because s ends with each pass of the loop.
        std::filesystem::remove(dir.path() / SimulatedNotifications::fileName);
        auto s = open(c.permission);
        EXPECT_EQ(s->hasPermission(post), c.before);
        s->requestPermission(post);
        EXPECT_EQ(s->hasPermission(post), c.afterRequest);
        EXPECT_EQ(s->permissionRequests(), 1);
        EXPECT_EQ(s->permissionRefused(), !c.afterRequest);
        // A restart remembers the answer, whatever the player would say if asked again.
        s = open(Permission::GrantedOnRequest);
        // The new service is built before the assignment destroys the old one, so the answer has
        // to be on disk as soon as requestPermission returns. The Refused row shows that the file
        // decides: by its option alone this service would grant the request below.
        EXPECT_EQ(s->hasPermission(post), c.afterRequest);
        s->requestPermission(post);
        EXPECT_EQ(s->hasPermission(post), c.afterRequest);
    }
}

TEST_F(SimulatedNotificationsTest, RefusedPermissionStillKeepsTheSchedule) {
    auto s = open(Permission::Refused);
    s->registerNotificationChannel(channel("c"));
    // An id above zero means the notification was accepted. Permission does not affect scheduling,
    // only the unknown channel further down gives -1.
    EXPECT_GT(s->sendNotification(at(now + 1h, "a"), "c"), 0);
    EXPECT_EQ(texts(*s), std::vector<std::string>{"a"});
}

TEST_F(SimulatedNotificationsTest, ChannelsAreReplacedByIdAndUnknownChannelsRefused) {
    auto s = open();
    s->registerNotificationChannel(channel("c"));
    NotificationChannel changed = channel("c");
    changed.description = "changed";
    s->registerNotificationChannel(changed);
    ASSERT_EQ(s->channels().size(), 1u);
    EXPECT_EQ(s->channel("c")->description, "changed");

    EXPECT_EQ(s->sendNotification(at(now + 1h, "lost"), "nowhere"), -1);
    EXPECT_TRUE(s->pending().empty());
}

TEST_F(SimulatedNotificationsTest, ScheduleSurvivesARestartAndDeliveredOnesGo) {
    {
        auto s = open();
        s->registerNotificationChannel(channel("c"));
        Notification full = at(now + 3h, "later");
        full.intentData = "open:level";
        full.number = 2;
        full.shouldAutoCancel = true;
        full.showTimestamp = true;
        full.sortKey = "k";
        full.group = "g";
        EXPECT_EQ(s->sendNotification(full, "c"), 1);
        EXPECT_EQ(s->sendNotification(at(now + 1h, "sooner"), "c"), 2);
        // Sent as 3h then 1h, listed as 1h then 3h: ids follow the order of sending, the list
        // follows the fire time.
        EXPECT_EQ(texts(*s), (std::vector<std::string>{"sooner", "later"}));
    }
    now += 2h;  // "sooner" fired while the game was closed
    // The clock now stands at kStart + 2h, between the two fire times, so only id 1 at kStart + 3h
    // is left.
    auto s = open();
    ASSERT_EQ(s->pending().size(), 1u);
    const auto kept = s->pending()[0];
    EXPECT_EQ(kept.id, 1);
    EXPECT_EQ(kept.channelId, "c");
    EXPECT_EQ(kept.notification.intentData, "open:level");
    EXPECT_EQ(kept.notification.number, 2);
    EXPECT_TRUE(kept.notification.shouldAutoCancel);
    EXPECT_TRUE(kept.notification.showTimestamp);
    EXPECT_EQ(kept.notification.fireTime, kStart + 3h);
    // The left side is what the service read back from disk, the right side is built afresh by the
    // fixture's helper, so the whole channel is compared.
    EXPECT_EQ(s->channel("c"), channel("c"));
    // Ids keep counting across runs, so a new notification never reuses one.
    EXPECT_EQ(s->sendNotification(at(now + 1h, "new"), "c"), 3);
}

TEST_F(SimulatedNotificationsTest, CancelAllClearsTheScheduleOnDiskToo) {
    {
        auto s = open();
        s->registerNotificationChannel(channel("c"));
        s->sendNotification(at(now + 1h, "a"), "c");
        s->sendNotification(at(now + 2h, "b"), "c");
        s->cancelAllNotifications();
        EXPECT_TRUE(s->pending().empty());
    }
    auto s = open();
    EXPECT_TRUE(s->pending().empty());
    EXPECT_EQ(s->channels().size(), 1u);  // channels are not notifications
}

// Saved by flush, a frame's calls reach the file together: a process killed before the flush
// leaves it as the last whole frame did, and closing the service writes what is left.
TEST_F(SimulatedNotificationsTest, SavedByFlushWritesAFramesCallsOnce) {
    // Built by hand because open() leaves savedByFlush at its default.
    SimulatedNotificationsOptions o;
    o.dataDirectory = dir.path();
    o.permission = Permission::Granted;
    o.clock = [this] { return now; };
    o.savedByFlush = true;
    const auto file = dir / SimulatedNotifications::fileName;
    // Reads the file afresh through the static reader, so it sees what a new process would see and
    // not the memory of the open service. A file that cannot be read counts as zero.
    auto pendingOnDisk = [&] {
        std::string error;
        auto records = SimulatedNotifications::readFile(file, error);
        return records ? records->scheduled.size() : 0u;
    };
    {
        SimulatedNotifications s(o);
        s.registerNotificationChannel(channel("c"));
        s.sendNotification(at(kStart + 2h, "one"), "c");
        s.sendNotification(at(kStart + 26h, "two"), "c");
        EXPECT_FALSE(std::filesystem::exists(file)) << "nothing written before the flush";
        s.flushSaves();
        EXPECT_EQ(pendingOnDisk(), 2u);
        const auto written = std::filesystem::last_write_time(file);
        s.flushSaves();
        EXPECT_EQ(std::filesystem::last_write_time(file), written) << "unchanged: not written";
        s.cancelAllNotifications();
        // The cancel is only in memory so far; the file still holds both entries until s is
        // destroyed at the end of this block.
        EXPECT_EQ(pendingOnDisk(), 2u);
    }
    EXPECT_EQ(pendingOnDisk(), 0u) << "the close wrote the cancel";
}

TEST_F(SimulatedNotificationsTest, RepeatingNotificationStaysPendingWithItsNextFire) {
    auto s = open();
    s->registerNotificationChannel(channel("c"));
    Notification daily = at(now + 1h, "daily");
    daily.repeatInterval = 24h;
    s->sendNotification(daily, "c");
    now += 50h;
    ASSERT_EQ(s->pending().size(), 1u);
    // The fires fall at 1h, 25h, 49h and 73h after kStart. At 50h the first three are past, so the
    // next is 1h + 72h.
    EXPECT_EQ(SimulatedNotifications::nextFire(daily, now), kStart + 1h + 72h);
    // A notification without a repeat interval has no next fire once its time is past.
    EXPECT_EQ(SimulatedNotifications::nextFire(at(kStart, "once"), now), std::nullopt);
}

TEST_F(SimulatedNotificationsTest, FileIsReplacedWholeAndAnUnreadableOneIsKeptAside) {
    const auto file = dir / SimulatedNotifications::fileName;
    {
        auto s = open();
        s->registerNotificationChannel(channel("c"));
        s->sendNotification(at(now + 1h, "a"), "c");
    }
    // A leftover temporary file would mean the new content was never moved over the real one.
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
    std::ifstream in(file);
    auto document = nlohmann::json::parse(in);
    EXPECT_EQ(document["scheduled"][0]["fireTime"], "2025-06-15T16:06:40Z");

    { std::ofstream(file, std::ios::trunc) << "{\"scheduled\": [ {\"id\": 1"; }
    // The text above stops inside an object, so it cannot be parsed. Opening must still succeed,
    // with an empty schedule and the broken file moved to a name of its own.
    auto s = open();
    EXPECT_TRUE(s->pending().empty());
    EXPECT_TRUE(std::filesystem::exists(file.string() + ".unreadable"));
    // This save has to produce a readable file under the usual name again.
    s->registerNotificationChannel(channel("c"));
    std::string error;
    EXPECT_TRUE(SimulatedNotifications::readFile(file, error).has_value()) << error;
}

}  // namespace
