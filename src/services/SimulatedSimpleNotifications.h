#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/NotificationService.h"
#include "engine/services/SimpleNotificationService.h"

namespace engine {

struct SimulatedSimpleNotificationsOptions {
    // State goes to simple-notifications.json here; empty keeps it in memory only.
    std::filesystem::path dataDirectory;
    // Empty: the system clock.
    WallClock clock;
};

// The one-call notification service without a device. What it schedules is kept in the data
// directory until it fires or is cancelled.
class SimulatedSimpleNotifications final : public SimpleNotificationService {
public:
    static constexpr const char* fileName = "simple-notifications.json";
    // The large icon every notification of this service shows.
    static constexpr const char* applicationIcon = "app_icon";

    struct Scheduled {
        int id = 0;
        WallTime fireTime{};
        std::string title;
        std::string message;
        Color smallIconColor;
        NotificationIcon smallIcon = NotificationIcon::Bell;

        bool operator==(const Scheduled&) const = default;
    };

    struct Records {
        std::vector<Scheduled> scheduled;
        int nextId = 1;
    };

    explicit SimulatedSimpleNotifications(SimulatedSimpleNotificationsOptions options = {});

    int sendWithAppIcon(std::chrono::seconds delay, const std::string& title,
                        const std::string& message, Color smallIconColor,
                        NotificationIcon smallIcon) override;
    void cancel(int id) override;

    WallTime now() const;
    // Not yet delivered, soonest first.
    std::vector<Scheduled> pending() const;
    std::filesystem::path recordFile() const;

    static std::optional<Records> readFile(const std::filesystem::path& file, std::string& error);
    static const char* iconName(NotificationIcon icon);

private:
    void dropDelivered();
    void save();

    const SimulatedSimpleNotificationsOptions options_;
    const std::filesystem::path file_;
    mutable std::mutex mutex_;
    Records records_;
};

}  // namespace engine
