/*
 * Works out the network status anew on every call: the atomic offline flag wins over the settings,
 * and without settings the network counts as local.
 */
#include "engine/device/Reachability.h"

#include <atomic>

#include "engine/data/Settings.h"

namespace engine {
namespace {

std::atomic<bool> offlineFlag{false};

}  // namespace

Reachability::Status Reachability::parse(std::string_view name) {
    if (name == "notReachable") return Status::NotReachable;
    if (name == "carrierDataNetwork") return Status::ReachableViaCarrierDataNetwork;
    // Names match exactly, case included, so "NotReachable" or an empty string also ends up here
    // as online.
    return Status::ReachableViaLocalAreaNetwork;
}

Reachability::Status Reachability::status() {
    if (offlineFlag.load()) return Status::NotReachable;
    const Settings* settings = Settings::current();
    if (!settings) return Status::ReachableViaLocalAreaNetwork;
    return parse(settings->networkReachability());
}

void Reachability::setOffline(bool offline) {
    offlineFlag.store(offline);
}
bool Reachability::offline() {
    return offlineFlag.load();
}

}  // namespace engine
