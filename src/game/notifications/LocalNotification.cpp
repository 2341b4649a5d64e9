/*
 * Schedules a reminder 24 hours ahead on the first frame and stores its id in the preferences,
 * where the next start finds it to cancel.
 */
#include "game/notifications/LocalNotification.h"

#include <chrono>

#include "engine/device/Application.h"
#include "engine/core/Registry.h"
#include "engine/services/Services.h"
#include "engine/services/SimpleNotificationService.h"
#include "game/core/PreferenceHandler.h"

void LocalNotification::onFirstFrame() {
    auto* service = engine::Services::simpleNotifications();
    if (!service) return;
    // A stored id of 0 counts as no earlier reminder, so nothing is cancelled.
    if (const int earlier = PreferenceHandler::pendingReminderId()) service->cancel(earlier);
    const int id = service->sendWithAppIcon(std::chrono::hours(24), engine::Application::productName(), message,
                             engine::Color{0.0f, 0.6f, 1.0f, 1.0f},
                             engine::NotificationIcon::Message);
    PreferenceHandler::setPendingReminderId(id);
}

PH_COMPONENT(LocalNotification) {}
