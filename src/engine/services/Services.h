/*
 * Keeps one process-wide pointer for each service in static members: setters overwrite it, getters
 * hand it back as it stands. Nothing here creates or deletes a service, so whoever sets one must
 * keep it alive until it is replaced or clear() runs. There is no locking, so setting and reading
 * from different threads needs outside ordering.
 */
#pragma once

namespace engine {

// Names are enough here because only pointers are stored; a caller includes the service's own
// header before using it.
class AdsService;
class BillingService;
class AnalyticsService;
class AppAnalyticsService;
class AttributionService;
class SocialService;
class ConsentService;
class NotificationService;
class SimpleNotificationService;

// Where the game finds the platform services of this run. The app sets them
// before the first scene; a missing one reads as null and the caller skips.
class Services {
public:
    static AdsService* ads() { return ads_; }
    static AnalyticsService* analytics() { return analytics_; }
    static AppAnalyticsService* appAnalytics() { return appAnalytics_; }
    static AttributionService* attribution() { return attribution_; }
    static SocialService* social() { return social_; }
    static ConsentService* consent() { return consent_; }
    static NotificationService* notifications() { return notifications_; }
    static SimpleNotificationService* simpleNotifications() { return simpleNotifications_; }
    static BillingService* billing() { return billing_; }

    static void setAds(AdsService* s) { ads_ = s; }
    static void setAnalytics(AnalyticsService* s) { analytics_ = s; }
    static void setAppAnalytics(AppAnalyticsService* s) { appAnalytics_ = s; }
    static void setAttribution(AttributionService* s) { attribution_ = s; }
    static void setSocial(SocialService* s) { social_ = s; }
    static void setConsent(ConsentService* s) { consent_ = s; }
    static void setNotifications(NotificationService* s) { notifications_ = s; }
    static void setSimpleNotifications(SimpleNotificationService* s) { simpleNotifications_ = s; }
    static void setBilling(BillingService* s) { billing_ = s; }
    // Forgets the pointers without destroying the services. A newly added service needs its line
    // here too, or its pointer would survive the reset.
    static void clear() {
        ads_ = nullptr;
        analytics_ = nullptr;
        appAnalytics_ = nullptr;
        attribution_ = nullptr;
        social_ = nullptr;
        consent_ = nullptr;
        notifications_ = nullptr;
        simpleNotifications_ = nullptr;
        billing_ = nullptr;
    }

private:
    // Being inline, each pointer is one variable shared by every source file that includes this
    // header, and it is null before any dynamic initialiser runs.
    static inline AdsService* ads_ = nullptr;
    static inline AnalyticsService* analytics_ = nullptr;
    static inline AppAnalyticsService* appAnalytics_ = nullptr;
    static inline AttributionService* attribution_ = nullptr;
    static inline SocialService* social_ = nullptr;
    static inline ConsentService* consent_ = nullptr;
    static inline NotificationService* notifications_ = nullptr;
    static inline SimpleNotificationService* simpleNotifications_ = nullptr;
    static inline BillingService* billing_ = nullptr;
};

}  // namespace engine
