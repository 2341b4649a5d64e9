/*
 * Checks that starting the game schedules seven daily reminders, the first two hours after the
 * start, and that a later start or a reactivation replaces them. Each start() puts a fresh
 * simulated service and a fresh engine on the same directory, so pending reminders and a refused
 * permission carry over as they would between runs. Time comes from the fixture's now, and
 * expected times are compared as local text, which makes the time zone part of the test.
 * Permission is a separate matter: it is asked for on a win, and scheduling does not wait for it.
 */
#include "game/notifications/MobileNotificationManager.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/TempDirectory.h"
#include "support/ScopedGlobals.h"
#include "engine/core/Engine.h"
#include "game/core/GameStateManager.h"
#include "engine/util/Log.h"
#include "engine/services/Services.h"
#include "engine/data/Settings.h"
#include "services/SimulatedNotifications.h"

using engine::WallTime;
using Permission = engine::SimulatedNotificationsOptions::Permission;
using namespace std::chrono_literals;

namespace {

// Builds a time point from local calendar fields. tm counts years from 1900 and months from 0, so
// June 2025 becomes 125 and 5.
WallTime local(int year, int month, int day, int hour, int minute = 0) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    // A negative value lets mktime work out whether summer time applies on that date; a fixed 0 or
    // 1 could shift the result by an hour.
    t.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&t));
}

std::string localText(WallTime time) {
    const std::time_t t = std::chrono::system_clock::to_time_t(time);
    std::tm parts{};
    // Reads the zone currently in force, so the same time point gives different text inside a
    // ScopedTimeZone.
    localtime_r(&t, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

// Runs the rest of a test in another time zone.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        // The old value is copied because the pointer from getenv may not survive the setenv
        // below. An empty old_ means that TZ was not set at all.
        if (const char* old = getenv("TZ")) old_ = old;
        setenv("TZ", zone, 1);
        // Makes the C library take up the new TZ before the next conversion.
        tzset();
    }
    ~ScopedTimeZone() {
        if (old_) {
            setenv("TZ", old_->c_str(), 1);
        } else {
            // Setting TZ to an empty string is not the same as having none, so a variable that was
            // absent is removed again.
            unsetenv("TZ");
        }
        tzset();
    }

private:
    std::optional<std::string> old_;
};

class MobileNotificationManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings = std::make_unique<engine::Settings>(
            engine::Settings::load(engine::Settings::defaultFile()));
        engine::Settings::setCurrent(settings.get());
    }

    // A start of the game: the service reads what the last run left in the data directory.
    void start(Permission permission = Permission::GrantedOnRequest) {
        engine::SimulatedNotificationsOptions o;
        o.dataDirectory = dir.path();
        o.permission = permission;
        o.clock = [this] { return now; };
        service = std::make_unique<engine::SimulatedNotifications>(o);
        // The service must be registered before the frame below runs, because that is when the
        // manager looks for it. On a restart the tests reset game first, so the old manager is
        // gone before its service is replaced.
        engine::Services::setNotifications(service.get());
        game = std::make_unique<engine::Engine>();
        manager = game->createObject("Notifications").addComponent<MobileNotificationManager>();
        game->frame(1.0f / 60);
    }

    std::vector<std::string> fireTimes() const {
        std::vector<std::string> out;
        for (const auto& p : service->pending()) out.push_back(localText(p.notification.fireTime));
        return out;
    }

    ScopedGlobals globals_;
    TempDirectory dir;
    std::unique_ptr<engine::Settings> settings;
    // Evaluated in the zone in force when the fixture is built; a test that switches zones has to
    // set it again afterwards.
    WallTime now = local(2025, 6, 10, 20);
    std::unique_ptr<engine::SimulatedNotifications> service;
    // Declared after the service and so destroyed before it, which means the manager never
    // outlives the service it was started with.
    std::unique_ptr<engine::Engine> game;
    MobileNotificationManager* manager = nullptr;
};

// The default start is at 20:00 on the 10th, so the first reminder falls at 22:00 and the seventh
// on the 16th.
const std::vector<std::string> kWeekFromTheTenth = {
    "2025-06-10 22:00:00", "2025-06-11 22:00:00", "2025-06-12 22:00:00", "2025-06-13 22:00:00",
    "2025-06-14 22:00:00", "2025-06-15 22:00:00", "2025-06-16 22:00:00",
};

TEST_F(MobileNotificationManagerTest, StartAtEightSchedulesAWeekOfRemindersAtTen) {
    start();
    // Nothing is asked on the first frame: the week is scheduled all the same.
    EXPECT_EQ(service->permissionRequests(), 0);
    auto channel = service->channel("channel_id");
    ASSERT_TRUE(channel);
    engine::NotificationChannel expected;
    expected.id = "channel_id";
    expected.name = "Default Channel";
    expected.description = "Generic notifications";
    expected.importance = engine::NotificationImportance::Default;
    EXPECT_EQ(*channel, expected);

    EXPECT_EQ(fireTimes(), kWeekFromTheTenth);
    // Three texts take turns for six days. The seventh day has a string of its own, without the
    // space before the question mark, and the comparison is exact.
    const char* texts[] = {
        "Its time to tease Miss Grove.!",
        "Are You scared of Miss Grove ?",
        "Miss Grove is cranky right now. Check her!",
        "Its time to tease Miss Grove.!",
        "Are You scared of Miss Grove ?",
        "Miss Grove is cranky right now. Check her!",
        "Are You scared of Miss Grove?",
    };
    const auto pending = service->pending();
    ASSERT_EQ(pending.size(), 7u);
    for (std::size_t day = 0; day < 7; ++day) {
        SCOPED_TRACE(day);
        const auto& n = pending[day].notification;
        EXPECT_EQ(n.text, texts[day]);
        EXPECT_EQ(n.title, "Prank House");
        EXPECT_EQ(n.largeIcon, "custom_icon");
        EXPECT_EQ(n.smallIcon, "");
        EXPECT_EQ(pending[day].channelId, "channel_id");
        // Steps of 24 hours match the local hour only while the clocks do not change during the
        // week; the summer time test covers the other case.
        EXPECT_EQ(n.fireTime, now + 2h + day * 24h);
    }
    EXPECT_EQ(manager->dateFormat, now);
}

TEST_F(MobileNotificationManagerTest, RestartReplacesTheWeekWithOneCountedFromTheRestart) {
    start();
    // Ends the first run before the clock moves, leaving its week on disk for the next start to
    // replace.
    game.reset();
    now = local(2025, 6, 12, 9, 30);
    start(Permission::Granted);
    EXPECT_EQ(service->permissionRequests(), 0);  // already allowed: not asked again
    // Seven entries and not fourteen: the reminders at 22:00 left by the first run are gone, and
    // the new ones are at 9:30 + 2h.
    EXPECT_EQ(fireTimes(), (std::vector<std::string>{"2025-06-12 11:30:00", "2025-06-13 11:30:00",
                                                     "2025-06-14 11:30:00", "2025-06-15 11:30:00",
                                                     "2025-06-16 11:30:00", "2025-06-17 11:30:00",
                                                     "2025-06-18 11:30:00"}));
}

TEST_F(MobileNotificationManagerTest, ThePermissionIsAskedOnTheRunsFirstWinAndARefusalIsKept) {
    start(Permission::Refused);
    EXPECT_EQ(fireTimes(), kWeekFromTheTenth);
    // None of these states counts as a win, so none may bring up the request.
    for (GameState s : {GameState::GAMEPLAY, GameState::LEVEL_FAILED, GameState::LOADING})
        GameStateManager::OnGameStateChangedEvent.notify(s);
    EXPECT_EQ(service->permissionRequests(), 0);
    GameStateManager::OnGameStateChangedEvent.notify(GameState::LEVEL_COMPLETE);
    GameStateManager::OnGameStateChangedEvent.notify(GameState::LEVEL_COMPLETE);
    EXPECT_EQ(service->permissionRequests(), 1) << "once a run";
    EXPECT_TRUE(service->permissionRefused());

    // The next start still knows the refusal; asking again changes nothing.
    game.reset();
    // This service would grant a request, so the refusal checked below can only come from what the
    // first run stored.
    start(Permission::GrantedOnRequest);
    EXPECT_TRUE(service->permissionRefused());
    GameStateManager::OnGameStateChangedEvent.notify(GameState::LEVEL_COMPLETE);
    EXPECT_FALSE(service->hasPermission(engine::NotificationService::postNotificationsPermission));
    // The clock has not moved between the two runs, so the replaced week has the same times as the
    // first.
    EXPECT_EQ(fireTimes(), kWeekFromTheTenth) << "scheduled whatever the answer";
}

TEST_F(MobileNotificationManagerTest, ReactivationReschedulesInsteadOfLeavingNothing) {
    start();
    manager->object().setActive(false);
    now += 1h;
    manager->object().setActive(true);
    game->frame(1.0f / 60);
    // The clock is now at 21:00. A full week counted from there, starting at 23:00, shows that the
    // old reminders were replaced, not added to or just cancelled.
    ASSERT_EQ(service->pending().size(), 7u);
    EXPECT_EQ(service->pending().front().notification.fireTime, now + 2h);
    // timeToADD belongs to the class, so it keeps its value through a deactivation; it has to be 1
    // after the week has been scheduled again.
    EXPECT_EQ(MobileNotificationManager::timeToADD, 1);
}

TEST_F(MobileNotificationManagerTest, RemindersKeepTheirHourAcrossTheChangeToSummerTime) {
    // Without the zone file the C library cannot apply Berlin's rules, and there would be no clock
    // change to test.
    if (!std::filesystem::exists("/usr/share/zoneinfo/Europe/Berlin"))
        GTEST_SKIP() << "no time zone data";
    ScopedTimeZone berlin("Europe/Berlin");
    // Must come after the zone switch, since local() converts in the current zone.
    now = local(2025, 3, 27, 20);  // clocks go forward on the night of the 29th
    start();
    // From the 29th to the 30th at 22:00 only 23 hours pass. Adding a fixed 24 hours would give
    // 23:00 from the 30th on, so the days have to be added in local calendar time.
    EXPECT_EQ(fireTimes(), (std::vector<std::string>{"2025-03-27 22:00:00", "2025-03-28 22:00:00",
                                                     "2025-03-29 22:00:00", "2025-03-30 22:00:00",
                                                     "2025-03-31 22:00:00", "2025-04-01 22:00:00",
                                                     "2025-04-02 22:00:00"}));
}

TEST_F(MobileNotificationManagerTest, UnconvertibleClockSchedulesNothingAfterTheChannel) {
    std::vector<std::string> lines;
    // Installed before start(), as the message is logged during the first frame.
    engine::Log::setSink(
        [&](engine::Log::Level, const std::string& line) { lines.push_back(line); });
    now = WallTime::max();
    start();
    // The channel is registered before the date is worked out, so it exists even though no
    // reminder follows.
    EXPECT_TRUE(service->channel("channel_id"));
    EXPECT_TRUE(service->pending().empty());
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "Failed to Convert Date Into a Current Culture Format"),
              lines.end());
}

TEST_F(MobileNotificationManagerTest, WithoutAServiceNothingHappens) {
    // Builds the engine directly instead of calling start(), which would register a service. The
    // directory staying empty shows that nothing was written.
    game = std::make_unique<engine::Engine>();
    game->createObject("Notifications").addComponent<MobileNotificationManager>();
    game->frame(1.0f / 60);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
