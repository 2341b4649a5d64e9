#pragma once

#include <string_view>

namespace engine {

// Network reachability as the platform reports it: from the settings' network
// section, forced off by --offline.
class Reachability {
public:
    enum class Status {
        NotReachable,
        ReachableViaCarrierDataNetwork,
        ReachableViaLocalAreaNetwork
    };

    static Status status();
    static bool isReachable() { return status() != Status::NotReachable; }

    static void setOffline(bool offline);
    static bool offline();

    // "notReachable", "carrierDataNetwork", "localAreaNetwork"; anything else
    // reads as the local network, the normal online player.
    static Status parse(std::string_view name);
};

}  // namespace engine
