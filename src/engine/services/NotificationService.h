#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace engine {

using WallTime = std::chrono::system_clock::time_point;
// The device's wall clock; the system clock unless a test fixes it.
using WallClock = std::function<WallTime()>;

// How strongly a channel's notifications interrupt the player (the platform's numbering).
enum class NotificationImportance { None = 0, Min = 1, Low = 2, Default = 3, High = 4 };

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    NotificationImportance importance = NotificationImportance::Default;
    std::string group;
    bool canBypassDoNotDisturb = false;
    bool canShowBadge = false;
    bool enableLights = false;
    bool enableVibration = false;

    bool operator==(const NotificationChannel&) const = default;
};

// One scheduled notification. Empty icon names mean the platform's default.
struct Notification {
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    WallTime fireTime{};
    // Fires again this often after fireTime; none fires once.
    std::optional<std::chrono::seconds> repeatInterval;
    std::string intentData;
    std::string group;
    std::string sortKey;
    // Shown on the badge; -1 leaves it to the platform.
    int number = -1;
    bool shouldAutoCancel = false;
    bool showTimestamp = false;

    bool operator==(const Notification&) const = default;
};

// The local-notification service with channels, the notification permission and full
// notification records. Main thread only.
class NotificationService {
public:
    static constexpr const char* postNotificationsPermission =
        "android.permission.POST_NOTIFICATIONS";

    virtual ~NotificationService() = default;

    virtual bool hasPermission(const std::string& permission) const = 0;
    // Asks the player; returns at once, the answer comes later (or never).
    virtual void requestPermission(const std::string& permission) = 0;

    // Every notification this application has scheduled and not yet delivered.
    virtual void cancelAllNotifications() = 0;
    // Registering an id again replaces that channel's settings.
    virtual void registerNotificationChannel(const NotificationChannel& channel) = 0;
    // The id of the scheduled notification, or -1 when it was refused (unknown channel).
    virtual int sendNotification(const Notification& notification,
                                 const std::string& channelId) = 0;

    // The clock fire times are measured against.
    virtual WallTime now() const = 0;
};

}  // namespace engine
