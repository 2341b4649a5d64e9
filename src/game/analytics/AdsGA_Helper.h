#pragma once

#include <string>

#include "game/analytics/AdsGAEvents.h"

// Turns an advert moment into its "Admob:" design event.
class AdsGA_Helper {
public:
    AdsGA_Helper() = delete;

    static constexpr const char* prefix = "Admob:";

    // Sends "Admob:" + the value's suffix; a number outside the table sends nothing.
    static void GA_Log(AdsGAEvents log);
    // Design event "Admob:" + log.
    static void LogGAEvent(const std::string& log);
};
