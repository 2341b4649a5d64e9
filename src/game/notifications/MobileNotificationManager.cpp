/*
 * Keeps a run of daily reminders scheduled and asks once for permission to show them. Becoming
 * active cancels what is pending; schedule then registers the channel, records the start in
 * dateFormat and hands over to ShowNotifications, which works out the fire times and sends one
 * notification for each text. Times are stepped through local calendar fields rather than as
 * elapsed seconds, and a time that cannot be converted comes back empty and stops the scheduling.
 */
#include "game/notifications/MobileNotificationManager.h"

#include <ctime>
#include <iomanip>
#include <locale>
#include <sstream>
#include <vector>

#include "engine/device/Application.h"
#include "engine/util/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/services/Services.h"
#include "game/core/GameStateManager.h"

namespace {

constexpr const char* kDateTextFormat = "%Y-%m-%d %H:%M:%S";

// localtime_r fills the caller's own struct, so no static buffer is shared; it returns null when
// the year does not fit.
std::optional<std::tm> localParts(engine::WallTime time) {
    const std::time_t t = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    if (!localtime_r(&t, &local)) return std::nullopt;
    return local;
}

// Nothing when the clock cannot hold the time.
std::optional<engine::WallTime> fromTimeT(std::time_t t) {
    // Compared as seconds: a 32-bit time_t (the web build's) can never pass the limit.
    constexpr auto limit =
        std::chrono::duration_cast<std::chrono::seconds>(engine::WallTime::duration::max());
    const std::chrono::seconds at{t};
    // mktime reports failure as -1, so the real time one second before the epoch is refused too.
    // The limits keep from_time_t from overflowing when it turns seconds into the clock's finer
    // ticks.
    if (t == static_cast<std::time_t>(-1) || at > limit || at < -limit) return std::nullopt;
    return std::chrono::system_clock::from_time_t(t);
}

// Taken by value because mktime rewrites its argument, folding fields that are out of range: hour
// 45 on the 3rd becomes 21:00 on the 4th.
std::optional<engine::WallTime> fromLocalParts(std::tm local) {
    local.tm_isdst = -1;  // whatever the local rules say for that date
    return fromTimeT(std::mktime(&local));
}

}  // namespace

// The length of this list sets the length of the schedule: seven texts give seven days.
MobileNotificationManager::MobileNotificationManager()
    : showNotifications{
          "Its time to tease Miss Grove.!",
          "Are You scared of Miss Grove ?",
          "Miss Grove is cranky right now. Check her!",
          "Its time to tease Miss Grove.!",
          "Are You scared of Miss Grove ?",
          "Miss Grove is cranky right now. Check her!",
          "Are You scared of Miss Grove?",
      } {}

void MobileNotificationManager::onCreated() {
    engine().markSurviveSceneLoads(object());
    // The handler holds a Ref and tests it, so a state change that arrives after the component has
    // gone does nothing.
    engine::Ref<MobileNotificationManager> self(this);
    gameStateSubscription_ = GameStateManager::OnGameStateChangedEvent.subscribe([self](GameState s) {
        if (!self || s != askPermissionOn || self->asked_) return;
        // Set whatever AskPermission finds, so later wins do not ask again.
        self->asked_ = true;
        AskPermission();
    });
}

void MobileNotificationManager::onDestroyed() {
    gameStateSubscription_.reset();
}

void MobileNotificationManager::AskPermission() {
    auto* service = engine::Services::notifications();
    if (!service) return;
    const std::string permission = engine::NotificationService::postNotificationsPermission;
    // The answer is not awaited: the week is scheduled either way.
    if (!service->hasPermission(permission)) service->requestPermission(permission);
}

// On the first activation started() is still false and onFirstFrame does the scheduling; later
// activations schedule from here.
void MobileNotificationManager::onBecameActive() {
    auto* service = engine::Services::notifications();
    if (service) service->cancelAllNotifications();
    timeToADD = 1;
    // Coming back after the first frame: without this the week just cancelled would stay gone.
    if (started()) schedule();
}

void MobileNotificationManager::onFirstFrame() {
    schedule();
}

void MobileNotificationManager::schedule() {
    auto* service = engine::Services::notifications();
    if (!service) return;
    engine::NotificationChannel channel;
    channel.id = channelId;
    channel.name = "Default Channel";
    channel.description = "Generic notifications";
    channel.importance = engine::NotificationImportance::Default;
    // Must come before ShowNotifications, which sends to this channel id without registering it;
    // Android does not show a notification whose channel is unknown.
    service->registerNotificationChannel(channel);

    auto local = toLocalDateTime(service->now());
    if (!local) {
        engine::Log::info("Failed to Convert Date Into a Current Culture Format");
        return;
    }
    dateFormat = *local;
    ShowNotifications();
}

void MobileNotificationManager::ShowNotifications() {
    auto* service = engine::Services::notifications();
    if (!service) return;
    auto start = toLocalDateTime(service->now());
    if (!start) {
        engine::Log::info("Failed to Convert Date Into a Current Culture Format");
        return;
    }
    // Every day's time first: a week is scheduled whole or not at all.
    std::vector<engine::WallTime> fireTimes;
    for (std::size_t day = 0; day < showNotifications.size(); ++day) {
        // The first reminder comes two hours after the start and the others a day apart. From
        // Monday 15:00, day 0 gives Monday 17:00, day 1 adds 26 hours for Tuesday 17:00, and day 6
        // adds 146 for Sunday 17:00.
        auto fire = addLocalHours(*start, 2 + 24 * static_cast<int>(day));
        if (!fire) {
            engine::Log::info("Failed to Convert Date Into a Current Culture Format");
            return;
        }
        fireTimes.push_back(*fire);
    }
    const std::string title = engine::Application::productName();
    for (std::size_t day = 0; day < showNotifications.size(); ++day) {
        engine::Notification n;
        n.title = title;
        n.text = showNotifications[day];
        n.largeIcon = largeIconName;
        n.fireTime = fireTimes[day];
        service->sendNotification(n, channelId);
    }
}

std::optional<engine::WallTime> MobileNotificationManager::toLocalDateTime(engine::WallTime time) {
    auto parts = localParts(time);
    if (!parts) return std::nullopt;
    // Round trip through the text a date is shown as: what comes back is what a player reads.
    std::ostringstream text;
    // Both streams use the classic locale, so the text is written and read back alike whatever the
    // global locale is.
    text.imbue(std::locale::classic());
    text << std::put_time(&*parts, kDateTextFormat);
    std::tm parsed{};
    std::istringstream in(text.str());
    in.imbue(std::locale::classic());
    in >> std::get_time(&parsed, kDateTextFormat);
    if (in.fail()) return std::nullopt;
    // The text carries no summer time flag. In autumn an hour such as 01:30 occurs twice, and the
    // copied flag tells mktime which of the two was meant.
    parsed.tm_isdst = parts->tm_isdst;
    return fromTimeT(std::mktime(&parsed));
}

std::optional<engine::WallTime> MobileNotificationManager::addLocalHours(engine::WallTime time,
                                                                         int hours) {
    auto parts = localParts(time);
    if (!parts) return std::nullopt;
    // The hour may run far past 23; mktime carries it into the date. Adding 24 to 17:00 on the eve
    // of the spring change gives 17:00 the next day, though only 23 hours pass.
    parts->tm_hour += hours;
    return fromLocalParts(*parts);
}

PH_COMPONENT(MobileNotificationManager) {
    t.op("ShowNotifications", &MobileNotificationManager::ShowNotifications);
}
