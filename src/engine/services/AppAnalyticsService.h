#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// The app-analytics client: named events with typed parameters.
class AppAnalyticsService {
public:
    struct Parameter {
        std::string name;
        std::variant<std::int64_t, std::string> value;
    };

    enum class DependencyStatus { Available, Missing, UpdateRequired, Disabled };
    static constexpr const char* dependencyStatusName(DependencyStatus status) {
        switch (status) {
            case DependencyStatus::Available:
                return "Available";
            case DependencyStatus::Missing:
                return "UnavailableMissing";
            case DependencyStatus::UpdateRequired:
                return "UnavailableUpdateRequired";
            case DependencyStatus::Disabled:
                return "UnavailableDisabled";
        }
        return "UnavailableOther";
    }

    virtual ~AppAnalyticsService() = default;

    // Checks (and where it can, fixes) what the client needs on the device; the completion runs
    // on the main thread in a later frame.
    virtual void checkDependencies(std::function<void(DependencyStatus status)> onComplete) = 0;
    virtual void setAnalyticsCollectionEnabled(bool enabled) = 0;

    // Fire and forget; may be called from any thread. An event the client would refuse (bad
    // name, too many parameters) is dropped with a warning in the log.
    virtual void logEvent(const std::string& name, const std::vector<Parameter>& parameters) = 0;
};

}  // namespace engine
