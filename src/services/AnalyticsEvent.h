#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

// One analytics record as the event store keeps it.
struct AnalyticsEvent {
    std::string eventId;
    std::string sessionId;
    // Seconds since the Unix epoch on the device, as the server receives it.
    double clientTime = 0.0;
    // "design", "progression", "resource", "ad" or "business".
    std::string kind;
    // The path the server groups the event by, e.g. "Start:TugTheCord:Episode1:Mission7".
    std::string identifier;
    nlohmann::json fields = nlohmann::json::object();
    // Why the server would refuse it; empty for an event that passes.
    std::vector<std::string> problems;

    bool flagged() const { return !problems.empty(); }
};

}  // namespace engine
