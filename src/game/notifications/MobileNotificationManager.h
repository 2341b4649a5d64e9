#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/services/NotificationService.h"
#include "engine/util/Subscription.h"
#include "game/core/GameState.h"

// Calls the player back: a week of daily reminders on the channel service, always counted from
// the latest start, so at most one week is ever pending. It lives for the whole run, to ask for
// the notification permission when the player has just won a level: by then reminders mean
// something to them, unlike on the first frame of the first screen beside the consent form.
class MobileNotificationManager : public engine::Component {
public:
    static constexpr const char* channelId = "channel_id";
    static constexpr const char* largeIconName = "custom_icon";

    // Kept for the scene data's sake; nothing reads it.
    static inline int timeToADD = 1;

    // One reminder a day, index = day.
    std::vector<std::string> showNotifications;
    // The local time of the start the week counts from (to the second).
    engine::WallTime dateFormat{};

    MobileNotificationManager();

    // The state whose first arrival in a run asks for the permission: the first win, once the
    // player has seen what a reminder would bring them back to, not the first frame.
    static constexpr GameState askPermissionOn = GameState::LEVEL_COMPLETE;

    void onCreated() override;
    void onDestroyed() override;
    void onBecameActive() override;
    void onFirstFrame() override;

    void ShowNotifications();

    // `time` in local time, kept to the second; nothing when the clock is out of range.
    static std::optional<engine::WallTime> toLocalDateTime(engine::WallTime time);
    // Adds hours on the local clock, so a reminder keeps its hour of the day across a change
    // to or from summer time.
    static std::optional<engine::WallTime> addLocalHours(engine::WallTime time, int hours);

    // Asks for the notification permission unless it is granted (the service keeps a refusal:
    // it is not asked again).
    static void AskPermission();

private:
    void schedule();

    engine::Subscription gameStateSubscription_;
    bool asked_ = false;
};
