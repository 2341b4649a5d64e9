/*
 * Checks each event against the client's limits, then records it in memory and as a JSON line
 * while collection is on. The refusal check comes first, so a bad event logs a warning even with
 * collection off. One mutex covers the event list and the append, which keeps both in the same
 * order; the collection flag is atomic and needs no lock.
 */
#include "services/SimulatedAppAnalytics.h"

#include <array>
#include <string_view>
#include <utility>

#include "engine/util/Log.h"
#include "engine/core/MainThreadQueue.h"

namespace engine {
namespace {

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Empty when the name is one the client takes, for an event or a parameter alike.
std::string nameProblem(std::string_view name) {
    // The empty check must come before front(), which has no defined result on an empty view.
    if (name.empty()) return "is empty";
    if (name.size() > SimulatedAppAnalytics::maxNameLength) return "is longer than 40 characters";
    if (!isLetter(name.front())) return "does not start with a letter";
    for (char c : name) {
        if (!isLetter(c) && !isDigit(c) && c != '_')
            return "has characters other than letters, digits and '_'";
    }
    // The match is on the whole prefix and is case-sensitive: "ga_level" is refused, "gallery"
    // passes.
    constexpr std::array<std::string_view, 3> kReserved{"firebase_", "google_", "ga_"};
    for (std::string_view prefix : kReserved) {
        if (name.starts_with(prefix)) return "uses the reserved prefix " + std::string(prefix);
    }
    return {};
}

}  // namespace

SimulatedAppAnalytics::SimulatedAppAnalytics(SimulatedAppAnalyticsOptions options)
    : dependencyStatus_(options.dependencyStatus),
      collectionEnabled_(options.collectionEnabled),
      appender_(options.dataDirectory.empty() ? std::filesystem::path()
                                              : options.dataDirectory / fileName) {}

void SimulatedAppAnalytics::checkDependencies(
    std::function<void(DependencyStatus status)> onComplete) {
    if (!onComplete) return;
    // The status is copied into the lambda, so the posted work does not need this object to be
    // alive.
    MainThreadQueue::post(
        [onComplete = std::move(onComplete), status = dependencyStatus_] { onComplete(status); });
}

void SimulatedAppAnalytics::setAnalyticsCollectionEnabled(bool enabled) {
    collectionEnabled_.store(enabled);
}

std::string SimulatedAppAnalytics::refusal(const std::string& name,
                                           const std::vector<Parameter>& parameters) {
    if (std::string problem = nameProblem(name); !problem.empty())
        return "event name \"" + name + "\" " + problem;
    if (parameters.size() > maxParameters) return "more than 25 parameters";
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const Parameter& p = parameters[i];
        if (std::string problem = nameProblem(p.name); !problem.empty())
            return "parameter name \"" + p.name + "\" " + problem;
        // Compares with the earlier parameters only, so each pair is looked at once; with at most
        // 25 parameters that is 300 comparisons.
        for (std::size_t j = 0; j < i; ++j) {
            if (parameters[j].name == p.name) return "parameter \"" + p.name + "\" given twice";
        }
        // Null when the value holds another type, so only text has a length limit: 100 passes, 101
        // is refused.
        const auto* text = std::get_if<std::string>(&p.value);
        if (text && text->size() > maxTextValueLength)
            return "parameter \"" + p.name + "\" is longer than 100 characters";
    }
    return {};
}

void SimulatedAppAnalytics::logEvent(const std::string& name,
                                     const std::vector<Parameter>& parameters) {
    if (std::string why = refusal(name, parameters); !why.empty()) {
        Log::warning("app analytics: event dropped: " + why);
        return;
    }
    if (!collectionEnabled_.load()) return;
    nlohmann::ordered_json record;
    record["event"] = name;
    // Starts as an object so that an event without parameters is written as {} and not as null.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const Parameter& p : parameters) {
        std::visit([&](const auto& value) { params[p.name] = value; }, p.value);
    }
    record["params"] = std::move(params);
    std::lock_guard lock(mutex_);
    events_.push_back({name, parameters});
    appender_.append(record);
}

std::vector<SimulatedAppAnalytics::Event> SimulatedAppAnalytics::events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

}  // namespace engine
