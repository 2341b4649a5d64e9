/*
 * Plays five launches of the game against one temporary directory and checks the reminder left
 * scheduled at the end. Each launch builds a new notification service and preference store over
 * that directory, so their state passes from launch to launch on disk, while the fixture's own
 * clock supplies the time.
 */
#include "game/notifications/LocalNotification.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/TempDirectory.h"
#include "support/ScopedGlobals.h"
#include "engine/core/Engine.h"
#include "engine/data/PreferenceStore.h"
#include "engine/services/Services.h"
#include "engine/data/Settings.h"
#include "services/SimulatedSimpleNotifications.h"

using engine::WallTime;
using namespace std::chrono_literals;

namespace {

class LocalNotificationTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings = std::make_unique<engine::Settings>(
            engine::Settings::load(engine::Settings::defaultFile()));
        engine::Settings::setCurrent(settings.get());
    }

    // A start of the game: the service and the saves read back from the data directory.
    void start() {
        engine::SimulatedSimpleNotificationsOptions o;
        o.dataDirectory = dir.path();
        // Reads now at each call, so moving the fixture's time also moves it for a service already
        // built.
        o.clock = [this] { return now; };
        service = std::make_unique<engine::SimulatedSimpleNotifications>(o);
        engine::Services::setSimpleNotifications(service.get());
        store.reset();  // the last start's game has ended before this one opens the save
        store = std::make_unique<engine::PreferenceStore>(dir.path() / "prefs.sqlite");
        engine::PreferenceStore::setCurrent(store.get());
        engine::Engine game;
        game.createObject("Reminder").addComponent<LocalNotification>();
        // The engine is local and ends with this function; service and store stay alive for the
        // test to inspect.
        game.frame(1.0f / 60);
    }

    // Members are destroyed in reverse order: store and service go before dir, whose files they
    // use, and globals_ goes last.
    ScopedGlobals globals_;
    TempDirectory dir;
    std::unique_ptr<engine::Settings> settings;
    WallTime now = std::chrono::system_clock::from_time_t(1'750'000'000);
    std::unique_ptr<engine::SimulatedSimpleNotifications> service;
    std::unique_ptr<engine::PreferenceStore> store;
};

TEST_F(LocalNotificationTest, EachStartReplacesTheReminderWithOneADayLater) {
    for (int i = 0; i < 5; ++i) {
        // The first start is at the base time and the fifth 12 h later, so the surviving reminder
        // is due at base + 36 h.
        if (i) now += 3h;
        start();
    }
    const auto pending = service->pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].fireTime, now + 24h);
    EXPECT_EQ(pending[0].title, "Prank House");
    EXPECT_EQ(pending[0].message,
              "Milo needs your help to complete the puzzles! Return to help him.");
    EXPECT_EQ(pending[0].smallIcon, engine::NotificationIcon::Message);
    EXPECT_EQ(pending[0].smallIconColor, (engine::Color{0.0f, 0.6f, 1.0f, 1.0f}));
}

}  // namespace
