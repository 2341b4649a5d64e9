#pragma once

#include <chrono>
#include <string>

#include "engine/math/Color.h"

namespace engine {

// The small icons the service ships with (its own numbering).
enum class NotificationIcon { Bell = 0, Clock = 1, Event = 2, Heart = 3, Message = 4, Star = 5 };

// The local-notification service with a single call: a notification that shows the
// application's icon as its large icon. Main thread only.
class SimpleNotificationService {
public:
    virtual ~SimpleNotificationService() = default;

    // Fires `delay` from now. Returns the id of the scheduled notification.
    virtual int sendWithAppIcon(std::chrono::seconds delay, const std::string& title,
                                const std::string& message, Color smallIconColor,
                                NotificationIcon smallIcon) = 0;
    // Drops a scheduled notification that has not fired; an unknown id is ignored.
    virtual void cancel(int id) = 0;
};

}  // namespace engine
