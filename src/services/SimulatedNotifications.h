#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/NotificationService.h"

namespace engine {

struct SimulatedNotificationsOptions {
    // What the player does about the notification permission.
    enum class Permission {
        // Allowed before this run.
        Granted,
        // Not yet allowed; the request is answered yes.
        GrantedOnRequest,
        // Not allowed; the request is answered no. Notifications are still scheduled (the
        // game does not look) but the device would never show them.
        Refused
    };
    // The player's answer, once asked, is remembered in the data directory: a refused
    // permission stays refused in later runs and is not asked for again.

    // State goes to notifications.json here; empty keeps it in memory only.
    std::filesystem::path dataDirectory;
    Permission permission = Permission::GrantedOnRequest;
    // Empty: the system clock.
    WallClock clock;
    // False: each call rewrites the file before it returns. True: the calls change the records
    // and flushSaves() writes them once (the game calls it after each frame), so a killed
    // process leaves the file as it was after the last whole frame.
    bool savedByFlush = false;

    // "granted", "grantedOnRequest" or "refused"; nothing for any other name.
    static std::optional<Permission> permissionNamed(std::string_view name);
};

// The channel-based notification service without a device. Channels and scheduled
// notifications are kept in the data directory, so a later run sees what an earlier one left
// pending; a notification whose fire time has passed counts as delivered and is dropped.
class SimulatedNotifications final : public NotificationService {
public:
    static constexpr const char* fileName = "notifications.json";

    struct Scheduled {
        int id = 0;
        std::string channelId;
        Notification notification;
    };

    // What the file holds.
    struct Records {
        std::vector<NotificationChannel> channels;
        std::vector<Scheduled> scheduled;
        int nextId = 1;
        // The player's answer to the permission request; empty until asked.
        std::optional<bool> permissionGranted;
    };

    explicit SimulatedNotifications(SimulatedNotificationsOptions options = {});
    // Writes what flushSaves has not written yet.
    ~SimulatedNotifications() override;

    bool hasPermission(const std::string& permission) const override;
    void requestPermission(const std::string& permission) override;
    void cancelAllNotifications() override;
    void registerNotificationChannel(const NotificationChannel& channel) override;
    int sendNotification(const Notification& notification, const std::string& channelId) override;
    WallTime now() const override;

    // Not yet delivered, soonest first.
    std::vector<Scheduled> pending() const;
    std::vector<NotificationChannel> channels() const;
    std::optional<NotificationChannel> channel(const std::string& id) const;
    int permissionRequests() const;
    // True once the player has answered no (in this run or an earlier one).
    bool permissionRefused() const;
    std::filesystem::path recordFile() const;
    // Writes the records if a call changed them since the last save.
    void flushSaves();

    // The file's records (all of them, delivered or not); nothing when it does not exist,
    // nothing with the reason in error when it is unreadable.
    static std::optional<Records> readFile(const std::filesystem::path& file, std::string& error);
    // The next time this notification fires at or after `from`; nothing when it is done.
    static std::optional<WallTime> nextFire(const Notification& notification, WallTime from);

private:
    void dropDelivered();
    void save();
    void write();

    const SimulatedNotificationsOptions options_;
    const std::filesystem::path file_;
    mutable std::mutex mutex_;
    bool granted_;
    int permissionRequests_ = 0;
    Records records_;
    bool unsaved_ = false;
};

}  // namespace engine
