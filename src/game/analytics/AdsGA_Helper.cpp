/*
 * Looks up an advert moment's suffix, puts the prefix before it and passes the result to
 * GAHandler.
 */
#include "game/analytics/AdsGA_Helper.h"

#include "game/analytics/GAHandler.h"

void AdsGA_Helper::GA_Log(AdsGAEvents log) {
    const std::string_view suffix = adsGAEventSuffix(log);
    if (suffix.empty()) return;
    LogGAEvent(std::string(suffix));
}

void AdsGA_Helper::LogGAEvent(const std::string& log) {
    GAHandler::LogDesignEvent(prefix + log);
}
